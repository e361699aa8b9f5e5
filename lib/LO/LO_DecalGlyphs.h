#ifndef LO_DecalGlyphs_h
#define LO_DecalGlyphs_h

#include "LO_Look.h"
#include "RE_Render.h"

// What the decals share: their natural size, a glyph of that size inside
// the bevel borders, and the filled arrow body.
inline void
LOdecalSize(const LO_Look &look, int glyphWidth, int glyphHeight, int &width, int &height)
{
    int left, bottom, right, top;
    look.getBorders(left, bottom, right, top);
    width = glyphWidth + left + right;
    height = glyphHeight + top + bottom;
}

// The quarter of a side rounded up to even that arrows keep between their
// base and the edge.
inline int
LOarrowInset(int side)
{
    return (side + (side & 1)) / 4;
}

// The frame every decal draws its glyph in: nothing (false) for a negative
// size; otherwise the background filled and the interior inside the bevel,
// shrunk by the inset on every side (its size may then be below 0).
inline bool
LObeginDecal(LO_Look &look, RE_Render *r, int x, int y, int width, int height, int &ix, int &iy,
             int &iw, int &ih, int inset = 0)
{
    if (width < 0 || height < 0)
        return false;
    look.fillBackground(r, x, y, width, height);
    look.getInterior(x, y, width, height, ix, iy, iw, ih);
    ix += inset;
    iy += inset;
    iw -= 2 * inset;
    ih -= 2 * inset;
    return true;
}

// A filled triangle in the current colour pointing up (0), down (1), left
// (2) or right (3) inside (x, y, w, h): a base line of side pixels and
// lines two shorter, one pixel further toward the tip, while any length is
// left.
inline void
LOdrawArrowBody(RE_Render *r, int direction, int x, int y, int w, int h, int side)
{
    int q = LOarrowInset(side);
    for (int k = 0, length = side; length > 0; ++k, length -= 2)
    {
        switch (direction)
        {
        case 0:
            r->drawLineI(x + k, y + h - q - k, x + k + length - 1, y + h - q - k);
            break;
        case 1:
            r->drawLineI(x + k, y + q + k, x + k + length - 1, y + q + k);
            break;
        case 2:
            r->drawLineI(x + w - q - k, y + k, x + w - q - k, y + k + length - 1);
            break;
        default:
            r->drawLineI(x + q + k, y + k, x + q + k, y + k + length - 1);
            break;
        }
    }
}

#endif
