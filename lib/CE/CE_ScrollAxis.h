#ifndef CE_ScrollAxis_h
#define CE_ScrollAxis_h

#include "UI_Feel.h"

class CE_ScrollLook;
class CE_Viewport;

// The value axis (vertical) or time axis of a curve work area. Dragging it
// with the left or middle button pans the viewport along the axis; with
// Ctrl held at the press it zooms about the pressed point: every 100
// pixels down (value axis) or left (time axis) adds 1 to the factor by
// which the range grows, up or right shrinks it by the same factor.
class CE_ScrollAxis : public UI_Feel
{
public:
    CE_ScrollAxis(bool vertical, CE_Viewport *viewport);
    ~CE_ScrollAxis() override;

    // The look's size, whatever the axis was last given.
    void getNaturalSize(int &width, int &height) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void middlePress(RE_Event &event) override;
    void middleDrag(RE_Event &event) override;
    void middleRelease(RE_Event &event) override;

    bool isVertical() const { return myVertical; }
    CE_ScrollLook *getScrollLook() const { return myLook; }

private:
    void press(RE_Event &event);
    void drag(RE_Event &event);
    void release(RE_Event &event);
    void redrawWorkArea();

    bool myVertical;
    CE_Viewport *myViewport;
    CE_ScrollLook *myLook;
    int myLastX = 0;
    int myLastY = 0;
    int myPressX = 0;
    int myPressY = 0;
    bool myZoom = false;
    // The curve coordinate under the press and the axis's range then.
    float myAnchor = 0.0f;
    float myRangeA = 0.0f;
    float myRangeB = 0.0f;
};

#endif
