/*
 * Draws two triangles, each from three lines, in the middle of a slider button and then the bevel.
 * An interior too small for them gets the bevel alone.
 */
#include "LO_SliderButtonDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_SliderButtonDecal::LO_SliderButtonDecal(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_SliderButtonDecal::~LO_SliderButtonDecal() = default;

void
LO_SliderButtonDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, 7, 10, width, height);
}

void
LO_SliderButtonDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h))
        return;
    if (h > 9 && w > 6)
    {
        setForegroundColor(r);
        // For x = y = 0, w = 7 and h = 10 both gx and gy are 1: one triangle takes rows 1 to 3,
        // the other rows 6 to 8, with two rows free between them.
        int gx = x - 2 + (w - 1) / 2, gy = y - 3 + (h - 1) / 2;
        r->drawLineI(gx + 2, gy, gx + 3, gy);
        r->drawLineI(gx + 1, gy + 1, gx + 4, gy + 1);
        r->drawLineI(gx, gy + 2, gx + 5, gy + 2);
        r->drawLineI(gx, gy + 5, gx + 5, gy + 5);
        r->drawLineI(gx + 1, gy + 6, gx + 4, gy + 6);
        r->drawLineI(gx + 2, gy + 7, gx + 3, gy + 7);
    }
    drawBevel(r, x0, y0, width, height);
}
