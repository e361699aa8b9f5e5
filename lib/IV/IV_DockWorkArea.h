#ifndef IV_DockWorkArea_h
#define IV_DockWorkArea_h

#include "SI_ScrollInfinite.h"

class IV_AbsContextMenu;
class IV_DockScrollArea;
class IV_State;

// The work area of a viewer dock: the standard unbounded scroll area round
// one viewer canvas, with jog sliders for both scroll values and the zoom
// control as its scale value. It listens to the viewer state while it
// holds it.
class IV_DockWorkArea : public SI_ScrollInfinite
{
public:
    IV_DockWorkArea();
    ~IV_DockWorkArea() override;

    // Leaves the old state, hands the new one to the canvas and listens to
    // it.
    void setState(IV_State *state);
    IV_State *getState() const { return myState; }
    void setContextMenu(IV_AbsContextMenu *menu);
    IV_DockScrollArea *getCanvas() const { return myCanvas; }
    // The work area of a viewer.
    virtual bool isViewerWorkArea() const { return true; }

private:
    IV_DockScrollArea *myCanvas;
    IV_State *myState = nullptr;
};

#endif
