// The message dispatcher of a feel and the roads of device events: presses,
// releases, motion and keys with the held-button state; the base pointer
// and key operations; and what a deleted feel gives up of the shared input
// state.

#include "UI_Feel.h"
#include "RE_Keys.h"
#include "UI_Container.h"
#include "UI_MenuPopper.h"
#include "UI_MenuButton.h"
#include "UI_MenuBar.h"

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

// Alt pressed and let go with nothing else in between takes the keyboard
// to the menu bar of the window, as desktop applications do.
bool theAltAlone = false;

} // namespace

namespace {

// The source path the feel's reports name.
const char *const theModulePath = "lib/UI/UI_Feel";

} // namespace

// The name comes from the object's dynamic type, so the report points at the derived class that
// lacks the member, not at UI_Feel.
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
        // The toolkit's events; one that carries a member is the object's
        // part.
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onOpenEvent>(UI_Event::getTable(), UI_Event::OPEN),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onCloseEvent>(UI_Event::getTable(), UI_Event::CLOSE),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onEnableEvent>(UI_Event::getTable(),
                                                           UI_Event::ENABLE),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onDisableEvent>(UI_Event::getTable(),
                                                            UI_Event::DISABLE),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onValueChangeEvent>(UI_Event::getTable(),
                                                                UI_Event::VALUE_CHANGE),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onEndKeyboardLock>(UI_Event::getTable(),
                                                               UI_Event::END_KEYBOARD_LOCK),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onTimer>(MSG_TimerNotify::getTable(), 0),
        // The input events of the feel's own window, one row per kind. The
        // window's own events (close, geometry, map) are the windows' part.
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onRedrawEvent>(RE_Event::getTable(),
                                                           RE_Event::REDRAW),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onEnterEvent>(RE_Event::getTable(),
                                                          RE_Event::ENTER),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onLeaveEvent>(RE_Event::getTable(),
                                                          RE_Event::LEAVE),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onRefreshEvent>(RE_Event::getTable(),
                                                            RE_Event::REFRESH),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onPress>(RE_Event::getTable(), RE_Event::LEFT_PRESS,
                                                     RE_Event::RIGHT_PRESS),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onRelease>(RE_Event::getTable(),
                                                       RE_Event::LEFT_RELEASE,
                                                       RE_Event::RIGHT_RELEASE),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onMotion>(RE_Event::getTable(), RE_Event::MOTION),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onWheel>(RE_Event::getTable(), RE_Event::WHEEL_DOWN,
                                                     RE_Event::WHEEL_UP),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onKey>(RE_Event::getTable(), RE_Event::KEY_PRESS,
                                                   RE_Event::KEY_RELEASE),
        MSG_Handlers<UI_Feel>::on<&UI_Feel::onNoEvent>(RE_Event::getTable(), RE_Event::NONE),
    },
    &UI_Feel::onOtherMessage};

// The handler table is tried first; the fallback runs for messages it leaves over, and must not
// touch this feel once a request has gone up.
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
    // Requests go up; notices end where they are heard, the feel's own
    // events and timers as much as those it hears as a listener.
    return msg && msg->isRequest();
}

// At the root a request ends without an answer. The parent may delete this feel while handling it,
// so callers return straight away and use no member afterwards.
MSG_Message *
UI_Feel::passToParent(MSG_Message *msg)
{
    return myParent ? myParent->handleMessage(msg) : nullptr;
}

// A feel with a help file of its own answers itself; one without passes the request up. If a
// button and its panel have none but the window does, the window's file opens.
MSG_Message *
UI_Feel::onHelp(UI_Action *action)
{
    // Help that no feel on the way up answers with a file of its own is the
    // manual.
    if (!getHelpFile() && !myParent)
    {
        openManual();
        return nullptr;
    }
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
        refreshNow(UI_REFRESH_POSTED);
    }
    // Cleared even if the layout was already valid, because the posted request has now been used
    // up.
    setLayoutPosted(false);
}

// False declines the event and true marks it as taken; the handlers below follow the same rule.
bool
UI_Feel::onOpenEvent(const UI_Event &event)
{
    if (event.getCallback())
        return false;
    open();
    return true;
}

