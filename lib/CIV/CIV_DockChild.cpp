/*
 * Supplies the viewer state to the compositing strips; the cast is made at each call and nothing
 * is cached.
 */
#include "CIV_DockChild.h"

#include "CIV_State.h"

CIV_DockChild::CIV_DockChild(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
                             UI_Feel *contents)
    : IV_DockChild(creator, name, dock, contents)
{
}

CIV_DockChild::~CIV_DockChild() = default;

CIV_State *
CIV_DockChild::getCivState() const
{
    return dynamic_cast<CIV_State *>(getState());
}
