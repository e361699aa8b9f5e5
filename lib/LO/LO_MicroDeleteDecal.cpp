/*
 * Draws two crossing diagonals through the decal helpers, which supply the interior and can end
 * the draw early.
 */
#include "LO_MicroDeleteDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_MicroDeleteDecal::LO_MicroDeleteDecal(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_MicroDeleteDecal::~LO_MicroDeleteDecal() = default;

void
LO_MicroDeleteDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, 6, 6, width, height);
}

void
LO_MicroDeleteDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h))
        return;
    // An interior without area gets no cross, but the bevel below is still drawn.
    if (w > 0 && h > 0)
    {
        setForegroundColor(r);
        r->drawLineI(x, y, x + w, y + h);
        r->drawLineI(x, y + h, x + w, y);
    }
    drawBevel(r, x0, y0, width, height);
}
