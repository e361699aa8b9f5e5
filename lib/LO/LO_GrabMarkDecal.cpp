/*
 * Draws grip lines as pairs of a dark and a light line side by side, centred across the shorter
 * side of the interior.
 */
#include "LO_GrabMarkDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

LO_GrabMarkDecal::LO_GrabMarkDecal(LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind)
{
}

LO_GrabMarkDecal::~LO_GrabMarkDecal() = default;

void
LO_GrabMarkDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, 8, 8, width, height);
}

void
LO_GrabMarkDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h))
        return;
    // A square interior takes the other branch and gets horizontal lines.
    if (w < h)
    {
        // Without a frame above and below, the lines keep off the ends.
        if (h > 4 && h == height)
        {
            y += 2;
            h -= 4;
        }
        // The six lines run from cx - 3 to cx + 2. An interior 8 wide has cx at x + 4, so they
        // fill x + 1 to x + 6 with one pixel free on either side.
        int cx = x + w / 2;
        setInnerDarkColor(r);
        for (int dx : { -3, -1, 1 })
            r->drawLineI(cx + dx, y, cx + dx, y + h);
        setLightColor(r);
        for (int dx : { -2, 0, 2 })
            r->drawLineI(cx + dx, y, cx + dx, y + h);
    }
    else
    {
        // An interior as wide as the whole look has no frame at its left and right ends.
        if (w > 4 && w == width)
        {
            x += 2;
            w -= 4;
        }
        int cy = y + h / 2;
        setInnerDarkColor(r);
        for (int dy : { -3, -1, 1 })
            r->drawLineI(x, cy + dy, x + w, cy + dy);
        setLightColor(r);
        for (int dy : { -2, 0, 2 })
            r->drawLineI(x, cy + dy, x + w, cy + dy);
    }
    drawBevel(r, x0, y0, width, height);
}
