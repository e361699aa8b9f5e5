// The message dispatcher of a feel and the roads of device events: presses,
// releases, motion and keys with the held-button state; the base pointer
// and key operations; and what a deleted feel gives up of the shared input
// state.

#include "UI_Feel.h"

#include "MSG_TimerNotify.h"
#include "OS_Printf.h"
#include "RE_Event.h"
#include "RE_Server.h"
#include "RE_Window.h"
#include "UI_Action.h"
#include "UI_DNDDraw.h"
#include "UI_Event.h"
#include "UI_FeelState.h"
#include "UI_HotKeyMgr.h"
#include "UI_Value.h"
#include "UT_ClassName.h"

#include <algorithm>
#include <typeinfo>

namespace {

// The source path the feel's reports name.
const char *const theModulePath = "lib/UI/UI_Feel";

} // namespace

void
UI_Feel::reportVirtual(const char *member, int line) const
{
    OSprintf("Virtual member: %s::%s must be defined in file %s,line %d\n",
             UTreadableTypeName(typeid(*this).name()).c_str(), member, theModulePath, line);
}

// ---------------------------------------------------------------------------
// The dispatcher

const MSG_Handlers<UI_Feel> UI_Feel::theHandlers = {
    {
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onHelp>(UI_Action::getTable(), UI_Action::HELP),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onLayoutContents>(UI_Action::getTable(),
                                                              UI_Action::LAYOUT_CONTENTS),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onOtherAction>(UI_Action::getTable(),
                                                           UI_Action::NEW,
                                                           UI_Action::NO_TYPE),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onUIEvent>(UI_Event::getTable(), UI_Event::OPEN,
                                                       UI_Event::DISABLE),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onUIEvent>(UI_Event::getTable(),
                                                       UI_Event::VALUE_CHANGE,
                                                       UI_Event::END_KEYBOARD_LOCK),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onTimer>(MSG_TimerNotify::getTable(), 0),
    },
    &UI_Feel::onOtherMessage};

MSG_Message *
UI_Feel::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&]() -> MSG_Message * {
        // A request passed up to the parent is done with here: the
        // parent's handling may have deleted this feel (a view moved out
        // of the container that passed its move up), and the object's own
        // table takes only its notices.
        if (isPassedUp(msg))
            return nullptr;
        return UI_Object::handleMessage(msg);
    });
}

bool
UI_Feel::isPassedUp(const MSG_Message *msg)
{
    return msg && !dynamic_cast<const RE_Event *>(msg) &&
           msg->getSubTypeTable() != &UI_Event::getTable() &&
           msg->getSubTypeTable() != &MSG_TimerNotify::getTable();
}

MSG_Message *
UI_Feel::passToParent(MSG_Message *msg)
{
    return myParent ? myParent->handleMessage(msg) : nullptr;
}

MSG_Message *
UI_Feel::onHelp(UI_Action *action)
{
    if (!getHelpFile())
        return passToParent(action);
    openHelpFile();
    return nullptr;
}

void
UI_Feel::onLayoutContents(const UI_Action &)
{
    if (!isLayoutValid())
    {
        layout();
        refreshNow(2);
    }
    setLayoutPosted(false);
}

MSG_Message *
UI_Feel::onOtherAction(UI_Action *action)
{
    return passToParent(action);
}

bool
UI_Feel::onUIEvent(UI_Event *event)
{
    // Callbacks are the object's part.
    if (event->getCallback())
        return false;
    switch (event->getType())
    {
    case UI_Event::OPEN: open(); break;
    case UI_Event::CLOSE: close(); break;
    case UI_Event::ENABLE: setEnabled(true); break;
    case UI_Event::DISABLE: setEnabled(false); break;
    case UI_Event::VALUE_CHANGE:
    {
        UI_Value *from = event->getValue();
        if (event->getReason() == UI_VALUE_NEW && myValue && from && from != myValue)
        {
            myValue->setValue(*from);
            myValue->changed(from, event->getReason());
        }
        else if (myValue)
            valueChanged(event->getReason());
        else
            refresh(2);
        break;
    }
    case UI_Event::END_KEYBOARD_LOCK:
    {
        auto &q = UI_FeelState::get().myModal;
        q.erase(std::remove(q.begin(), q.end(), this), q.end());
        UI_FeelState::get().myModalEndPending = false;
        break;
    }
    default: return false;
    }
    return true;
}

bool
UI_Feel::onTimer(const MSG_TimerNotify &notice)
{
    UI_FeelState &s = UI_FeelState::get();
    if (!s.myHelpTimer || notice.getId() != s.myHelpTimer)
        return false;
    s.myHelpTimer = 0;
    if (s.myArmed == this)
        showHelpTag();
    return true;
}

