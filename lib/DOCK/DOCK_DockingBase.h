#ifndef DOCK_DockingBase_h
#define DOCK_DockingBase_h

#include "UI_Proxy.h"

class DOCK_Child;
class UI_WindowActionPlacement;

// A docking container on one side of a dock (an area of tool views or a
// strip of bars): the views that dock on a side sit in one of these. Its
// layer orders the containers of a side from the dock's edge inwards.
class DOCK_DockingBase : public UI_Proxy
{
public:
    DOCK_DockingBase(int side, int layer, UI_Feel *contents, UI_Layout *layout, LO_Look *look);
    ~DOCK_DockingBase() override;

    int getSide() const { return mySide; }
    int getLayer() const { return myLayer; }
    void setLayer(int layer) { myLayer = layer; }
    bool isLeftOrRight() const { return mySide == 4 || mySide == 8; }

    bool removeChild(UI_Feel *feel) override;
    // A view of the dock around this container that may sit here: the
    // outline shows it as it will look on this side, and the drop asks the
    // dock to move it here. Anything else goes to the parent.
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;

    // Takes a view in; with a request, its size and place along the side
    // follow the request, otherwise the top window is laid out anew.
    virtual void insertView(DOCK_Child *view, const UI_WindowActionPlacement *request);
    // Applies a request's size and place along the side to a held view.
    virtual void moveView(DOCK_Child *view, const UI_WindowActionPlacement &request);
    // Whether the view may sit here when it asks for that side; the base
    // takes none.
    virtual bool acceptsView(const DOCK_Child *view, int side) const;
    // The dock deletes an empty docking container.
    virtual bool removeWhenEmpty() const { return true; }

protected:
    // Whether the side asked for is this one (or any side) and the view
    // may dock on it.
    bool sideFits(const DOCK_Child *view, int side) const;

private:
    // The dragged view when the dock around this container owns it and it
    // may sit here; null otherwise.
    DOCK_Child *acceptedView(const MSG_Address &data) const;

private:
    int mySide;
    int myLayer;
};

#endif
