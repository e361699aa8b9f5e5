/*
 * Draws two crossing diagonals inside the bevel, with the natural size left to the base look.
 */
#include "LO_DeleteDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_DeleteDecal::LO_DeleteDecal(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_DeleteDecal::~LO_DeleteDecal() = default;

void
LO_DeleteDecal::getNaturalSize(int &width, int &height)
{
    LO_Look::getNaturalSize(width, height);
}

void
LO_DeleteDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h))
        return;
    // Pushed after the early return, so each push meets its pop, and popped before the bevel,
    // which keeps the former line width.
    r->pushLineWidth(2);
    setForegroundColor(r);
    x += 2;
    w -= 4;
    y += 1;
    h -= 2;
    if (w > 0 && h > 0)
    {
        r->drawLineI(x, y, x + w, y + h);
        r->drawLineI(x, y + h, x + w, y);
    }
    r->popLineWidth();
    drawBevel(r, x0, y0, width, height);
}
