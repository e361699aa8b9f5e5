/*
 * Pans or zooms one axis of a viewport while the pointer is dragged. Both buttons run the same
 * press, drag and release; press picks the mode from Ctrl and takes the grab, and the other two do
 * nothing without it. A pan works in steps from the last event, while a zoom is computed anew from
 * the range saved at the press. A drag step ends by redrawing the work area, whose canvas shows
 * the same range.
 */
#include "CE_ScrollAxis.h"

#include "CE_CurvesFeel.h"
#include "CE_ScrollLook.h"
#include "CE_Viewport.h"
#include "CE_WorkArea.h"
#include "RE_Event.h"

#include <cstdlib>

CE_ScrollAxis::CE_ScrollAxis(bool vertical, CE_Viewport *viewport)
    : UI_Feel(nullptr, 1, 1),
      myVertical(vertical),
      myViewport(viewport),
      myLook(new CE_ScrollLook(vertical, viewport))
{
    setLook(myLook);
}

CE_ScrollAxis::~CE_ScrollAxis() = default;

void
CE_ScrollAxis::getNaturalSize(int &width, int &height)
{
    myLook->getNaturalSize(width, height);
}

void CE_ScrollAxis::leftPress(RE_Event &event) { press(event); }
void CE_ScrollAxis::leftDrag(RE_Event &event) { drag(event); }
void CE_ScrollAxis::leftRelease(RE_Event &event) { release(event); }
void CE_ScrollAxis::middlePress(RE_Event &event) { press(event); }
void CE_ScrollAxis::middleDrag(RE_Event &event) { drag(event); }
void CE_ScrollAxis::middleRelease(RE_Event &event) { release(event); }

void
CE_ScrollAxis::redrawWorkArea()
{
    // The canvas beside the axis draws into a window of its own: it is
    // redrawn in the new window of curve space as well.
    if (auto *area = dynamic_cast<CE_WorkArea *>(getParent()))
        if (CE_CurvesFeel *canvas = area->getCanvas())
            canvas->refresh(UI_REFRESH_POSTED);
    if (UI_Feel *parent = getParent())
        parent->refresh(UI_REFRESH_POSTED);
    else
        refresh(UI_REFRESH_POSTED);
}

void
CE_ScrollAxis::press(RE_Event &event)
{
    // Without a viewport no grab is taken here, so a drag that follows has nothing to act on.
    if (!myViewport)
        return;
    myLastX = myPressX = event.getX();
    myLastY = myPressY = event.getY();
    myZoom = event.isCtrlDown();
    if (myZoom)
    {
        float t, v;
        myViewport->fromPixel(event.getX(), event.getY(), t, v);
        if (myVertical)
        {
            myAnchor = v;
            myViewport->getValueRange(myRangeA, myRangeB);
        }
        else
        {
            myAnchor = t;
            myViewport->getTimeRange(myRangeA, myRangeB);
        }
    }
    setGrab(true);
}

void
CE_ScrollAxis::drag(RE_Event &event)
{
    if (getGrabFeel() != this || !myViewport)
        return;
    const int x = event.getX(), y = event.getY();
    if (!myZoom)
    {
        float dt, dv;
        // The range moves against the pointer, so the curve point under it stays there: a dt of 5
        // turns 0 to 100 into -5 to 95.
        myViewport->deltaFromPixels(float(x - myLastX), float(y - myLastY), dt, dv);
        if (myVertical)
        {
            float top, bottom;
            myViewport->getValueRange(top, bottom);
            myViewport->setValueRange(top - dv, bottom - dv);
        }
        else
        {
            float start, end;
            myViewport->getTimeRange(start, end);
            myViewport->setTimeRange(start - dt, end - dt);
        }
        myLastX = x;
        myLastY = y;
    }
    else
    {
        // Down or left widens the range, up or right narrows it.
        const int moved = myVertical ? y - myPressY : myPressX - x;
        const float d = float(std::abs(moved));
        // Equal moves either way are inverse factors: 50 pixels down give 1.5, 50 up give 1 / 1.5.
        float f = 1.0f;
        if (moved > 0)
            f = 1.0f + d / 100.0f;
        else if (moved < 0)
            f = 1.0f / (1.0f + d / 100.0f);
        // The anchor stays put while both ends scale about it: anchor 10, range 0 to 20 and f 1.5
        // give -5 to 25.
        const float a = myAnchor + f * (myRangeA - myAnchor);
        const float b = myAnchor + f * (myRangeB - myAnchor);
        if (myVertical)
            myViewport->setValueRange(a, b);
        else
            myViewport->setTimeRange(a, b);
    }
    redrawWorkArea();
}

void
CE_ScrollAxis::release(RE_Event &)
{
    if (getGrabFeel() != this)
        return;
    setGrab(false);
    redrawWorkArea();
}
