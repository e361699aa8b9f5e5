#ifndef DOCK_Side_h
#define DOCK_Side_h

#include "UI_WindowAction.h"

// The sides of a dock that views, creators and window placements name: the
// window requests' sides (sets of the dock's edges, a corner being two
// edges at once); NONE is a view that floats (in the work area or in a
// window of its own).
enum DOCK_Side
{
    DOCK_SIDE_TOP = UI_WindowAction::TOP,
    DOCK_SIDE_BOTTOM = UI_WindowAction::BOTTOM,
    DOCK_SIDE_LEFT = UI_WindowAction::LEFT,
    DOCK_SIDE_RIGHT = UI_WindowAction::RIGHT,
    DOCK_SIDE_TOPLEFT = UI_WindowAction::TOPLEFT,
    DOCK_SIDE_BOTTOMLEFT = UI_WindowAction::BOTTOMLEFT,
    DOCK_SIDE_TOPRIGHT = UI_WindowAction::TOPRIGHT,
    DOCK_SIDE_BOTTOMRIGHT = UI_WindowAction::BOTTOMRIGHT,
    DOCK_SIDE_NONE = UI_WindowAction::AS_IS
};

#endif
