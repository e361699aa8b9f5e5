#include "DOCK_Dock.h"

DOCK_Dock::DOCK_Dock(DOCK_DockCreator *creator, int dockType, UI_Layout *layout, LO_Look *look)
    : UI_Container(layout, look, 0, 0), myDockCreator(creator), myDockType(dockType)
{
}

DOCK_Dock::~DOCK_Dock() = default;

void
DOCK_Dock::buildWindowMenu(SI_MenuStrip *, bool, bool, DOCK_Child *)
{
}
