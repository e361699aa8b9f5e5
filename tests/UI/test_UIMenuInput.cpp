#include <gtest/gtest.h>

// A menu bar driven through the X server: the test bed opens its menu
// window, and with XTEST the pointer presses the bar's "File" button,
// drags down onto the sub-menu "Recent", across into its item "second" and
// releases there. That item's command runs once and every strip closes.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include "UI_TestBedSupport.h"

#include <cstdlib>
#include <string>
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

TEST(UIMenuInput, DragThroughASubMenuRunsTheItemOnce)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X server";
    Display *d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(d, &event, &error, &major, &minor));
    // Windows of other test programs come and go while the tree is read.
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
    {
        TEST_Bed bed;
        ASSERT_TRUE(bed.start());
        ASSERT_EQ(bed.line(), "ready");
        // The window at (300, 300); the bar's "File" button is its top
        // left 60 x 20. Its strip opens below: "Open" at y 320, "Recent"
        // at 340, 80 wide; "Recent" opens to its right at x 380: "first"
        // at y 340, "second" at 360.
        bed.send("ui_window_action window_open_internal TestMenus lo 300 300 si 200 100");
        Window w = 0;
        ASSERT_TRUE(TESTwaitFor(d, [&] {
            std::vector<Window> found = TESTnamed(d, "TestMenus");
            w = found.size() == 1 ? found[0] : 0;
            return w && TESTviewable(d, w);
        }));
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
    XSetErrorHandler(nullptr);
    XCloseDisplay(d);
}
