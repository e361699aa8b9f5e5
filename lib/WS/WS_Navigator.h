#ifndef WS_Navigator_h
#define WS_Navigator_h

#include "UI_Container.h"
#include "WS_NavigatorGeometry.h"

class WS_State;

// A small overview of one worksheet view: every underlay and tile of the
// view state's locations as a filled rectangle, scaled so that they and
// the visible part of the canvas fit, with the visible part outlined. A
// press outside the outline centres the view there; a drag moves the view
// by the dragged share of the overview.
class WS_Navigator : public UI_Container
{
public:
    enum Tracking
    {
        RELEASE = 1,
        DRAG = 2,
        PRESS = 3
    };

    // Becomes the state's navigator and listens to it and its locations.
    explicit WS_Navigator(WS_State *state);
    ~WS_Navigator() override;

    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    // The view and overall rectangles, in canvas coordinates.
    void computeExtents(WS_NavigatorGeometry::Box &view, WS_NavigatorGeometry::Box &overall);
    // Tracks a point (navigator coordinates) of a navigator w x h: the
    // state's offset values are set when they move, always on release.
    void track(int kind, int ex, int ey, int w, int h);

private:
    WS_State *myState;
    int myPressX = 0, myPressY = 0;
    float myStartX = 0, myStartY = 0;
};

#endif
