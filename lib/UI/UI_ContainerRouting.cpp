// Routing of the events of a container's own window to the feel they are
// for: the grab or keyboard-lock holder, else the feel under the pointer
// (or the one last under it, so that a drag leaving it keeps reaching it),
// with a leave and an enter made up when the pointer passes from one feel
// to another; keys to the modal, focus or lock feel, else to the feel under
// the pointer. The feel each container last routed the pointer to is kept
// by address, so a feel deleted since reads as none.

#include "UI_Container.h"

#include "RE_Event.h"
#include "RE_Window.h"
#include "UI_Action.h"

#include <map>

namespace {

// Holds one entry per container, for all containers together: the container's address leads to the
// address of the feel it last routed the pointer to. A missing entry and a null address both mean
// none.
std::map<MSG_Address, MSG_Address> &
locatedTable()
{
    static std::map<MSG_Address, MSG_Address> theTable;
    return theTable;
}

bool
isPointerType(int type)
{
    // The tests by range rely on the order of RE_Event's types: the presses, the releases and
    // MOTION have to lie between LEFT_PRESS and MOTION. LEAVE is left out because it has a routing
    // of its own.
    return type == RE_Event::ENTER
           || (type >= RE_Event::LEFT_PRESS && type <= RE_Event::MOTION);
}

bool
isPress(int type)
{
    return type >= RE_Event::LEFT_PRESS && type <= RE_Event::RIGHT_PRESS;
}

bool
isRelease(int type)
{
    return type >= RE_Event::LEFT_RELEASE && type <= RE_Event::RIGHT_RELEASE;
}

} // namespace

// The kinds in these rows and those in routesEvent have to agree: a kind with a row but missing
// there would fall back to the feel's own handling.
const MSG_Handlers<UI_Container> UI_Container::theHandlers = {
    MSG_Handlers<UI_Container>::on<&UI_Container::onDeleteMe>(UI_Action::getTable(),
                                                             UI_Action::DELETE_ME),
    // The pointer and key events of the container's own window go to the
    // feel they are for.
    MSG_Handlers<UI_Container>::on<&UI_Container::onRoutedPointer>(RE_Event::getTable(),
                                                                  RE_Event::ENTER),
    MSG_Handlers<UI_Container>::on<&UI_Container::onRoutedLeave>(RE_Event::getTable(),
                                                                RE_Event::LEAVE),
    MSG_Handlers<UI_Container>::on<&UI_Container::onRoutedPointer>(
        RE_Event::getTable(), RE_Event::LEFT_PRESS, RE_Event::MOTION),
    MSG_Handlers<UI_Container>::on<&UI_Container::onRoutedKey>(
        RE_Event::getTable(), RE_Event::KEY_PRESS, RE_Event::KEY_RELEASE),
};

MSG_Message *
UI_Container::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

MSG_Message *
UI_Container::onRoutedPointer(RE_Event *event)
{
    // The base class is called by name; the virtual handleMessage would lead straight back to this
    // row.
    if (!routesEvent(*event))
        return UI_Feel::handleMessage(event);
    return routePointer(*event);
}

MSG_Message *
UI_Container::onRoutedLeave(RE_Event *event)
{
    if (!routesEvent(*event))
        return UI_Feel::handleMessage(event);
    return routeLeave(*event);
}

MSG_Message *
UI_Container::onRoutedKey(RE_Event *event)
{
    if (!routesEvent(*event))
        return UI_Feel::handleMessage(event);
    return routeKey(*event);
}

void
UI_Container::onDeleteMe(const UI_Action &action)
{
    UI_Feel *child = findChildByAddress(action.getSender());
    if (!child)
        return;
    // Out of the list first, so that the list does not point to a dead feel while the child's
    // destructor runs.
    removeChild(child);
    delete child;
    relayoutTop();
}

bool
UI_Container::routesEvent(const RE_Event &event) const
{
    // A container without a window routes nothing. A nested container with its own window gets the
    // event from deliver with that window set, and so routes it further down itself.
    if (!getOwnWindow() || event.getWindow() != getOwnWindow())
        return false;
    int type = event.getType();
    return isPointerType(type) || type == RE_Event::LEAVE || type == RE_Event::KEY_PRESS
           || type == RE_Event::KEY_RELEASE;
}

UI_Feel *
UI_Container::getLocatedFeel() const
{
    auto it = locatedTable().find(getAddress());
    if (it == locatedTable().end())
        return nullptr;
    return castFromAddress(it->second);
}

// Stays true when the recorded feel has been deleted, where getLocatedFeel already gives null.
// crossTo needs the difference to clear such an entry.
bool
UI_Container::hasLocatedEntry() const
{
    auto it = locatedTable().find(getAddress());
    return it != locatedTable().end() && !it->second.isNull();
}

void
UI_Container::setLocatedFeel(const UI_Feel *feel)
{
    locatedTable()[getAddress()] = feel ? feel->getAddress() : MSG_Address();
}

void
UI_Container::forgetLocatedFeel()
{
    locatedTable().erase(getAddress());
}

// Works on a copy, so the caller can deliver the same event several times, as a leave, an enter
// and the event itself. The reply belongs to the caller.
MSG_Message *
UI_Container::deliver(UI_Feel *target, const RE_Event &event, bool setWindow, int type,
                      int detail)
{
    RE_Event copy(event);
    copy.setSender(getAddress());
    copy.setType(type);
    copy.setData(detail);
    // Sent through handleMessage, the container's own event would be routed again without end.
    // Position and window already fit, so they stay.
    if (target == this)
        return UI_Feel::handleMessage(&copy);
    if (setWindow)
        copy.setWindow(target->getOwnWindow());
    int x = event.getX(), y = event.getY();
    // The position goes from the container's coordinates to the window's and from there to the
    // target's.
    toWindow(x, y);
    target->toLocal(x, y);
    copy.setX(x);
    copy.setY(y);
    return target->handleMessage(&copy);
}

