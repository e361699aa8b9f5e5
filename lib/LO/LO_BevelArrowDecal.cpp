/*
 * Draws a triangular arrow as a base line, a lit edge and a filled body, then the bevel around the
 * whole rectangle. All three parts are placed from the same interior, size and inset, so a change
 * to one of these numbers has to suit the body drawn by the shared glyph helper too.
 */
#include "LO_BevelArrowDecal.h"

#include "LO_DecalGlyphs.h"
#include "RE_Render.h"

#include <algorithm>

LO_BevelArrowDecal::LO_BevelArrowDecal(int direction, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myDirection(direction)
{
}

LO_BevelArrowDecal::~LO_BevelArrowDecal() = default;

void
LO_BevelArrowDecal::getNaturalSize(int &width, int &height)
{
    LOdecalSize(*this, 9, 9, width, height);
}

void
LO_BevelArrowDecal::draw(RE_Render *r, int x0, int y0, int width, int height, void *)
{
    int x, y, w, h;
    // A false result ends the draw here, so the bevel is left out as well.
    if (!LObeginDecal(*this, r, x0, y0, width, height, x, y, w, h))
        return;
    x += 2;
    y += 2;
    w -= 3;
    h -= 3;
    // The shorter side sets the size; below one pixel only the bevel is drawn.
    int s = std::min(w, h);
    if (s >= 1)
    {
        int q = LOarrowInset(s);
        // The base line one pixel outside the base.
        if (myDirection == 0)
            setInnerLightColor(r);
        else
            setInnerDarkColor(r);
        switch (myDirection)
        {
        case 0: r->drawLineI(x - 1, y + h - q + 1, x + s, y + h - q + 1); break;
        case 1: r->drawLineI(x - 1, y + q + 1, x + s, y + q + 1); break;
        case 2: r->drawLineI(x + w - q + 1, y - 1, x + w - q + 1, y + s); break;
        // Every direction other than 0, 1 and 2 lands here and is drawn as right.
        default: r->drawLineI(x + q - 1, y - 1, x + q - 1, y + s); break;
        }
        // The lit edge from the base's first end toward the tip.
        setLightColor(r);
        // Each step moves one pixel along the base and one toward the tip, so half the base,
        // rounded up, reaches the middle: 4 steps for s = 7.
        int steps = (s + 1) / 2;
        for (int k = 0; k < steps; ++k)
        {
            switch (myDirection)
            {
            case 0:
                r->drawLineI(x - 1 + k, y + h - q - k, x + 1 + k, y + h - q - k);
                break;
            case 1:
                r->drawLineI(x - 1 + k, y + q + k, x + 1 + k, y + q + k);
                break;
            case 2:
                r->drawLineI(x + w - q - k, y - 1 + k, x + w - q - k, y + 1 + k);
                break;
            default:
                r->drawLineI(x + q + k, y - 1 + k, x + q + k, y + 1 + k);
                break;
            }
        }
        setForegroundColor(r);
        LOdrawArrowBody(r, myDirection, x, y, w, h, s);
    }
    drawBevel(r, x0, y0, width, height);
}
