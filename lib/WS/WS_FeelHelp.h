#ifndef WS_FeelHelp_h
#define WS_FeelHelp_h

#include "WS_TileGeometry.h"

class RE_Event;
class UI_Feel;

// What the worksheet's small feels (stubs, wires, markers, links) share:
// mapping canvas points into the coordinates they are drawn in, taking a
// new rectangle, the drag threshold, the pointer grab and a cursor of
// their own.
class WS_FeelHelp
{
public:
    typedef WS_TileGeometry::Pixel Pixel;
    typedef WS_TileGeometry::Rect Rect;

    // A canvas point through the placement of the feel's parent.
    static Pixel toPlaced(const UI_Feel &feel, const Pixel &p);
    // Sets the rectangle when it differs and redraws an open feel; true
    // when it changed.
    static bool setRect(UI_Feel &feel, const Rect &r);
    // Whether the pointer has moved more than "Mouse Sensitivity" pixels
    // from the press point in x or y.
    static bool beyondSensitivity(int pressX, int pressY, const RE_Event &event);
    // Grabs the pointer unless a descendant holds it; releases a grab the
    // feel took.
    static void grab(UI_Feel &feel, bool &grabbed);
    static void release(UI_Feel &feel, bool &grabbed);
    // Shows the cursor (-1 for the default) in place of the feel's current
    // one.
    static void showCursor(UI_Feel &feel, int &current, int cursor);
};

#endif
