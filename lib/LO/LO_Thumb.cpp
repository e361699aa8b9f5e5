/*
 * Takes the base look's natural size and adds one pixel of width.
 */
#include "LO_Thumb.h"

LO_Thumb::LO_Thumb(LO_Attributes *attributes, unsigned kind) : LO_Look(attributes, kind) {}

LO_Thumb::~LO_Thumb() = default;

void
LO_Thumb::getNaturalSize(int &width, int &height)
{
    LO_Look::getNaturalSize(width, height);
    width += 1;
}
