/*
 * Brings up the managers a dialog needs on top of the widget fixture, then lets tests drive a
 * dialog from outside and read back its state. Buttons are found through the dialog's last child
 * and pressed by running their command, while closing goes through a real X client message. Such a
 * message takes effect only once it has come back from the server and been pumped, so tests call
 * settle() before checking the result.
 */
#include "SI_DialogTestSupport.h"

#include "CMD_Manager.h"
#include "LO_Text.h"
#include "MSG_Queue.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "SI_Button.h"
#include "SI_DialogWindow.h"
#include "UI_Action.h"
#include "UI_HotKeyMgr.h"
#include "UI_WindowManager.h"
#include "UT_PopupHelpMgr.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

MSG_Message *
SI_AnswerRecorder::handleMessage(MSG_Message *msg)
{
    // A subtype number means something only within its own table, so the table is compared first.
    if (msg && msg->getSubTypeTable() == &UI_Action::getTable())
        myAnswers.push_back({msg->getSubType(), msg->getSender()});
    return nullptr;
}

void
SI_DialogFixture::SetUp()
{
    SI_WidgetFixture::SetUp();
    if (HasFatalFailure())
        return;
    SIregisterPicture("messageInfo.tiff", theInfoWidth, 16, 0, 0, 255);
    SIregisterPicture("messageWarning.tiff", theWarningWidth, 16, 255, 255, 0);
    SIregisterPicture("messageError.tiff", theErrorWidth, 16, 255, 0, 0);
    SIregisterPicture("messageQuestion.tiff", theConfirmWidth, 16, 0, 255, 0);
    ASSERT_TRUE(CMD_Manager::start());
    ASSERT_TRUE(UT_PopupHelpMgr::start());
    ASSERT_TRUE(UI_WindowManager::start());
}

void
SI_DialogFixture::TearDown()
{
    // Stops the managers in the reverse order of their start, before the base fixture goes down.
    UI_WindowManager::stop();
    UT_PopupHelpMgr::stop();
    CMD_Manager::stop();
    SI_WidgetFixture::TearDown();
}

UI_Container *
SI_DialogFixture::buttonRow(SI_DialogWindow &dialog)
{
    // The count is checked so that an empty dialog does not ask for child -1.
    int n = dialog.getNumChildren();
    return n > 0 ? dynamic_cast<UI_Container *>(dialog.getChild(n - 1)) : nullptr;
}

std::vector<std::string>
SI_DialogFixture::buttonLabels(SI_DialogWindow &dialog)
{
    // Children that are not buttons, or whose look is not text, are skipped, so an index here may
    // differ from the child index. A null text counts as an empty label.
    std::vector<std::string> labels;
    if (UI_Container *row = buttonRow(dialog))
        for (int i = 0; i < row->getNumChildren(); ++i)
            if (auto *button = dynamic_cast<SI_Button *>(row->getChild(i)))
                if (auto *text = dynamic_cast<LO_Text *>(button->getLook()))
                    labels.push_back(text->getText() ? text->getText() : "");
    return labels;
}

// The first match wins, and a button with null text never matches, not even an empty label.
SI_Button *
SI_DialogFixture::findButton(SI_DialogWindow &dialog, const char *label)
{
    if (UI_Container *row = buttonRow(dialog))
        for (int i = 0; i < row->getNumChildren(); ++i)
            if (auto *button = dynamic_cast<SI_Button *>(row->getChild(i)))
                if (auto *text = dynamic_cast<LO_Text *>(button->getLook()))
                    if (text->getText() && std::string(text->getText()) == label)
                        return button;
    return nullptr;
}

bool
SI_DialogFixture::press(SI_Button *button)
{
    if (!button || !button->getCommand())
        return false;
    CMD_Manager::get()->runCommand(button->getCommand(), button->getAddress(), 0);
    return true;
}

void
SI_DialogFixture::sendDelete(SI_DialogWindow &dialog)
{
    RE_Window *window = dialog.getOwnWindow();
    ASSERT_NE(window, nullptr);
    Display *d = dpy();
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window->getXWindow();
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    // With format 32, Xlib takes the data as longs, even where a long has 64 bits.
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(RE_Server::get()->getDeleteAtom());
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window,
    // here the program itself.
    XSendEvent(d, window->getXWindow(), False, NoEventMask, &event);
    XSync(d, False);
}

void
SI_DialogFixture::settle()
{
    // Handling one event can cause requests whose events arrive later, hence several rounds with a
    // short pause.
    for (int i = 0; i < 5; ++i)
    {
        XSync(dpy(), False);
        pump();
        usleep(2000);
    }
}

void
SI_DialogFixture::xGeometry(SI_DialogWindow &dialog, int &x, int &y, int &w, int &h)
{
    x = y = w = h = 0;
    if (RE_Window *window = dialog.getOwnWindow())
        window->getGeometry(x, y, w, h);
}

bool
SI_DialogFixture::xMapped(SI_DialogWindow &dialog)
{
    // IsViewable also requires every ancestor to be mapped, not just this window.
    RE_Window *window = dialog.getOwnWindow();
    XWindowAttributes attributes;
    return window && XGetWindowAttributes(RE_Server::get()->getDisplay(), window->getXWindow(),
                                          &attributes) &&
           attributes.map_state == IsViewable;
}

void
SI_DialogFixture::startKeyInput()
{
    int event, error, major, minor;
    ASSERT_TRUE(XTestQueryExtension(dpy(), &event, &error, &major, &minor));
    ASSERT_TRUE(UI_HotKeyMgr::start());
    UI_HotKeyMgr::get()->setEnabled(true);
    UI_HotKeyMgr::get()->prefChanged();
}

void
SI_DialogFixture::stopKeyInput()
{
    // TearDown does not do this, so a test that started key input calls it itself.
    UI_HotKeyMgr::stop();
}
