/*
 * Turns presses, releases and pointer crossings into value changes and command runs. leftPress
 * arms the button and notes its earlier state, leave undoes the press, enter may press again, and
 * leftRelease decides whether to fire. Firing goes through setValueAndNotify, which a repeating
 * button also reaches from onTimer for as long as it is held. The pressed button and the timer id
 * are shared by all buttons, so each step first checks whose press it is.
 */
#include "UI_Button.h"

#include "CMD_Manager.h"
#include "LO_TextCommand.h"
#include "MSG_Handlers.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "RE_Event.h"
#include "UI_Event.h"
#include "UI_FeelState.h"
#include "UI_MenuBar.h"
#include "UI_Settings.h"
#include "UI_Value.h"

namespace {

// The program-wide press: the button pressed now and the repeat timer.
UI_Button *thePressedButton = nullptr;
// Zero means that no timer is pending; startRepeat, stopRepeat and isRepeating all rely on this.
int theRepeatTimer = 0;
UI_Button::CommandRunner theRunner = nullptr;

int
modifiersOf(const RE_Event *event)
{
    // A repeat fired by the timer has no event and so runs its command without modifiers.
    if (!event)
        return 0;
    return (event->isAltDown() ? CMD_Command::MODIFIER_ALT : 0)
           | (event->isCtrlDown() ? CMD_Command::MODIFIER_CTRL : 0)
           | (event->isShiftDown() ? CMD_Command::MODIFIER_SHIFT : 0);
}

} // namespace

const MSG_Handlers<UI_Button> UI_Button::theHandlers = {
    MSG_Handlers<UI_Button>::on<&UI_Button::onTimer>(MSG_TimerNotify::getTable(), 0),
};

UI_Button::UI_Button(int type, LO_Look *look, int width, int height)
    : UI_Feel(look, width, height), myType(type)
{
    if (type == TOGGLE || type == SELECT || type == RADIO)
        setValueSensitive(true);
    setLocateSensitive(true);
    setPressSensitive(true);
}

UI_Button::~UI_Button()
{
    // The shared pointer must not outlive the button, or getPressedButton would hand out a
    // destroyed object.
    if (thePressedButton == this)
    {
        thePressedButton = nullptr;
        stopRepeat();
    }
    // The look is cleared only if it still refers to this button, as another feel may have become
    // its context since.
    if (auto *text = dynamic_cast<LO_TextCommand *>(getLook()))
        if (text->getContextFeel() == this)
            text->setContextFeel(nullptr);
}

MSG_Message *
UI_Button::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

bool
UI_Button::onTimer(const MSG_TimerNotify &notice)
{
    if (!theRepeatTimer || notice.getId() != theRepeatTimer)
        return false;
    // This timer has gone off, so its id is dropped before anything below can start or remove a
    // timer.
    theRepeatTimer = 0;
    // The notice was for this timer even if the press has ended, so it counts as handled, but no
    // new timer is started.
    if (thePressedButton != this || myType != REPEAT || !isPressed())
        return true;
    UI_Value one(1);
    setValueAndNotify(one, nullptr, UI_VALUE_ACTIVE);
    float speed = 0.1f;
    if (UI_Settings *settings = UI_Settings::get())
        speed = settings->getButtonRepeatSpeed();
    startRepeat(speed);
    return true;
}

void
UI_Button::startRepeat(float seconds)
{
    MSG_Timer *timer = MSG_Timer::get();
    if (!timer)
        return;
    // Removing a pending timer first keeps the one shared id from losing track of it.
    if (theRepeatTimer)
        timer->removeTimer(theRepeatTimer);
    OS_Time when = timer->getTime();
    when.addSeconds(seconds);
    theRepeatTimer = timer->addTimer(getAddress(), when);
}

void
UI_Button::stopRepeat()
{
    if (!theRepeatTimer)
        return;
    if (MSG_Timer *timer = MSG_Timer::get())
        timer->removeTimer(theRepeatTimer);
    theRepeatTimer = 0;
}

UI_Button *
UI_Button::getPressedButton()
{
    return thePressedButton;
}

bool
UI_Button::isRepeating()
{
    return theRepeatTimer != 0;
}

void
UI_Button::setCommandRunner(CommandRunner runner)
{
    theRunner = runner;
}

