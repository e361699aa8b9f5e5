/*
 * Draws a scroll bar handle in layers: shadow lines across both ends, the background between them,
 * the grip if there is room, and the bevel last. The vertical and horizontal cases are the same
 * drawing with the axes exchanged.
 */
#include "LO_ScrollBarThumb.h"

#include "RE_Render.h"

LO_ScrollBarThumb::LO_ScrollBarThumb(bool vertical, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myVertical(vertical)
{
}

LO_ScrollBarThumb::~LO_ScrollBarThumb() = default;

void
LO_ScrollBarThumb::getNaturalSize(int &width, int &height)
{
    LO_Look::getNaturalSize(width, height);
    width += myVertical ? 11 : 12;
    height += myVertical ? 12 : 11;
}

void
LO_ScrollBarThumb::draw(RE_Render *r, int x0, int y0, int width0, int height0, void *)
{
    int x = x0, y = y0, width = width0, height = height0;
    setInnerShadowColor(r);
    if (myVertical)
    {
        r->drawLineI(x, y, x + width, y);
        r->drawLineI(x, y + height - 1, x + width, y + height - 1);
        // Leaves out the two end lines, so the background fill does not cover them.
        y += 1;
        height -= 2;
    }
    else
    {
        r->drawLineI(x, y, x, y + height);
        r->drawLineI(x + width - 1, y, x + width - 1, y + height);
        x += 1;
        width -= 2;
    }
    fillBackground(r, x, y, width, height);
    int ix, iy, w, h;
    getInterior(x, y, width, height, ix, iy, w, h);
    if (myVertical && w > 6 && h > 9)
    {
        int gx = ix + w / 2 - 3, gy = iy + h / 2 - 4;
        setLightColor(r);
        for (int k = 0; k < 3; ++k)
            r->drawLineI(gx, gy + 3 * k, gx + 7, gy + 3 * k);
        setInnerDarkColor(r);
        for (int k = 0; k < 3; ++k)
            r->drawLineI(gx, gy + 3 * k + 1, gx + 7, gy + 3 * k + 1);
    }
    else if (!myVertical && h > 6 && w > 9)
    {
        int gy = iy + h / 2 - 3, gx = ix + w / 2 - 4;
        setLightColor(r);
        for (int k = 0; k < 3; ++k)
            r->drawLineI(gx + 3 * k, gy, gx + 3 * k, gy + 7);
        setInnerDarkColor(r);
        for (int k = 0; k < 3; ++k)
            r->drawLineI(gx + 3 * k + 1, gy, gx + 3 * k + 1, gy + 7);
    }
    // Takes the original rectangle, as the working copy was shortened above.
    drawBevel(r, x0, y0, width0, height0);
}
