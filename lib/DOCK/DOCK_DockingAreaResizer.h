#ifndef DOCK_DockingAreaResizer_h
#define DOCK_DockingAreaResizer_h

#include "UI_Container.h"

#include <cstdint>

class LO_PickBase;
class UI_Value;

// The bar on the inner edge of a docking area: dragging it makes the area
// larger or smaller (never thinner than the bar), and the shutter button in
// its middle collapses the area to the bar and opens it again.
class DOCK_DockingAreaResizer : public UI_Container
{
public:
    // The bar's thickness across its side.
    static constexpr int THICKNESS = 9;

    DOCK_DockingAreaResizer(int side, UI_Value *openValue);
    ~DOCK_DockingAreaResizer() override;

    bool isLeftOrRight() const { return mySide == 4 || mySide == 8; }
    int getSide() const { return mySide; }

    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    void enter(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void beginDraw(RE_Render &r, const RE_Rect &area) override;
    void endDraw(RE_Render &r) override;
    void draw(RE_Render &r) override;
    void redraw(bool withSubWindows, bool fromParent) override;

    // The steps of a drag, at pointer positions along the bar's axis (x for
    // left and right areas, y for top and bottom ones), in the area's
    // parent's coordinates or any other that moves with the pointer.
    void beginResize(int pos);
    void dragResize(int pos);
    // Ends the drag: the area takes its new size.
    void finishResize(int pos);
    int getDelta() const { return myDelta; }

private:
    int along(const RE_Event &event) const;
    // The drag distance, limited so that the area stays as thick as the bar.
    int limitDelta(int delta) const;
    void drawOutline(RE_Render &r, int delta);

    LO_PickBase *myDragLook = nullptr;
    int mySide;
    int myPressPos = 0;
    int myDelta = 0;
    int myShownDelta = 0;
    uint8_t myDragState = 0;    // low bits: 0 idle, 1 draw, 2 erase; 0x10 shown
    bool myScreenPass = false;
};

#endif