MSG_Message *
UI_Feel::onOtherMessage(MSG_Message *msg)
{
    if (auto *event = dynamic_cast<RE_Event *>(msg))
    {
        handleDeviceEvent(*event);
        return nullptr;
    }
    // The object's own notices stay here; other requests go up.
    if (!isPassedUp(msg))
        return nullptr;
    return passToParent(msg);
}

void
UI_Feel::handleDeviceEvent(RE_Event &event)
{
    if (event.getWindow() != myWindow)
        return;
    UI_FeelState &s = UI_FeelState::get();
    switch (event.getType())
    {
    case RE_Event::REDRAW:
        if (isOpen() && myWindow)
        {
            redraw(true, false);
            if (myWindow)
                myWindow->clearDamage();
        }
        break;
    case RE_Event::ENTER:
    case RE_Event::LEAVE:
        if (!isEnabled())
            break;
        if (s.myHelpWindow && s.myGrab == this && s.myLock == this)
            break;
        if (event.getType() == RE_Event::ENTER)
            enter(event);
        else
            leave(event);
        break;
    case RE_Event::REFRESH:
        if (isOpen())
            refresh(2);
        break;
    case RE_Event::LEFT_PRESS:
    case RE_Event::MIDDLE_PRESS:
    case RE_Event::RIGHT_PRESS: pressRoad(event); break;
    case RE_Event::LEFT_RELEASE:
    case RE_Event::MIDDLE_RELEASE:
    case RE_Event::RIGHT_RELEASE: releaseRoad(event); break;
    case RE_Event::MOTION: motionRoad(event); break;
    case RE_Event::WHEEL_DOWN:
    case RE_Event::WHEEL_UP:
        if (myParent)
        {
            RE_Event copy(event);
            copy.setWindow(myParent->myWindow);
            delete myParent->handleMessage(&copy);
        }
        break;
    case RE_Event::KEY_PRESS:
    case RE_Event::KEY_RELEASE: keyRoad(event); break;
    case RE_Event::NONE: OSnotReached(theModulePath, __LINE__, "Bad Device Event Received!!!");
    default: break;
    }
}

void
UI_Feel::forwardToLock(RE_Event &event)
{
    UI_Feel *lock = UI_FeelState::get().myLock;
    RE_Event copy(event);
    int x = event.getX(), y = event.getY();
    toWindow(x, y);
    lock->toLocal(x, y);
    copy.setX(x);
    copy.setY(y);
    copy.setWindow(lock->myWindow);
    delete lock->handleMessage(&copy);
}

void
UI_Feel::pressRoad(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    if (s.myPickSource && pickPress(event))
        return;
    if (s.myFocus != this)
        setFocus(false);
    if (!s.myGrab && s.myLock && s.myLock != this)
    {
        forwardToLock(event);
        return;
    }
    if (!isEnabled() || s.myButton != RE_Event::NONE)
        return;
    s.myButton = event.getType();
    switch (event.getType())
    {
    case RE_Event::LEFT_PRESS: leftPress(event); break;
    case RE_Event::MIDDLE_PRESS: middlePress(event); break;
    default: rightPress(event); break;
    }
}

void
UI_Feel::releaseRoad(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    if (s.myPickSource)
    {
        pickRelease(event);
        s.myButton = RE_Event::NONE;
        return;
    }
    if (!s.myGrab && s.myLock && s.myLock != this)
    {
        forwardToLock(event);
        return;
    }
    int press = event.getType() - (RE_Event::LEFT_RELEASE - RE_Event::LEFT_PRESS);
    if (s.myButton != press)
        return;
    if (isDragSource())
        buttonRelease(event);
    else
        switch (event.getType())
        {
        case RE_Event::LEFT_RELEASE: leftRelease(event); break;
        case RE_Event::MIDDLE_RELEASE: middleRelease(event); break;
        default: rightRelease(event); break;
        }
    UI_FeelState::get().myButton = RE_Event::NONE;
}

void
UI_Feel::motionRoad(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    if (s.myPickSource)
    {
        if (event.isButtonDown())
            pickDrag(event);
        else
            pickMotion(event);
        if (isEnabled())
            mouseMove(event);
        return;
    }
    if (!s.myGrab && s.myLock && s.myLock != this)
    {
        forwardToLock(event);
        return;
    }
    if (s.myGrab == this || s.myLock == this)
    {
        int detail = 0;
        UI_Feel *hit = findFeel(event, detail);
        if (hit != this && isLocated())
            leave(event);
        else if (hit == this && !isLocated())
            enter(event);
    }
    if (event.isButtonDown())
    {
        if (isDragSource())
            buttonDrag(event);
        else if (s.myButton == RE_Event::LEFT_PRESS)
            leftDrag(event);
        else if (s.myButton == RE_Event::MIDDLE_PRESS)
            middleDrag(event);
        else if (s.myButton == RE_Event::RIGHT_PRESS)
            rightDrag(event);
    }
    else if (isEnabled())
        mouseMove(event);
}

