/*
 * Carries a pointer position and a state word with a docking request and lets it be copied through
 * a base pointer.
 */
#include "DOCK_InternalActionXY.h"

DOCK_InternalActionXY::DOCK_InternalActionXY(int subType) : DOCK_InternalAction(subType)
{
}

DOCK_InternalActionXY::DOCK_InternalActionXY(const MSG_Address &sender, int subType,
                                             uint16_t state, int x, int y)
    : DOCK_InternalAction(sender, subType), myX(x), myY(y), myState(state)
{
}

DOCK_InternalActionXY::DOCK_InternalActionXY(const DOCK_InternalActionXY &other) = default;

DOCK_InternalActionXY::~DOCK_InternalActionXY() = default;

DOCK_InternalAction *
DOCK_InternalActionXY::clone() const
{
    // Copying by the real type keeps the position and state, which a copy of the base part would
    // lose.
    return new DOCK_InternalActionXY(*this);
}

const char *
DOCK_InternalActionXY::getClassName() const
{
    return "DOCK_InternalActionXY";
}
