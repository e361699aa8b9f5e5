#ifndef LO_ArrowBody_h
#define LO_ArrowBody_h

#include "RE_Render.h"

// The quarter of a side rounded up to even that arrows keep between their
// base and the edge.
inline int
LOarrowInset(int side)
{
    return (side + (side & 1)) / 4;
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
