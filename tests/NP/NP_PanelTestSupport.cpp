/*
 * Puts a node's panel into a real X window, drives it with synthetic input and compares the pixels
 * it shows. openPanel must run first, because it sets the top, panelWindow and dialog that
 * TearDown, retype and shown work on. The input helpers only send events; settle then lets the
 * server and the toolkit work through them before a test looks at the result. Positions pass
 * through screen coordinates on the way in and are brought back to window coordinates for the
 * pixel count.
 */
#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

#include "NP_PanelTestSupport.h"

#include "NP_AnimateControls.h"
#include "RE_TestSupport.h"
#include "RE_Window.h"
#include "UI_Action.h"
#include "UI_TextEdit.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <unistd.h>

void
NP_PanelFixture::openPanel(OP_Node *node)
{
    int event, error, major, minor;
    // A failed assertion returns from openPanel alone, so the calling test runs on unless it
    // checks HasFatalFailure.
    ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
    // The key buttons' icons, as the panel module's start makes them.
    ASSERT_TRUE(NP_AnimateControls::loadIcons());
    top = new UI_Container(nullptr, nullptr, PW, PH);
    top->setPosition(X0, Y0);
    panelWindow = new TEST_TopWindow(top->getAddress(), X0, Y0, PW, PH);
    top->setWindow(panelWindow);
    dialog = new NP_NodeDialog(state.get(), env.get());
    dialog->setGeometry(0, 0, PW, PH);
    top->addChild(dialog);
    dialog->setNode(node);
    top->setOpen(true);
    dialog->setGeometry(0, 0, PW, PH);
    dialog->layout();
    settle();
    ASSERT_TRUE(panelWindow->isViewable());
}

void
NP_PanelFixture::TearDown()
{
    // dialog is still null if openPanel stopped early. It is a child of top and is not deleted on
    // its own.
    if (dialog)
        dialog->setNode(nullptr);
    delete top;
    top = nullptr;
    dialog = nullptr;
    NP_AnimateControls::freeIcons();
    if (dpy())
        XSync(dpy(), False);
    NP_WidgetFixture::TearDown();
}

void
NP_PanelFixture::settle()
{
    // One round is not enough: handling an event can send requests whose answers arrive only after
    // the next sync. False keeps the received events queued for pump.
    for (int i = 0; i < 8; ++i)
    {
        XSync(dpy(), False);
        pump();
        usleep(3000);
    }
}

void
NP_PanelFixture::centre(UI_Feel *feel, int &x, int &y)
{
    // A feel placed 100 by 20 starts from its own point (50, 10), which toWindow converts in
    // place.
    x = feel->getPlacedWidth() / 2;
    y = feel->getPlacedHeight() / 2;
    feel->toWindow(x, y);
}

void
NP_PanelFixture::click(UI_Feel *feel, int count)
{
    int x, y;
    centre(feel, x, y);
    XTestFakeMotionEvent(dpy(), 0, x, y, 0);
    for (int i = 0; i < count; ++i)
    {
        XTestFakeButtonEvent(dpy(), 1, True, 0);
        XTestFakeButtonEvent(dpy(), 1, False, 0);
    }
    settle();
}

void
NP_PanelFixture::typeKey(unsigned long keysym)
{
    // A keycode names a physical key without modifiers, so the caller holds Shift around the call
    // where a character needs it.
    const KeyCode code = XKeysymToKeycode(dpy(), KeySym(keysym));
    XTestFakeKeyEvent(dpy(), code, True, 0);
    XTestFakeKeyEvent(dpy(), code, False, 0);
}

void
NP_PanelFixture::typeText(const std::string &text)
{
    for (char c : text)
    {
        if (c == '_')
        {
            // Shift and minus on the keyboards the servers map.
            const KeyCode shift = XKeysymToKeycode(dpy(), XK_Shift_L);
            XTestFakeKeyEvent(dpy(), shift, True, 0);
            typeKey(XK_minus);
            XTestFakeKeyEvent(dpy(), shift, False, 0);
            continue;
        }
        // Latin-1 keysyms equal their character codes, so '7' (0x37) is already XK_7.
        typeKey(c == '.' ? XK_period : c == '/' ? XK_slash : KeySym(c));
    }
}

void
NP_PanelFixture::retype(UI_TextEdit *edit, const std::string &typed, const std::string &taken)
{
    int x, y;
    centre(edit, x, y);
    XTestFakeMotionEvent(dpy(), 0, x, y, 0);
    XTestFakeButtonEvent(dpy(), 1, True, 0);
    XTestFakeButtonEvent(dpy(), 1, False, 0);
    // Synthetic keys go to the window that has the input focus, so it must be set before typing.
    XSetInputFocus(dpy(), panelWindow->getXWindow(), RevertToPointerRoot, CurrentTime);
    typeKey(XK_End);
    // From the end, 24 backspaces empty a field of up to 24 characters; the start of a longer text
    // would remain.
    for (int i = 0; i < 24; ++i)
        typeKey(XK_BackSpace);
    typeText(typed);
    settle();
    // Compared before the commit, so this sees what the field accepted while typing.
    ASSERT_STREQ(edit->getLine(0), taken.c_str());
    UI_Action yes(UI_Action::CONFIRM_YES);
    edit->handleMessage(&yes);
    settle();
}

std::vector<unsigned long>
NP_PanelFixture::shown()
{
    // The panel scrolls in a window of its own: the sub-windows too, and
    // the screen's picture of the whole window.
    top->refreshNow(UI_REFRESH_NOW_WITH_WINDOWS);
    settle();
    return readBack(dpy(), panelWindow->getXWindow(), PW, PH);
}

int
NP_PanelFixture::changed(UI_Feel *feel, const std::vector<unsigned long> &a,
                         const std::vector<unsigned long> &b)
{
    int x = 0, y = 0;
    feel->toWindow(x, y);
    // A feel at screen column 60 starts at column 20 of the picture.
    x -= X0;
    y -= Y0;
    int n = 0;
    // Clipping to the picture keeps the index in range and gives 0 for a feel wholly outside.
    // Pixels lie row by row: column 3 of row 2 is 2 * 560 + 3 = 1123.
    for (int j = std::max(y, 0); j < y + feel->getPlacedHeight() && j < PH; ++j)
        for (int i = std::max(x, 0); i < x + feel->getPlacedWidth() && i < PW; ++i)
            n += a[size_t(j) * PW + size_t(i)] != b[size_t(j) * PW + size_t(i)];
    return n;
}
