/*
 * Draws the split mark as a shadow-coloured diagonal with a square near each end, then a dark
 * diagonal over it and the bevel last.
 */
#include "LO_SplitDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_SplitDecal::LO_SplitDecal(LO_Attributes *attributes, unsigned kind) : LO_Look(attributes, kind)
{
}

LO_SplitDecal::~LO_SplitDecal() = default;

void
LO_SplitDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, 10, 10, width, height);
}

void
LO_SplitDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h))
        return;
    setInnerShadowColor(r);
    r->drawRectI(x + 1, y + 1, 2, 2);
    r->drawRectI(x + w - 4, y + h - 4, 2, 2);
    r->drawLineI(x + 1, y + h - 1, x + w - 1, y + 1);
    setInnerDarkColor(r);
    // The shadow line moved by -1 in both x and y, giving the mark a raised edge.
    r->drawLineI(x, y + h - 2, x + w - 2, y);
    drawBevel(r, x0, y0, width, height);
}
