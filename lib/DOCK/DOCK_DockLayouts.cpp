// The dock's layouts and its window menu. The base dock lists nothing,
// writes no children and has no default layout to read.

#include "DOCK_Dock.h"

void
DOCK_Dock::buildWindowMenu(SI_MenuStrip *, bool, bool, DOCK_Child *)
{
}

void
DOCK_Dock::restoreDefaultLayout()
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
