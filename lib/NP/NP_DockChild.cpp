#include "NP_DockChild.h"

#include "NP_Dock.h"

NP_DockChild::NP_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                           UI_Feel *contents)
    : DOCK_Child(creator, name, dock, contents)
{
}

NP_DockChild::~NP_DockChild() = default;

NP_Dock *
NP_DockChild::getNPDock() const
{
    return dynamic_cast<NP_Dock *>(getDock());
}

NP_State *
NP_DockChild::getState() const
{
    NP_Dock *dock = getNPDock();
    return dock ? dock->getState() : nullptr;
}
