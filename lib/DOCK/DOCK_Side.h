#ifndef DOCK_Side_h
#define DOCK_Side_h

// The sides of a dock that views, creators and window placements name: sets
// of the dock's edges, the corners being two edges at once; NONE is a view
// that floats (in the work area or in a window of its own).
enum DOCK_Side
{
    DOCK_SIDE_TOP = 1,
    DOCK_SIDE_BOTTOM = 2,
    DOCK_SIDE_LEFT = 4,
    DOCK_SIDE_RIGHT = 8,
    DOCK_SIDE_TOPLEFT = DOCK_SIDE_TOP | DOCK_SIDE_LEFT,
    DOCK_SIDE_BOTTOMLEFT = DOCK_SIDE_BOTTOM | DOCK_SIDE_LEFT,
    DOCK_SIDE_TOPRIGHT = DOCK_SIDE_TOP | DOCK_SIDE_RIGHT,
    DOCK_SIDE_BOTTOMRIGHT = DOCK_SIDE_BOTTOM | DOCK_SIDE_RIGHT,
    DOCK_SIDE_NONE = 16
};

inline bool
DOCKisCornerSide(int side)
{
    return side == DOCK_SIDE_TOPLEFT || side == DOCK_SIDE_BOTTOMLEFT
           || side == DOCK_SIDE_TOPRIGHT || side == DOCK_SIDE_BOTTOMRIGHT;
}

#endif
