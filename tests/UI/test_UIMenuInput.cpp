#include <gtest/gtest.h>

// A menu bar driven through the X server: the test bed opens its menu
// window, and with XTEST the pointer presses the bar's "File" button,
// drags down onto the sub-menu "Recent", across into its item "second" and
// releases there. That item's command runs once and every strip closes.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "UI_TestBedSupport.h"

#include <vector>

namespace {

// The mapped override-redirect windows of screen 0 (the open strips).
int
openPopups(Display *d)
{
    int count = 0;
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, RootWindow(d, 0), &root, &parent, &children, &n))
        return 0;
    for (unsigned i = 0; i < n; ++i)
    {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.override_redirect
            && a.map_state == IsViewable && a.save_under)
            ++count;
    }
    if (children)
        XFree(children);
    return count;
}

} // namespace

class UIMenuInput : public TEST_BedFixture
{
};

TEST_F(UIMenuInput, DragThroughASubMenuRunsTheItemOnce)
{
    TEST_Bed bed;
    ASSERT_TRUE(bed.start());
    ASSERT_EQ(bed.line(), "ready");
    // The window at (300, 300); the bar's "File" button is its top left
    // 60 x 20. Its strip opens below: "Open" at y 320, "Recent" at 340,
    // 80 wide; "Recent" opens to its right at x 380: "first" at y 340,
    // "second" at 360.
    bed.send("ui_window_action window_open_internal TestMenus lo 300 300 si 200 100");
    ASSERT_NE(waitForWindow("TestMenus"), 0u);
    int popupsBefore = openPopups(d);

    XTestFakeMotionEvent(d, 0, 330, 310, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XSync(d, False);
    EXPECT_TRUE(TESTwaitFor(d, [&] { return openPopups(d) == popupsBefore + 1; }))
        << "the File menu did not open";
    XTestFakeMotionEvent(d, 0, 330, 330, 0);
    XTestFakeMotionEvent(d, 0, 340, 350, 0);
    XSync(d, False);
    EXPECT_TRUE(TESTwaitFor(d, [&] { return openPopups(d) == popupsBefore + 2; }))
        << "the Recent sub-menu did not open";
    XTestFakeMotionEvent(d, 0, 400, 350, 0);
    XTestFakeMotionEvent(d, 0, 420, 370, 0);
    XSync(d, False);
    XTestFakeButtonEvent(d, 1, False, 0);
    XSync(d, False);
    EXPECT_EQ(bed.line(), "ran second");
    EXPECT_TRUE(TESTwaitFor(d, [&] { return openPopups(d) == popupsBefore; }))
        << "the strips stayed up";
    XTestFakeMotionEvent(d, 0, 1200, 1000, 0);
    XSync(d, False);
    EXPECT_EQ(bed.finish(), 0);
    EXPECT_EQ(bed.line(500), "") << "another command ran";
}
