// The dock's pointer and key interaction (resizing a floating view by its
// border, the key menu), its window menu and its layout entry. The base
// dock starts no resize, has no key menu, lists nothing and writes no
// children.

#include "DOCK_Dock.h"

void
DOCK_Dock::beginResize(const DOCK_InternalActionXYEdge &, DOCK_Child *)
{
}

void
DOCK_Dock::trackResize(RE_Event &)
{
}

SI_MenuStrip *
DOCK_Dock::getKeyMenu(RE_Event &)
{
    return nullptr;
}

void
DOCK_Dock::releaseMenu(RE_Event &)
{
}

void
DOCK_Dock::requestMaximize()
{
}

void
DOCK_Dock::buildWindowMenu(SI_MenuStrip *, bool, bool, DOCK_Child *)
{
}

bool
DOCK_Dock::saveChildren(int, UT_CharString &, int)
{
    return true;
}

bool
DOCK_Dock::saveLayout(const char *)
{
    return false;
}
