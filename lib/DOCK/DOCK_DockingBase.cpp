#include "DOCK_DockingBase.h"

DOCK_DockingBase::DOCK_DockingBase(int side, int layer, UI_Feel *contents, UI_Layout *layout,
                                   LO_Look *look)
    : UI_Proxy(contents, layout, look, 0, 0), mySide(side), myLayer(layer)
{
}

DOCK_DockingBase::~DOCK_DockingBase() = default;