int
UI_Container::targetDetail(UI_Feel *target, RE_Event &event)
{
    if (!target->isPickRendered() && !target->hasPickChildren())
        return event.getData();
    // A new hit test gives the detail under the pointer, but it counts only if it finds this very
    // target; otherwise the event's own data stand.
    int detail = 0;
    if (findFeel(event, detail) == target)
        return detail;
    return event.getData();
}

// When a MOTION passes from feel A to feel B, A gets a LEAVE and B an ENTER here, then
// routePointer hands B the MOTION. Replies to the made-up events are deleted, as nobody waits for
// them.
void
UI_Container::crossTo(UI_Feel *found, const RE_Event &event, int detail)
{
    UI_Feel *located = getLocatedFeel();
    bool hadEntry = hasLocatedEntry();
    if (hadEntry && located != found)
    {
        if (located)
            delete deliver(located, event, true, RE_Event::LEAVE, detail);
        setLocatedFeel(nullptr);
        hadEntry = false;
    }
    if (!hadEntry)
    {
        // A real ENTER is delivered by routePointer right afterwards; making one up as well would
        // enter the feel twice.
        if (event.getType() != RE_Event::ENTER)
            delete deliver(found, event, true, RE_Event::ENTER, detail);
        setLocatedFeel(found);
    }
}

MSG_Message *
UI_Container::routePointer(RE_Event &event)
{
    int type = event.getType();
    UI_Feel *holder = getGrabFeel();
    if (!holder)
        holder = getKeyboardLockFeel();
    if (holder)
    {
        // Both addresses are taken before the focus is dropped, since afterwards the pointers may
        // no longer be valid to ask.
        const MSG_Address held = holder->getAddress(), self = getAddress();
        if (isPress(type) && holder != getFocusFeel() && dropFocusForPress())
        {
            // The commit's notices may have ended the grab or the lock, or
            // this container.
            if (castFromAddress(self) != this || castFromAddress(held) != holder)
                return nullptr;
        }
        int detail = targetDetail(holder, event);
        return deliver(holder, event, type != RE_Event::ENTER, type, detail);
    }

    bool hadEntry = hasLocatedEntry();
    int detail = 0;
    UI_Feel *found = findFeel(event, detail);
    // An ENTER does not fall back to the last feel: it has to hit something itself.
    if (!found && hadEntry && type != RE_Event::ENTER)
        found = getLocatedFeel();
    if (!found)
    {
        // A release that hits nothing still ends a running pick or a drag of the container, and
        // the current button is reset in either case.
        if (isRelease(type))
        {
            if (isPickRunning())
                pickRelease(event);
            else if (isDragSource())
                buttonRelease(event);
            setCurrentButton(RE_Event::NONE);
        }
        return nullptr;
    }
    const MSG_Address self = getAddress();
    if (isPress(type) && found != getFocusFeel() && dropFocusForPress())
    {
        // The commit's notices may have changed what lies under the
        // pointer: it is looked for again.
        if (castFromAddress(self) != this)
            return nullptr;
        // The first search's detail belongs to a feel that may no longer be the one found.
        detail = 0;
        found = findFeel(event, detail);
        if (!found && hasLocatedEntry())
            found = getLocatedFeel();
        if (!found)
            return nullptr;
    }
    crossTo(found, event, detail);
    return deliver(found, event, true, type, detail);
}

MSG_Message *
UI_Container::routeLeave(RE_Event &event)
{
    if (UI_Feel *grab = getGrabFeel())
    {
        // When the container itself holds the grab, the feel under the pointer gets its leave
        // first. With another holder the located entry is kept.
        if (grab == this)
        {
            if (UI_Feel *located = getLocatedFeel())
                delete deliver(located, event, true, RE_Event::LEAVE, event.getData());
            setLocatedFeel(nullptr);
        }
        return deliver(grab, event, false, RE_Event::LEAVE, event.getData());
    }
    if (UI_Feel *lock = getKeyboardLockFeel())
        return deliver(lock, event, false, RE_Event::LEAVE, event.getData());
    UI_Feel *located = getLocatedFeel();
    // Cleared before the delivery, so the handler of the leave no longer sees a located feel.
    setLocatedFeel(nullptr);
    return deliver(located ? located : this, event, true, RE_Event::LEAVE, event.getData());
}

MSG_Message *
UI_Container::routeKey(RE_Event &event)
{
    int type = event.getType();
    UI_Feel *target = getModalFeel();
    if (!target)
        target = getFocusFeel();
    if (!target)
        target = getKeyboardLockFeel();
    int detail = event.getData();
    // With a target from the modal, focus or lock feel no enter or leave is made up. Without one,
    // releases and repeats go to the located feel with no new hit test, while a first press
    // searches and crosses to what it finds.
    if (target)
        detail = targetDetail(target, event);
    else if (type == RE_Event::KEY_RELEASE || event.isRepeat())
        target = getLocatedFeel();
    else
    {
        bool hadEntry = hasLocatedEntry();
        target = findFeel(event, detail);
        if (!target && hadEntry)
            target = getLocatedFeel();
        if (target)
            crossTo(target, event, detail);
    }
    // With no feel found the key falls to the container, where deliver uses the feel's own
    // handling.
    if (!target)
        target = this;
    return deliver(target, event, true, type, detail);
}