void
UI_Button::setCommand(CMD_Command *command)
{
    myCommand = command;
    if (auto *text = dynamic_cast<LO_TextCommand *>(getLook()))
    {
        text->setContextFeel(this);
        text->setCommand(command);
    }
}

void
UI_Button::valueChanged(int reason)
{
    if ((myType == TOGGLE || myType == SELECT || myType == RADIO) && getValue())
        setSelected(getValue()->getInt() != 0);
    UI_Feel::valueChanged(reason);
}

void
UI_Button::buttonPressed(RE_Event &)
{
}

void
UI_Button::pressCancelled(RE_Event &)
{
}

void
UI_Button::leftPress(RE_Event &event)
{
    cancelHelpTag();
    buttonPressed(event);
    // Noted before the switch changes the selection: leave restores this state, and leftRelease
    // compares with it.
    myPressState = isSelected();
    thePressedButton = this;
    switch (myType)
    {
    case PUSH: setPressed(true); break;
    case REPEAT:
    {
        setPressed(true);
        float delay = 0.3f;
        if (UI_Settings *settings = UI_Settings::get())
            delay = settings->getButtonRepeatDelay();
        startRepeat(delay);
        break;
    }
    case TOGGLE: setSelected(!isSelected()); break;
    case SELECT: setSelected(true); break;
    case RADIO:
        // Without a value a radio button flips. With one, it can only be turned on: a value that
        // is already nonzero changes nothing, so the release does not fire.
        if (!getValue())
            setSelected(!isSelected());
        else if (getValue()->getInt() == 0)
            setSelected(true);
        break;
    default: break;
    }
    // The press is in progress: the button is armed.
    setPressed(true);
    // A button of a menu bar lets the bar track the pointer across it.
    if (auto *bar = dynamic_cast<UI_MenuBar *>(getParent()))
    {
        setLocated(true);
        bar->beginTracking(this);
    }
    if (!getGrabFeel())
        setGrab(true);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
UI_Button::leftRelease(RE_Event &event)
{
    // Both answers are taken before the state is torn down; after setPressed(false) a menu item
    // would never count as armed.
    bool inside = isLocated();
    bool fire = isEnabled() && (isPressed() || !myMenuItem);
    if (thePressedButton == this)
        thePressedButton = nullptr;
    if (auto *bar = dynamic_cast<UI_MenuBar *>(getParent()))
        bar->endTracking();
    if (getGrabFeel() == this)
        setGrab(false);
    if (!inside)
        return;
    setPressed(false);
    if (myType == REPEAT)
        stopRepeat();
    // These kinds fire only if the press changed them: pressing a selected SELECT button leaves it
    // selected, equal to myPressState, and nothing is announced.
    if (myType == SELECT || myType == RADIO)
        fire = fire && isSelected() != myPressState;
    if (fire)
    {
        UI_Value state(isSelected() ? 1 : 0);
        setValueAndNotify(state, &event, UI_VALUE_CHANGED);
    }
    else if (isOpen())
        refresh(UI_REFRESH_POSTED);
    restartHelpTag(&event);
}

void
UI_Button::leave(RE_Event &event)
{
    // thePressedButton stays set here, which is how enter recognises the interrupted press and
    // starts it again.
    if (thePressedButton == this)
    {
        if (myType == REPEAT)
            stopRepeat();
        setSelected(myPressState);
        setPressed(false);
        if (isOpen() && !isLocateSensitive())
            refresh(UI_REFRESH_POSTED);
        pressCancelled(event);
    }
    UI_Feel::leave(event);
}

void
UI_Button::enter(RE_Event &event)
{
    UI_Feel::enter(event);
    if (thePressedButton == this && event.isButtonDown() && !myMenuItem)
        leftPress(event);
}

void
UI_Button::setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason)
{
    if (UI_Value *value = getValue())
    {
        if (&newValue != value)
            value->setValue(newValue);
        value->changed(this, reason);
    }
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
    // The command comes last, so it runs after the value has been updated and announced.
    runCommand(event);
}

void
UI_Button::runCommand(RE_Event *event)
{
    if (!myCommand)
        return;
    int modifiers = modifiersOf(event);
    if (theRunner)
        theRunner(myCommand, getAddress(), modifiers);
    else if (CMD_Manager *commands = CMD_Manager::get())
        commands->runCommand(myCommand, getAddress(), modifiers);
}