void
UI_Feel::keyRoad(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    UI_Feel *target = getModalFeel();
    if (!target)
        target = s.myFocus;
    if (!target)
        target = s.myLock;
    if (!target)
        target = this;
    if (target->isEnabled() && target->handleKey(&event))
        return;
    if (UI_HotKeyMgr *keys = UI_HotKeyMgr::get())
        keys->handleKey(event, target);
}

// ---------------------------------------------------------------------------
// Pointer and key operations of the base

void
UI_Feel::enter(RE_Event &event)
{
    setLocated(true);
    if (isLocateSensitive())
        refresh(2);
    armHelpTag();
    showHelpText();
    restartHelpTag(&event);
}

void
UI_Feel::mouseMove(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    if (s.myHelpWindow)
    {
        int x = event.getX(), y = event.getY();
        toWindow(x, y);
        if (x != s.myHelpX || y != s.myHelpY)
            cancelHelpTag();
    }
    restartHelpTag(&event);
}

void
UI_Feel::leave(RE_Event &)
{
    setLocated(false);
    if (isOpen() && isLocateSensitive())
        refresh(2);
    disarmHelpTag();
    setHelpTextShown("");
}

void
UI_Feel::leftPress(RE_Event &)
{
    if (isOpen() && isPressSensitive())
        refresh(2);
    cancelHelpTag();
}

void
UI_Feel::leftDrag(RE_Event &)
{
}

void
UI_Feel::middleDrag(RE_Event &)
{
}

void
UI_Feel::rightDrag(RE_Event &)
{
}

void
UI_Feel::leftRelease(RE_Event &event)
{
    setSelected(false);
    if (isOpen() && isPressSensitive())
        refresh(2);
    if (UI_FeelState::get().myGrab == this)
        setGrab(false);
    restartHelpTag(&event);
}

void
UI_Feel::middlePress(RE_Event &event)
{
    cancelHelpTag();
    if (!myParent)
        return;
    RE_Event copy(event);
    int x = event.getX(), y = event.getY();
    toWindow(x, y);
    myParent->toLocal(x, y);
    copy.setX(x);
    copy.setY(y);
    myParent->middlePress(copy);
}

void
UI_Feel::middleRelease(RE_Event &event)
{
    restartHelpTag(&event);
}

void
UI_Feel::rightPress(RE_Event &)
{
    cancelHelpTag();
}

void
UI_Feel::rightRelease(RE_Event &event)
{
    restartHelpTag(&event);
}

bool
UI_Feel::handleKey(RE_Event *event)
{
    cancelHelpTag();
    if (UI_FeelState::get().myFocus == this || UI_FeelState::get().isModal(this))
        return false;
    if (!myParent)
        return false;
    if (!event)
        return myParent->handleKey(nullptr);
    RE_Event copy(*event);
    int x = event->getX(), y = event->getY();
    toWindow(x, y);
    myParent->toLocal(x, y);
    copy.setX(x);
    copy.setY(y);
    return myParent->handleKey(&copy);
}

// ---------------------------------------------------------------------------
// Deletion

void
UI_Feel::releaseInputState()
{
    UI_FeelState &s = UI_FeelState::get();
    if (s.myLock == this)
        setKeyboardLock(false);
    s.myModal.erase(std::remove(s.myModal.begin(), s.myModal.end(), this), s.myModal.end());
    if (s.myFocus == this)
        setFocus(false);
    // Beyond what the feel must give up: nothing of the shared state may
    // name it once it is gone, so the next event cannot reach freed memory.
    if (s.myGrab == this)
    {
        s.myGrab = nullptr;
        if (RE_Server *server = RE_Server::get())
            server->grabPointer(nullptr);
    }
    if (s.myArmed == this || s.myHelpTextFeel == this)
    {
        if (s.myArmed == this)
            cancelHelpTag();
        if (s.myArmed == this)
            s.myArmed = nullptr;
        if (s.myHelpTextFeel == this)
        {
            // The status display shows this feel's help text (a deleted
            // node's description): it goes with the feel.
            s.myHelpTextFeel = nullptr;
            UI_Value *shown = s.myHelpTextValue;
            const char *text = shown ? shown->getString() : nullptr;
            if (text && *text)
            {
                shown->setString("");
                shown->changed(nullptr, UI_VALUE_CHANGED);
            }
        }
    }
    if (s.myHelpWindow == this)
        s.myHelpWindow = nullptr;
    if (s.myDragSource == this)
    {
        stopDrag(nullptr, false);
        resetDrag();
    }
    if (s.myDropTarget == this)
        s.myDropTarget = nullptr;
    if (s.myDragFeel == this)
        s.myDragFeel = nullptr;
    if (s.myDragRoot == this)
        s.myDragRoot = nullptr;
    if (s.myPickSource == this)
    {
        s.myPickSource = nullptr;
        s.myPickButton = RE_Event::NONE;
        if (RE_Server *server = RE_Server::get())
            server->setCursorOverride(-1);
    }
}