bool
UI_Feel::onCloseEvent(const UI_Event &event)
{
    if (event.getCallback())
        return false;
    close();
    return true;
}

bool
UI_Feel::onEnableEvent(const UI_Event &event)
{
    if (event.getCallback())
        return false;
    setEnabled(true);
    return true;
}

bool
UI_Feel::onDisableEvent(const UI_Event &event)
{
    if (event.getCallback())
        return false;
    setEnabled(false);
    return true;
}

// A new value from another source is copied into the feel's own value and announced with that
// source as the origin. Other changes go to valueChanged(), and a feel without a value just
// repaints.
bool
UI_Feel::onValueChangeEvent(const UI_Event &event)
{
    if (event.getCallback())
        return false;
    UI_Value *from = event.getValue();
    // The comparison with myValue keeps the feel from copying its value onto itself and announcing
    // it again.
    if (event.getReason() == UI_VALUE_NEW && myValue && from && from != myValue)
    {
        myValue->setValue(*from);
        myValue->changed(from, event.getReason());
    }
    else if (myValue)
        valueChanged(event.getReason());
    else
        refresh(UI_REFRESH_POSTED);
    return true;
}

// The second half of setModal(false): only here does the feel leave the modal state. If
// setModal(true) was called after the notice was posted, the notice is consumed as withdrawn and
// the feel stays modal.
bool
UI_Feel::onEndKeyboardLock(const UI_Event &event)
{
    if (event.getCallback())
        return false;
    UI_FeelState &s = UI_FeelState::get();
    if (s.takeWithdrawnEnd(this))
        return true;
    s.removeModal(this);
    s.setModalEndPending(false);
    return true;
}

bool
UI_Feel::onTimer(const MSG_TimerNotify &notice)
{
    UI_FeelState &s = UI_FeelState::get();
    // A notice from a timer that was replaced or cancelled carries an old id and is declined.
    if (!s.getHelpTimer() || notice.getId() != s.getHelpTimer())
        return false;
    // The timer has fired, so its id is forgotten before the tag opens; cancelHelpTag() then has
    // no spent timer to remove.
    s.setHelpTimer(0);
    if (s.getArmed() == this)
        showHelpTag();
    return true;
}

MSG_Message *
UI_Feel::onOtherMessage(MSG_Message *msg)
{
    // A request no row took goes up to the parent; a notice ends here.
    if (!isPassedUp(msg))
        return nullptr;
    return passToParent(msg);
}

// ---------------------------------------------------------------------------
// Input events: each kind reaches the feel whose own window it is for.

bool
UI_Feel::isForOwnWindow(const RE_Event &event) const
{
    // A feel without a window matches events whose window is null. forwardToLock() and wheel()
    // count on this when they set the receiver's window, null or not, on their copies.
    return event.getWindow() == myWindow;
}

void
UI_Feel::onRedrawEvent(const RE_Event &event)
{
    if (!isForOwnWindow(event))
        return;
    if (isOpen() && myWindow)
    {
        redraw(true, false);
        // The window is tested again because redraw() runs in between and may have changed it.
        if (myWindow)
            myWindow->clearDamage();
    }
}

// A disabled feel ignores crossings, so it is not marked as located and arms no help tag through
// them.
bool
UI_Feel::takesCrossing(const RE_Event &event) const
{
    if (!isForOwnWindow(event) || !isEnabled())
        return false;
    // The help tag's window comes and goes under a feel that holds both the
    // grab and the lock: its crossings are none of the feel's.
    const UI_FeelState &s = UI_FeelState::get();
    return !(s.getHelpWindow() && s.getGrab() == this && s.getLock() == this);
}

void
UI_Feel::onEnterEvent(RE_Event *event)
{
    if (takesCrossing(*event))
        enter(*event);
}

void
UI_Feel::onLeaveEvent(RE_Event *event)
{
    if (takesCrossing(*event))
        leave(*event);
}

