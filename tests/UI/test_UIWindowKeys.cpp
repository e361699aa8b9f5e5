#include <gtest/gtest.h>

// The default hot keys through the X server: the test bed opens a window,
// the pointer goes over it, and Ctrl+w typed through XTEST closes it;
// opening it again maps the same X window. The keyboard focus is put on
// the window, so that windows of tests running beside this one cannot take
// the keys when they cover the pointer.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "UI_TestBedSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

TEST(UIWindowKeys, CtrlWClosesTheWindowUnderThePointer)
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
        const std::string open = "ui_window_action window_open_internal TestOne lo 700 560 si 200 150";
        bed.send(open);
        Window w = 0;
        ASSERT_TRUE(TESTwaitFor(d, [&] {
            std::vector<Window> found = TESTnamed(d, "TestOne");
            w = found.size() == 1 ? found[0] : 0;
            return w && TESTviewable(d, w);
        }));
        int x, y;
        Window child;
        XTranslateCoordinates(d, w, RootWindow(d, 0), 0, 0, &x, &y, &child);
        EXPECT_EQ(x, 700);
        EXPECT_EQ(y, 560);

        XTestFakeMotionEvent(d, 0, 700 + 50, 560 + 40, 0);
        XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
        KeyCode control = XKeysymToKeycode(d, XK_Control_L);
        KeyCode key = XKeysymToKeycode(d, XK_w);
        XTestFakeKeyEvent(d, control, True, 0);
        XTestFakeKeyEvent(d, key, True, 0);
        XTestFakeKeyEvent(d, key, False, 0);
        XTestFakeKeyEvent(d, control, False, 0);
        XSync(d, False);
        EXPECT_TRUE(TESTwaitFor(d, [&] { return !TESTviewable(d, w); })) << "Ctrl+w left it mapped " << w;

        // Opened again: the same X window, mapped.
        bed.send(open);
        EXPECT_TRUE(TESTwaitFor(d, [&] { return TESTviewable(d, w); }));
        EXPECT_EQ(TESTnamed(d, "TestOne"), std::vector<Window>{w});
        XTestFakeMotionEvent(d, 0, 1200, 1000, 0);
        EXPECT_EQ(bed.finish(), 0);
    }
    XSetInputFocus(d, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(d, False);
    XSetErrorHandler(nullptr);
    XCloseDisplay(d);
}
