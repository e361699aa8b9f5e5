/*
 * Adds an edge code to a positioned docking request and keeps it through copying and class naming.
 */
#include "DOCK_InternalActionXYEdge.h"

DOCK_InternalActionXYEdge::DOCK_InternalActionXYEdge(int subType)
    : DOCK_InternalActionXY(subType)
{
}

DOCK_InternalActionXYEdge::DOCK_InternalActionXYEdge(const MSG_Address &sender, int subType,
                                                     uint16_t state, int x, int y, int edge)
    : DOCK_InternalActionXY(sender, subType, state, x, y), myEdge(edge)
{
}

DOCK_InternalActionXYEdge::DOCK_InternalActionXYEdge(const DOCK_InternalActionXYEdge &other) =
    default;

DOCK_InternalActionXYEdge::~DOCK_InternalActionXYEdge() = default;

DOCK_InternalAction *
DOCK_InternalActionXYEdge::clone() const
{
    // This override is needed although the base class has one: the inherited clone would build a
    // plain DOCK_InternalActionXY and drop the edge.
    return new DOCK_InternalActionXYEdge(*this);
}

const char *
DOCK_InternalActionXYEdge::getClassName() const
{
    return "DOCK_InternalActionXYEdge";
}
