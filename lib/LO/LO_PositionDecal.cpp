/*
 * Draws a cross twice, a dark copy first and the foreground copy one pixel up and left, so that
 * the mark looks raised.
 */
#include "LO_PositionDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_PositionDecal::LO_PositionDecal(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_PositionDecal::~LO_PositionDecal() = default;

void
LO_PositionDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, 8, 8, width, height);
}

void
LO_PositionDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h, 1))
        return;
    if (w > 0 && h > 0)
    {
        // For an 8 by 8 interior at 0 the dark strokes lie on 4 and the foreground strokes on 3.
        int cx = x + w / 2, cy = y + h / 2;
        setInnerDarkColor(r);
        r->drawLineI(x + 1, cy, x + w, cy);
        r->drawLineI(cx, y + 1, cx, y + h);
        setForegroundColor(r);
        r->drawLineI(x, cy - 1, x + w - 1, cy - 1);
        r->drawLineI(cx - 1, y, cx - 1, y + h - 1);
    }
    drawBevel(r, x0, y0, width, height);
}
