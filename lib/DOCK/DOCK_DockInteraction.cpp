// The dock's pointer and key interaction: resizing a floating view by its
// border and the key menu. The base dock starts no resize and has no key
// menu.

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
