#ifndef WS_Navigator_h
#define WS_Navigator_h

#include "UI_Container.h"
#include "WS_NavigatorGeometry.h"

#include <vector>

class SI_Notify;
class UI_Event;
class UI_Value;
class WS_State;
template <class Owner>
class MSG_Handlers;

// A small overview of one worksheet view: every underlay (in its palette
// colour) and tile (in its body colour) of the view state's locations as a
// filled rectangle, the overall rectangle projected onto the navigator so
// that they and the visible part of the canvas fit, with the visible part
// outlined. A press outside the outline centres the view there; a drag
// moves the view by the dragged share of the overview. A change of the
// state, of either location set or of the view values redraws it.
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

    // "state_changed" from the state or a location set redraws it.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    // The view and overall rectangles, in canvas coordinates.
    void computeExtents(WS_NavigatorGeometry::Box &view, WS_NavigatorGeometry::Box &overall);
    // Tracks a point (navigator coordinates) of a navigator w x h: the
    // state's offset values are set when they move, always on release.
    void track(int kind, int ex, int ey, int w, int h);

    // How often a change asked for a redraw.
    int getRedrawRequests() const { return myRedrawRequests; }

private:
    void onStateChanged(const SI_Notify &note);
    void viewChanged(UI_Event *event);
    static const MSG_Handlers<WS_Navigator> theHandlers;

    WS_State *myState;
    // The view values it follows (the state's when it has them).
    std::vector<UI_Value *> myViewValues;
    int myRedrawRequests = 0;
    int myPressX = 0, myPressY = 0;
    float myStartX = 0, myStartY = 0;
};

#endif
