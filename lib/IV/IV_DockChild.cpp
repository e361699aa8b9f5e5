/*
 * Ties listening on the viewer state to the view's lifetime: the address added at construction is
 * removed at destruction, through the state pointer kept since then, without asking the dock
 * again.
 */
#include "IV_DockChild.h"

#include "IV_Dock.h"
#include "IV_State.h"

IV_DockChild::IV_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                           UI_Feel *contents)
    : DOCK_Child(creator, name, dock, contents)
{
    if (auto *viewer = dynamic_cast<IV_Dock *>(dock))
        myState = viewer->getState();
    if (myState)
        myState->addListener(getAddress());
}

IV_DockChild::~IV_DockChild()
{
    if (myState)
        myState->removeListener(getAddress());
}

IV_Dock *
IV_DockChild::getViewerDock() const
{
    return dynamic_cast<IV_Dock *>(getDock());
}
