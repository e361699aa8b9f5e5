#ifndef LO_Placement_h
#define LO_Placement_h

#include "RE_Rect.h"

// The placement codes of the looks made of two parts (a text and an inner
// look, an icon and a label): where one part's box sits in the interior
// and what is left to the other part.
//
//   0    at the left edge, centred vertically; the rest to its right
//   2    at the right edge, centred vertically; the rest to its left
//   3-5  below the other part (its top given), left, centred, right; the
//        rest shorter by the box's height, from the top
//   6    at the top-left corner; the rest below it
//   7, 8 at the top, centred; the rest below it
//
// Centring halves truncate toward zero, each taken apart (iw/2 - w/2).
// 1 and codes outside 0 to 8 are not placements.
class LO_Placement
{
public:
    static bool isValid(int code) { return code >= 0 && code <= 8 && code != 1; }
    // 0 and 2: the parts side by side; the others stack them.
    static bool isBeside(int code) { return code == 0 || code == 2; }

    // The box of width x height and the rest of the interior; belowTop is
    // the box's top for codes 3 to 5. False for a code that is no
    // placement.
    static bool place(int code, const RE_Rect &interior, int width, int height, int belowTop,
                      RE_Rect &box, RE_Rect &rest);
};

#endif