void
UI_Feel::onRefreshEvent(const RE_Event &event)
{
    if (isForOwnWindow(event) && isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
UI_Feel::onPress(RE_Event *event)
{
    if (isForOwnWindow(*event))
        pressRoad(*event);
}

void
UI_Feel::onRelease(RE_Event *event)
{
    if (isForOwnWindow(*event))
        releaseRoad(*event);
}

void
UI_Feel::onMotion(RE_Event *event)
{
    if (isForOwnWindow(*event))
        motionRoad(*event);
}

void
UI_Feel::onWheel(RE_Event *event)
{
    if (isForOwnWindow(*event))
        wheel(*event);
}

void
UI_Feel::onKey(RE_Event *event)
{
    if (isForOwnWindow(*event))
        keyRoad(*event);
}

void
UI_Feel::onNoEvent(const RE_Event &event)
{
    if (isForOwnWindow(event))
        OSnotReached(theModulePath, __LINE__, "Bad Device Event Received!!!");
}

// The caller has checked that a lock holder exists. The position goes from this feel's coordinates
// to the window's and then to the holder's: with this feel at (100, 50) and the holder at (20, 10)
// in one window, (5, 5) becomes (105, 55) and then (85, 45).
void
UI_Feel::forwardToLock(RE_Event &event)
{
    UI_Feel *lock = UI_FeelState::get().getLock();
    RE_Event copy(event);
    int x = event.getX(), y = event.getY();
    toWindow(x, y);
    lock->toLocal(x, y);
    copy.setX(x);
    copy.setY(y);
    copy.setWindow(lock->myWindow);
    // The event is a copy on the stack; what is deleted is the reply the handler returns, and
    // deleting null does nothing.
    delete lock->handleMessage(&copy);
}

// The order matters: a pick in progress may take the press, then another feel's focus is dropped,
// then a lock holder elsewhere gets the event, and only then does this feel handle it.
void
UI_Feel::pressRoad(RE_Event &event)
{
    // A button pressed between Alt down and Alt up means that Alt was not used alone.
    theAltAlone = false;
    UI_FeelState &s = UI_FeelState::get();
    if (s.getPickSource() && pickPress(event))
        return;
    // Taken beforehand, because the messages delivered by the focus drop may delete this feel;
    // afterwards the address tells whether it still exists.
    const MSG_Address self = getAddress();
    if (s.getFocus() != this && dropFocusForPress() && castFromAddress(self) != this)
        return;
    // A grab outranks the keyboard lock, so presses are forwarded only while nobody holds the
    // grab.
    if (!s.getGrab() && s.getLock() && s.getLock() != this)
    {
        forwardToLock(event);
        return;
    }
    // A disabled feel may react to a left press, but the button is not recorded, so no drag or
    // release follows from it.
    if (!isEnabled() && s.getButton() == RE_Event::NONE &&
        event.getType() == RE_Event::LEFT_PRESS)
        disabledPress(event);
    // While one button is held, presses of the others are ignored; their releases then fail the
    // match in releaseRoad().
    if (!isEnabled() || s.getButton() != RE_Event::NONE)
        return;
    // Recorded before the handler runs, so the handler can ask for the current button; it stays
    // set until the matching release.
    s.setButton(event.getType());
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
    if (s.getPickSource())
    {
        // A pick takes the release whatever button is recorded, and the record is cleared so that
        // the next press is accepted.
        pickRelease(event);
        s.setButton(RE_Event::NONE);
        return;
    }
    if (!s.getGrab() && s.getLock() && s.getLock() != this)
    {
        forwardToLock(event);
        return;
    }
    // Turns a release type into its press type, which requires both groups to be numbered in the
    // same order. If presses were 1, 2, 3 and releases 4, 5, 6, a release of 5 would give 5 - 3 =
    // 2, the middle press.
    int press = event.getType() - (RE_Event::LEFT_RELEASE - RE_Event::LEFT_PRESS);
    if (s.getButton() != press)
        return;
    // A feel that is the source of a drag gets its release as the end of the drag, whichever
    // button it was.
    if (isDragSource())
        buttonRelease(event);
    else
        switch (event.getType())
        {
        case RE_Event::LEFT_RELEASE: leftRelease(event); break;
        case RE_Event::MIDDLE_RELEASE: middleRelease(event); break;
        default: rightRelease(event); break;
        }
    // Cleared after the handler, which can still read the button. This uses the shared state and
    // no member, so it holds even if the handler deleted the feel.
    UI_FeelState::get().setButton(RE_Event::NONE);
}

void
UI_Feel::motionRoad(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    if (s.getPickSource())
    {
        if (event.isButtonDown())
            pickDrag(event);
        else
            pickMotion(event);
        // During a pick the feel still hears the motion, so its help tag keeps following the
        // pointer.
        if (isEnabled())
            mouseMove(event);
        return;
    }
    if (!s.getGrab() && s.getLock() && s.getLock() != this)
    {
        forwardToLock(event);
        return;
    }
    // A holder of the grab or lock also gets motion from outside its area, so entering and leaving
    // are worked out here by a hit test. Landing on a child counts as having left this feel.
    if (s.getGrab() == this || s.getLock() == this)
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
        // The drag goes by the button recorded at the press, not by the event. If the press was
        // refused, no button is recorded and the motion reaches no drag handler.
        if (isDragSource())
            buttonDrag(event);
        else if (s.getButton() == RE_Event::LEFT_PRESS)
            leftDrag(event);
        else if (s.getButton() == RE_Event::MIDDLE_PRESS)
            middleDrag(event);
        else if (s.getButton() == RE_Event::RIGHT_PRESS)
            rightDrag(event);
    }
    else if (isEnabled())
        mouseMove(event);
}

namespace {

bool
isAltKey(int key)
{
    return key == RE_KEY_LALT || key == RE_KEY_RALT;
}

// Searches depth first and returns the first bar found. A closed feel is skipped with all that it
// contains, so a bar in a hidden part does not answer.
UI_MenuBar *
findMenuBar(UI_Feel *feel)
{
    if (!feel || !feel->isOpen())
        return nullptr;
    if (auto *bar = dynamic_cast<UI_MenuBar *>(feel))
        return bar;
    if (auto *container = dynamic_cast<UI_Container *>(feel))
        for (int i = 0; i < container->getNumChildren(); ++i)
            if (UI_MenuBar *bar = findMenuBar(container->getChild(i)))
                return bar;
    return nullptr;
}

} // namespace

// Opens the first menu of the window's bar that is open and enabled. False means there was nothing
// to open or a menu is already active, and the key then takes its usual way.
bool
UI_Feel::openMenuBarByKey(RE_Event &event)
{
    UI_Feel *top = this;
    while (top->getParent())
        top = top->getParent();
    UI_MenuBar *bar = findMenuBar(top);
    if (!bar || bar->getActiveButton())
        return false;
    for (int i = 0; i < bar->getNumChildren(); ++i)
    {
        auto *button = dynamic_cast<UI_MenuButton *>(bar->getChild(i));
        if (!button || !button->isOpen() || !button->isEnabled())
            continue;
        // The key event is turned into a left press in the bar's terms, since a menu is opened
        // from a press event.
        RE_Event at = UI_MenuPopper::convertEvent(event, this, bar, RE_Event::LEFT_PRESS);
        bar->openMenuOf(button, at);
        return true;
    }
    return false;
}

// The target is the modal feel, else the focus, else the lock holder, else this feel. Hot keys run
// only when the target is disabled without the focus or did not take the key.
void
UI_Feel::keyRoad(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    if (event.getType() == RE_Event::KEY_PRESS)
        theAltAlone = isAltKey(event.getKey()) && !getModalFeel() && !s.getGrab();
    else if (event.getType() == RE_Event::KEY_RELEASE && isAltKey(event.getKey()) &&
             theAltAlone)
    {
        theAltAlone = false;
        // Tested again because a modal feel or a grab may have begun while Alt was held.
        if (!getModalFeel() && !s.getGrab() && openMenuBarByKey(event))
            return;
    }
    UI_Feel *target = getModalFeel();
    if (!target)
        target = s.getFocus();
    if (!target)
        target = s.getLock();
    if (!target)
        target = this;
    // A disabled feel that holds the focus (a field clicked to learn why
    // it takes no input) still hears the keys: they are its to refuse, not
    // the hot keys' to run.
    if ((target->isEnabled() || target == s.getFocus()) && target->handleKey(&event))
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
        refresh(UI_REFRESH_POSTED);
    // Comes before the next two calls, which use the feels it chooses: the help text feel is read
    // first, then the armed feel for the timer.
    armHelpTag();
    showHelpText();
    restartHelpTag(&event);
}

void
UI_Feel::mouseMove(RE_Event &event)
{
    UI_FeelState &s = UI_FeelState::get();
    if (s.getHelpWindow())
    {
        int x = event.getX(), y = event.getY();
        toWindow(x, y);
        // Only a real change of position takes the tag down; motion reported at the same spot
        // leaves it up. The timer restarted below does nothing under a visible tag, because
        // showHelpTag() returns when one exists.
        if (x != s.getHelpX() || y != s.getHelpY())
            cancelHelpTag();
    }
    restartHelpTag(&event);
}

void
UI_Feel::leave(RE_Event &)
{
    setLocated(false);
    // close() clears the open flag before calling this, so a closing feel is not repainted.
    if (isOpen() && isLocateSensitive())
        refresh(UI_REFRESH_POSTED);
    disarmHelpTag();
    // An empty text does not replace a note, so a message in the status display survives the
    // leave.
    setHelpTextShown("");
}

void
UI_Feel::leftPress(RE_Event &)
{
    if (isOpen() && isPressSensitive())
        refresh(UI_REFRESH_POSTED);
    // Cancelled but not disarmed, so the release can start the wait again without a new enter.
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
        refresh(UI_REFRESH_POSTED);
    // A grab taken during the press ends here, so an override that took one must call this or give
    // it up itself.
    if (UI_FeelState::get().getGrab() == this)
        setGrab(false);
    restartHelpTag(&event);
}

// The base passes the press up, converting the position at each step, until an override handles
// it. It calls the parent directly, because pressRoad() has already recorded the button and a
// second pass through it would be refused.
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
UI_Feel::wheel(RE_Event &event)
{
    if (!myParent)
        return;
    RE_Event copy(event);
    // The parent's onWheel() accepts only events for its own window, so the copy is addressed to
    // that one before it goes up.
    copy.setWindow(myParent->myWindow);
    delete myParent->handleMessage(&copy);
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

// False means that no feel on the way up took the key, which lets keyRoad() try the hot keys. A
// null event is allowed and climbs without a position.
bool
UI_Feel::handleKey(RE_Event *event)
{
    cancelHelpTag();
    // The climb stops at the focus and at any modal feel, so keys meant for a menu or a field do
    // not leak to the feels around it.
    if (UI_FeelState::get().getFocus() == this || UI_FeelState::get().isModal(this))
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
    if (s.getLock() == this)
        setKeyboardLock(false);
    // Removed directly, without modalEnded() or a posted notice: a notice would be addressed to a
    // feel that is going away, and setModal(false) would process events in the middle of the
    // deletion.
    s.removeModal(this);
    if (s.getFocus() == this)
        setFocus(false);
    // Beyond what the feel must give up: nothing of the shared state may
    // name it once it is gone, so the next event cannot reach freed memory.
    if (s.getGrab() == this)
    {
        // The state is cleared without setGrab(false), so grabEnded() is not called on a feel
        // being deleted.
        s.setGrab(nullptr);
        if (RE_Server *server = RE_Server::get())
            server->grabPointer(nullptr);
    }
    if (s.getArmed() == this)
        cancelHelpTag();
    if (s.getHelpTextFeel() == this)
    {
        // The status display shows this feel's help text (a deleted node's
        // description): it goes with the feel.
        s.setHelpTextFeel(nullptr);
        UI_Value *shown = s.getHelpTextValue();
        const char *text = shown ? shown->getString() : nullptr;
        // The display is emptied and announced only if it shows something, with no feel named as
        // the origin of the change.
        if (text && *text)
        {
            shown->setString("");
            shown->changed(nullptr, UI_VALUE_CHANGED);
        }
    }
    // A drag cannot outlive its source, so it is stopped without a target and its state reset
    // while the feel still exists.
    if (s.getDragSource() == this)
    {
        stopDrag(nullptr, false);
        resetDrag();
    }
    if (s.getPickSource() == this)
        if (RE_Server *server = RE_Server::get())
            server->setCursorOverride(-1);
    // Comes last, because the tests above find what to release by seeing this feel still named in
    // the state.
    s.forget(this);
}
