/*
 * Finds the clip editor by casting the view's dock, and the state through that, so in another kind
 * of dock both come back null.
 */
#include "TL_DockChild.h"

#include "TL_Dock.h"

TL_DockChild::TL_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                           UI_Feel *contents)
    : DOCK_Child(creator, name, dock, contents)
{
}

TL_DockChild::~TL_DockChild() = default;

TL_Dock *
TL_DockChild::getTimelineDock() const
{
    return dynamic_cast<TL_Dock *>(getDock());
}

TL_State *
TL_DockChild::getState() const
{
    TL_Dock *dock = getTimelineDock();
    return dock ? dock->getState() : nullptr;
}
