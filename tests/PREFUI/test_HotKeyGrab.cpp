#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The key grab of the hot-key editor, typed through XTEST: after a press on
// the key button, Shift alone toggles "(Shift)" without ending the grab, and
// Ctrl held over a press and release of x assigns "C-x".

#include "PREFUI_EditHotKey.h"
#include "PREFUI_EditList.h"
#include "PREFUI_HotKeyButton.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PRM_DeclRange.h"
#include "RE_Event.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "SI_DialogTestSupport.h"
#include "SI_Label.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_Feel.h"

#include <chrono>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

class PREFUIHotKeyGrab : public SI_DialogFixture
{
protected:
    void SetUp() override
    {
        SI_DialogFixture::SetUp();
        if (HasFatalFailure())
            return;
        startKeyInput();
        // A test that stopped half way may have left keys held.
        for (KeySym sym : {XK_Shift_L, XK_Control_L, XK_x})
            XTestFakeKeyEvent(dpy(), XKeysymToKeycode(dpy(), sym), False, 0);
        XSync(dpy(), False);
    }
    void TearDown() override
    {
        for (KeySym sym : {XK_Shift_L, XK_Control_L, XK_x})
            XTestFakeKeyEvent(dpy(), XKeysymToKeycode(dpy(), sym), False, 0);
        XSync(dpy(), False);
        stopKeyInput();
        SI_DialogFixture::TearDown();
    }

    // Types one key event and delivers until the condition holds.
    bool key(KeySym sym, bool down, const std::function<bool()> &until)
    {
        XTestFakeKeyEvent(dpy(), XKeysymToKeycode(dpy(), sym), down, 0);
        XSync(dpy(), False);
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
             std::chrono::steady_clock::now() < deadline;)
        {
            pump();
            if (until())
                return true;
            usleep(5000);
        }
        return false;
    }
};

} // namespace

TEST_F(PREFUIHotKeyGrab, ShiftTogglesAndCtrlXIsAssigned)
{
    PREF_Manager::get()->addRootGroup(PREF_Template(
        "Keys", "", PREF_Template::GROUP,
        {PREF_Template("Open", "", PREF_Template::STRING, PRM_DeclDefault(UT_Value("")),
                       PRM_DeclRange(), 4)},
        PREF_Template::FLAGS_NONE));
    PREF_Group *group = PREF_Manager::get()->findGroup("Keys");
    ASSERT_NE(group, nullptr);
    PREFUI_EditList list(group);

    UI_Container top(nullptr, nullptr, 400, 120);
    top.setPosition(50, 50);
    auto *window = new TEST_TopWindow(top.getAddress(), 50, 50, 400, 120);
    top.setWindow(window);
    auto *keys = new PREFUI_EditHotKey();
    keys->setGeometry(0, 0, 400, 120);
    top.addChild(keys);
    top.setOpen(true);
    keys->edit(&list, list.getItem(0), 0, list.getValueText(0));
    settle();
    EXPECT_EQ(keys->getAssigned().getInt(), 0);
    // No hot key yet: the row with the key button is off until "Hot Key
    // Assigned" is switched on.
    EXPECT_FALSE(keys->getModifierRow()->isEnabled());
    keys->getAssigned().setInt(1);
    keys->getAssigned().changed(nullptr, UI_VALUE_CHANGED);
    settle();
    ASSERT_TRUE(keys->getModifierRow()->isEnabled());

    // The pointer over the window, so that windows of tests running beside
    // this one cannot take the keys.
    XTestFakeMotionEvent(dpy(), 0, 50 + 200, 50 + 60, 0);
    XSetInputFocus(dpy(), window->getXWindow(), RevertToPointerRoot, CurrentTime);
    XSync(dpy(), False);
    settle();
    PREFUI_HotKeyButton *button = keys->getKeyButton();
    RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, RE_Event::LEFT_BUTTON, 5, 5);
    UI_Feel::setCurrentButton(RE_Event::LEFT_PRESS);
    button->leftPress(press);
    ASSERT_TRUE(button->isGrabbing());
    EXPECT_STREQ(keys->getPrompt()->getText(), "Press key to be assigned...");

    auto shift = [&] { return keys->getShift().getInt(); };
    ASSERT_TRUE(key(XK_Shift_L, true, [&] { return shift() == 1; }));
    ASSERT_TRUE(key(XK_Shift_L, false, [&] { return shift() == 0; }));
    EXPECT_TRUE(button->isGrabbing());

    ASSERT_TRUE(key(XK_Control_L, true, [&] { return keys->getControl().getInt() == 1; }));
    // The press of x is passed over; its release ends the grab. (Not
    // waited on: held longer, the server would repeat it.)
    key(XK_x, true, [] { return true; });
    EXPECT_TRUE(button->isGrabbing());
    ASSERT_TRUE(key(XK_x, false, [&] { return !button->isGrabbing(); }));
    key(XK_Control_L, false, [] { return true; });
    settle();

    EXPECT_STREQ(keys->getKeyName().getString(), "x");
    EXPECT_STREQ(list.getValueText(0), "C-x");
    EXPECT_STREQ(keys->getPrompt()->getText(), "");
    // Releasing Ctrl after the grab no longer changes the keystroke.
    EXPECT_EQ(keys->getControl().getInt(), 1);
    top.setOpen(false);
}
