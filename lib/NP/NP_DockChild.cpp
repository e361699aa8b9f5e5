/*
 * Connects a strip to the state of the panel that holds it. The constructor registers as a
 * listener, the handler table turns the state's notices into stateChanged() calls, and the
 * destructor signs off again.
 */
#include "NP_DockChild.h"

#include "NP_Dock.h"
#include "NP_State.h"
#include "SI_Notify.h"

const MSG_Handlers<NP_DockChild> NP_DockChild::theHandlers = {
        MSG_Handlers<NP_DockChild>::on<&NP_DockChild::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
    MSG_Handlers<NP_DockChild>::on<&NP_DockChild::onStateDeleted>(
        SI_Notify::getTable(), SI_Notify::STATE_DELETED),
};

NP_DockChild::NP_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                           UI_Feel *contents)
    : DOCK_Child(creator, name, dock, contents)
{
    // In a dock that is not a node panel the state stays null, and the strip then ignores state
    // notices.
    if (NP_Dock *panel = getNPDock())
        myState = panel->getState();
    if (myState)
        myState->addListener(getAddress());
}

NP_DockChild::~NP_DockChild()
{
    if (myState)
        myState->removeListener(getAddress());
}

MSG_Message *
NP_DockChild::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return DOCK_Child::handleMessage(msg); });
}

NP_Dock *
NP_DockChild::getNPDock() const
{
    return dynamic_cast<NP_Dock *>(getDock());
}

void
NP_DockChild::stateChanged()
{
}

bool
NP_DockChild::onStateChanged(const SI_Notify &note)
{
    // Notices from another sender are declined, so they can still reach the base class.
    if (!myState || note.getSender() != myState->getAddress())
        return false;
    stateChanged();
    return true;
}

bool
NP_DockChild::onStateDeleted(const SI_Notify &note)
{
    if (!myState || note.getSender() != myState->getAddress())
        return false;
    // Forgetting the state here keeps the destructor from calling removeListener on a deleted
    // object.
    myState = nullptr;
    return true;
}
