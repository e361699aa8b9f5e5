#include <gtest/gtest.h>

// The default hot keys through the X server: the test bed opens a window,
// the pointer goes over it, and Ctrl+w typed through XTEST closes it;
// opening it again maps the same X window. The keyboard focus is put on
// the window, so that windows of tests running beside this one cannot take
// the keys when they cover the pointer. In the same way "12a3" and Return
// typed into an integer field commit 123 through the default hot key
// "Confirm Yes", the refused "a" rings the bell, and the window shows the
// caret as a red line one text line high.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "UI_TestBedSupport.h"

#include <algorithm>
#include <string>
#include <vector>
#include <vector>

namespace {

// The columns of the window's top-left width x height that hold a vertical
// run of pure red pixels exactly length long (and no other red).
std::vector<int>
caretColumns(Display *d, Window w, int width, int height, int length)
{
    std::vector<int> found;
    XImage *image = XGetImage(d, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return found;
    for (int x = 0; x < width; ++x)
    {
        int red = 0, run = 0, longest = 0;
        for (int y = 0; y < height; ++y)
        {
            bool isRed = (XGetPixel(image, x, y) & 0xffffff) == 0xff0000;
            red += isRed;
            run = isRed ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (red > 0 && red == longest && longest == length)
            found.push_back(x);
    }
    XDestroyImage(image);
    return found;
}

void
typeKey(Display *d, KeySym sym)
{
    KeyCode code = XKeysymToKeycode(d, sym);
    XTestFakeKeyEvent(d, code, True, 0);
    XTestFakeKeyEvent(d, code, False, 0);
}

class UIWindowKeys : public TEST_BedFixture
{
};

} // namespace

TEST_F(UIWindowKeys, CtrlWClosesTheWindowUnderThePointer)
{
    {
        TEST_Bed bed;
        ASSERT_TRUE(bed.start());
        ASSERT_EQ(bed.line(), "ready");
        const std::string open = "ui_window_action window_open_internal TestOne lo 700 560 si 200 150";
        bed.send(open);
        Window w = waitForWindow("TestOne");
        ASSERT_NE(w, 0u);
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
}

TEST_F(UIWindowKeys, ReturnCommitsTheNumberTypedIntoAField)
{
    int xkbEvent = 0, xkbError = 0, xkbMajor = XkbMajorVersion, xkbMinor = XkbMinorVersion, op;
    ASSERT_TRUE(XkbQueryExtension(d, &op, &xkbEvent, &xkbError, &xkbMajor, &xkbMinor));
    ASSERT_TRUE(XkbSelectEvents(d, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask));
    XFontStruct *font = XLoadQueryFont(d, "fixed");
    ASSERT_NE(font, nullptr);
    const int lineHeight = font->ascent + font->descent;
    const int advance = XTextWidth(font, "0", 1);
    XFreeFont(d, font);
    auto bells = [&] {
        int n = 0;
        XSync(d, False);
        while (XPending(d))
        {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == xkbEvent
                && reinterpret_cast<XkbAnyEvent *>(&e)->xkb_type == XkbBellNotify)
                ++n;
        }
        return n;
    };

    {
        TEST_Bed bed;
        ASSERT_TRUE(bed.start());
        ASSERT_EQ(bed.line(), "ready");
        bed.send("ui_window_action window_open_internal TestText lo 300 200 si 200 40");
        Window w = waitForWindow("TestText");
        ASSERT_NE(w, 0u);
        int x, y;
        Window child;
        XTranslateCoordinates(d, w, RootWindow(d, 0), 0, 0, &x, &y, &child);

        // A click at the right of the field puts the caret after its "0".
        XTestFakeMotionEvent(d, 0, x + 170, y + 20, 0);
        XTestFakeButtonEvent(d, 1, True, 0);
        XTestFakeButtonEvent(d, 1, False, 0);
        XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
        std::vector<int> before;
        ASSERT_TRUE(TESTwaitFor(d, [&] {
            before = caretColumns(d, w, 200, 40, lineHeight);
            return before.size() == 1;
        })) << "no caret after the click";
        bells();

        for (KeySym sym : {XK_BackSpace, XK_1, XK_2, XK_a, XK_BackSpace, XK_2, XK_3})
            typeKey(d, sym);
        std::vector<int> after;
        EXPECT_TRUE(TESTwaitFor(d, [&] {
            after = caretColumns(d, w, 200, 40, lineHeight);
            return after.size() == 1 && after[0] == before[0] + 2 * advance;
        })) << "the caret is not after \"123\"";
        EXPECT_GE(bells(), 1) << "the refused letter rang no bell";

        typeKey(d, XK_Return);
        XSync(d, False);
        EXPECT_EQ(bed.line(), "committed 123");
        // The field gave up the focus: no caret is drawn.
        std::vector<int> last;
        EXPECT_TRUE(TESTwaitFor(d, [&] {
            last = caretColumns(d, w, 200, 40, lineHeight);
            return last.empty();
        })) << "caret still at " << (last.empty() ? -1 : last[0]) << " was " << after[0];
        XTestFakeMotionEvent(d, 0, 1200, 1000, 0);
        EXPECT_EQ(bed.finish(), 0);
    }
}
