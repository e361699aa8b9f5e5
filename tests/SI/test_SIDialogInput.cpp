#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// A message dialog answered from the keyboard through the X server: Escape,
// typed with XTEST into the dialog's window, runs "Confirm Cancel" from the
// default hot keys, and the dialog goes away.

#include "RE_Window.h"
#include "SI_DialogTestSupport.h"
#include "SI_ErrorDialogMgr.h"
#include "si_ErrorDialogWindow.h"

#include <chrono>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <unistd.h>

namespace {

class SIDialogInput : public SI_DialogFixture
{
protected:
    void SetUp() override
    {
        SI_DialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        startKeyInput();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SI_ErrorDialogMgr::start(nullptr));
    }
    void TearDown() override
    {
        SI_ErrorDialogMgr::stop();
        stopKeyInput();
        SI_DialogFixture::TearDown();
    }
};

// Whether the X window is a mapped child of its root.
bool
mapped(Display *d, Window w)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable;
}

} // namespace

TEST_F(SIDialogInput, EscapeRemovesTheErrorDialog)
{
    SI_ErrorDialogMgr *manager = SI_ErrorDialogMgr::get();
    manager->showError(-1, "Please select valid image footage before hitting import");
    settle();
    si_ErrorDialogWindow *dialog = manager->getDialog();
    ASSERT_NE(dialog, nullptr);
    Display *d = dpy();
    const Window window = dialog->getOwnWindow()->getXWindow();
    ASSERT_TRUE(mapped(d, window));

    // The pointer over the dialog and the focus in it, so that windows of
    // tests running beside this one cannot take the key.
    int x, y, w, h;
    xGeometry(*dialog, x, y, w, h);
    XTestFakeMotionEvent(d, DefaultScreen(d), x + w / 2, y + 10, 0);
    XSetInputFocus(d, window, RevertToPointerRoot, CurrentTime);
    settle();
    const KeyCode escape = XKeysymToKeycode(d, XK_Escape);
    XTestFakeKeyEvent(d, escape, True, 0);
    XTestFakeKeyEvent(d, escape, False, 0);
    XSync(d, False);
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         manager->getDialog() && std::chrono::steady_clock::now() < until;)
    {
        pump();
        usleep(5000);
    }
    EXPECT_EQ(manager->getDialog(), nullptr);
    XSync(d, False);
    EXPECT_FALSE(mapped(d, window));
}
