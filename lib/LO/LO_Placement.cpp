/*
 * Splits an interior into a box and the remaining area, by pure arithmetic on integers without
 * clamping. For an unknown code, box and rest keep their old values.
 */
#include "LO_Placement.h"

bool
LO_Placement::place(int code, const RE_Rect &interior, int width, int height, int belowTop,
                    RE_Rect &box, RE_Rect &rest)
{
    if (!isValid(code))
        return false;
    const int ix = interior.x, iy = interior.y, iw = interior.width, ih = interior.height;
    box = RE_Rect{ix, iy, width, height};
    rest = interior;
    switch (code)
    {
    case 0:
        // An interior 24 high and a box 11 high give 12 - 5 = 7, where halving the difference
        // would give 6.
        box.y = iy + ih / 2 - height / 2;
        rest.x = ix + width;
        rest.width = iw - width;
        break;
    case 2:
        box.x = ix + iw - width;
        box.y = iy + ih / 2 - height / 2;
        rest.width = iw - width;
        break;
    case 3:
    case 4:
    case 5:
        if (code == 4)
            box.x = ix + iw / 2 - width / 2;
        else if (code == 5)
            box.x = ix + iw - width;
        box.y = belowTop;
        rest.height = ih - height;
        break;
    // Codes 6, 7 and 8 arrive here; only 6 keeps the left edge set above.
    default:
        if (code != 6)
            box.x = ix + iw / 2 - width / 2;
        rest.y = iy + height;
        rest.height = ih - height;
        break;
    }
    return true;
}
