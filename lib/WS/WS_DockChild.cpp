/*
 * Ties a docked strip to its worksheet dock's view state. The constructor takes the state from the
 * dock and registers as a listener, the handler table brings the state's notices in, and the
 * destructor unregisters. A change reaches subclasses through stateChanged, after the sender has
 * been checked.
 */
#include "WS_DockChild.h"

#include "SI_Notify.h"
#include "WS_Dock.h"
#include "WS_State.h"

const MSG_Handlers<WS_DockChild> WS_DockChild::theHandlers = {
        MSG_Handlers<WS_DockChild>::on<&WS_DockChild::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
    MSG_Handlers<WS_DockChild>::on<&WS_DockChild::onStateDeleted>(
        SI_Notify::getTable(), SI_Notify::STATE_DELETED),
};

WS_DockChild::WS_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                           UI_Feel *contents)
    : DOCK_Child(creator, name, dock, contents)
{
    if (WS_Dock *worksheet = getWSDock())
        myState = worksheet->getState();
    if (myState)
        myState->addListener(getAddress());
}

WS_DockChild::~WS_DockChild()
{
    if (myState)
        myState->removeListener(getAddress());
}

MSG_Message *
WS_DockChild::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return DOCK_Child::handleMessage(msg); });
}

WS_Dock *
WS_DockChild::getWSDock() const
{
    return dynamic_cast<WS_Dock *>(getDock());
}

bool
WS_DockChild::stateChanged(const SI_Notify &)
{
    return false;
}

bool
WS_DockChild::onStateChanged(const SI_Notify &note)
{
    // A notice from some other sender gets false and goes on to the base's handling.
    if (!myState || note.getSender() != myState->getAddress())
        return false;
    return stateChanged(note);
}

bool
WS_DockChild::onStateDeleted(const SI_Notify &note)
{
    if (!myState || note.getSender() != myState->getAddress())
        return false;
    // Clearing the pointer keeps the destructor from calling removeListener on a deleted state.
    myState = nullptr;
    return true;
}
