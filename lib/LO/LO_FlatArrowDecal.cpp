/*
 * Draws a solid arrow as a stack of shrinking lines, one pixel inside the bevel's interior.
 */
#include "LO_FlatArrowDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

#include <algorithm>

LO_FlatArrowDecal::LO_FlatArrowDecal(int direction, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myDirection(direction)
{
}

LO_FlatArrowDecal::~LO_FlatArrowDecal() = default;

void
LO_FlatArrowDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, 11, 11, width, height);
}

void
LO_FlatArrowDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h, 1))
        return;
    // The shorter side sets the base line, so the arrow keeps its shape in a long interior: 9 by
    // 20 gives lines of 9, 7, 5, 3 and 1 pixels.
    int s = std::min(w, h);
    if (s > 0)
    {
        setForegroundColor(r);
        LOdrawArrowBody(r, myDirection, x, y, w, h, s);
    }
    drawBevel(r, x0, y0, width, height);
}
