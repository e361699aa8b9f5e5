/*
 * Holds the drawn flag shared by the rubber-band looks.
 */
#include "LO_PickBase.h"

LO_PickBase::LO_PickBase(LO_Attributes *attributes, unsigned kind) : LO_Look(attributes, kind) {}

LO_PickBase::~LO_PickBase() = default;

void
LO_PickBase::resetPick()
{
    myDrawn = false;
}
