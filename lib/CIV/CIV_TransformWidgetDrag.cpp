/*
 * Turns pointer events on the handles into new transform values. A press records the starting
 * pointer and values, a drag works out new values from them and commits at that step only while
 * isDragging(), and a release commits the result and ends the drag. What myPressPoint and myGrab
 * hold depends on which press filled them, so a drag must follow its own press. Pivot drags can
 * also arrive through the rotate methods.
 */
#include "CIV_TransformWidget.h"

#include "CIV_State.h"
#include "IV_ViewInfo.h"
#include "RE_Event.h"

#include <cmath>

// Every press takes the grab; drags and releases act only while this
// widget holds it. The matrices stay as they were at the press for the
// whole drag (the re-read waits while the object is dragging), so every
// step works from the press-time transform. A release writes the values
// once more before it closes the continuous bloc, so that a drag is one
// undo step whether or not the viewer updated continuously.

void
CIV_TransformWidget::startDrag(const char *label)
{
    setGrab(true);
    // Without a state, or when it does not update continuously, no bloc is opened; the drag still
    // changes myValues, but the commit waits for the release.
    CIV_State *state = getCivState();
    if (state && state->isContinuousUpdate())
        beginDragBloc(false, label);
}

void
CIV_TransformWidget::finishDrag()
{
    if (isDragging())
        endDragBloc(false);
}

void
CIV_TransformWidget::untransformedUnit(const RE_Event &event, float &x, float &y) const
{
    pointerPixels(event, x, y);
    myInverse.transform(x, y);
    pixelsToUnit(x, y);
}

// --- Translate -----------------------------------------------------------------

void
CIV_TransformWidget::pressTranslate(RE_Event &event)
{
    pointerPixels(event, myPressPoint[0], myPressPoint[1]);
    // Kept so that each step can add the whole displacement since the press; adding it to the
    // current offset would count earlier steps again.
    myStartOffset[0] = myValues.offset[0];
    myStartOffset[1] = myValues.offset[1];
    startDrag("translate");
}

void
CIV_TransformWidget::dragTranslate(RE_Event &event)
{
    if (!holdsGrab())
        return;
    float x, y;
    pointerPixels(event, x, y);
    float dx = x - myPressPoint[0], dy = y - myPressPoint[1];
    // Shift holds the move to the axis with the larger displacement: (10, -4) becomes (10, 0),
    // while a tie such as (5, 5) keeps the vertical part. The choice is made in view pixels,
    // before toOffsetSpace converts the displacement.
    if (event.isShiftDown())
    {
        if (std::fabs(dy) < std::fabs(dx))
            dy = 0.0f;
        else
            dx = 0.0f;
    }
    toOffsetSpace(dx, dy);
    myValues.offset[0] = myStartOffset[0] + dx;
    myValues.offset[1] = myStartOffset[1] + dy;
    if (isDragging())
        commitTranslate();
    refresh(UI_REFRESH_POSTED);
}

void
CIV_TransformWidget::releaseTranslate(RE_Event &)
{
    if (!holdsGrab())
        return;
    commitTranslate();
    finishDrag();
    setGrab(false);
    refresh(UI_REFRESH_POSTED);
}

// --- Rotate --------------------------------------------------------------------

void
CIV_TransformWidget::pressRotate(RE_Event &event)
{
    // Ctrl is read only at the press. pressPivot sets PIVOTING, and dragRotate and releaseRotate
    // go by that flag, so letting go of Ctrl halfway does not turn a pivot move into a rotation.
    if (event.isCtrlDown())
    {
        pressPivot(event);
        return;
    }
    float px, py, qx, qy;
    pivotPoint(px, py);
    pointerPixels(event, qx, qy);
    myStartAngle = CIVangleOf(qx - px, qy - py);
    myStartRotate = myValues.rotate;
    setFlags(ROTATING, true);
    startDrag("rotate");
}

void
CIV_TransformWidget::dragRotate(RE_Event &event)
{
    if (!holdsGrab())
        return;
    if (hasFlags(PIVOTING))
    {
        dragPivot(event);
        return;
    }
    float px, py, qx, qy;
    pivotPoint(px, py);
    pointerPixels(event, qx, qy);
    const float delta = CIVwrapDelta(CIVangleOf(qx - px, qy - py) - myStartAngle);
    myValues.rotate = myStartRotate + delta;
    if (isDragging())
        commitRotate();
    refresh(UI_REFRESH_POSTED);
}

void
CIV_TransformWidget::releaseRotate(RE_Event &event)
{
    if (!holdsGrab())
        return;
    if (hasFlags(PIVOTING))
    {
        releasePivot(event);
        return;
    }
    setFlags(ROTATING, false);
    setGrab(false);
    commitRotate();
    finishDrag();
    refresh(UI_REFRESH_POSTED);
}

// --- Pivot ---------------------------------------------------------------------

void
CIV_TransformWidget::pressPivot(RE_Event &event)
{
    float px, py, qx, qy;
    pivotPoint(px, py);
    pointerPixels(event, qx, qy);
    // The gap between pointer and pivot is kept so that the pivot does not jump to the pointer:
    // after a press 3 pixels to its right, dragPivot takes the same 3 pixels off again.
    myGrab[0] = qx - px;
    myGrab[1] = qy - py;
    setFlags(PIVOTING, true);
    startDrag("pivot");
}

void
CIV_TransformWidget::dragPivot(RE_Event &event)
{
    if (!holdsGrab())
        return;
    float ux, uy;
    pointerPixels(event, ux, uy);
    ux -= myGrab[0];
    uy -= myGrab[1];
    myInverse.transform(ux, uy);
    CIV_TransformValues next = myValues;
    CIVpivotFromPoint(myValues, ux, uy, next.pivot[0], next.pivot[1]);
    // The image stays where it is: the offset takes up the change.
    float cx = 0.5f, cy = 0.5f;
    unitToPixels(cx, cy);
    float dx, dy;
    CIVkeepPoint(myMatrix, next, cx, cy, dx, dy);
    myValues.pivot[0] = next.pivot[0];
    myValues.pivot[1] = next.pivot[1];
    // The correction was worked out for next, which already carries the offset added by earlier
    // steps, so it is added and does not replace the offset.
    myValues.offset[0] += dx;
    myValues.offset[1] += dy;
    if (isDragging())
        commitPivot();
    refresh(UI_REFRESH_POSTED);
}

void
CIV_TransformWidget::releasePivot(RE_Event &)
{
    if (!holdsGrab())
        return;
    commitPivot();
    finishDrag();
    setFlags(PIVOTING, false);
    setGrab(false);
    refresh(UI_REFRESH_POSTED);
}

// --- Scale ---------------------------------------------------------------------

namespace {

// The press point for the scale handle's part: centred for the axes,
// measured from the opposite edge for the outline.
void
scalePoint(int handle, int part, float &x, float &y)
{
    // For the axes the centre becomes zero, whatever the part: 0.8 gives 0.3 and 0.2 gives -0.3.
    if (handle == CIV_TransformWidget::SCALE_AXES)
    {
        x -= 0.5f;
        y -= 0.5f;
        return;
    }
    // A press on the left edge at x = 0.1 gives 0.9, its distance from the right edge. Parts 5 and
    // 6 are measured from the edge at zero already, so they pass unchanged.
    if (part == 4)
        x = 1.0f - x;
    if (part == 7)
        y = 1.0f - y;
}

} // namespace

void
CIV_TransformWidget::pressScale(RE_Event &event)
{
    float qx, qy;
    untransformedUnit(event, qx, qy);
    myPressPart = pickSubId(event);
    scalePoint(handleIndex(event), myPressPart, qx, qy);
    myPressPoint[0] = qx;
    myPressPoint[1] = qy;
    // Here myGrab holds the starting scales, not a pointer gap as in a pivot drag, and
    // myPressPoint is in unit space, not in view pixels.
    myGrab[0] = myValues.scale[0];
    myGrab[1] = myValues.scale[1];
    setFlags(SCALING, true);
    startDrag("scale");
}

void
CIV_TransformWidget::dragScale(RE_Event &event)
{
    if (!holdsGrab())
        return;
    const int handle = handleIndex(event), part = myPressPart;
    float qx, qy;
    untransformedUnit(event, qx, qy);
    scalePoint(handle, part, qx, qy);
    CIV_TransformValues next = myValues;
    float ax = 0.0f, ay = 0.0f;
    if (handle == SCALE_AXES)
    {
        if (part == 1 || part == 3)
            next.scale[0] = CIVscaleRatio(myGrab[0], myPressPoint[0], qx);
        if (part == 2 || part == 3)
            next.scale[1] = CIVscaleRatio(myGrab[1], myPressPoint[1], qy);
        // With Shift the height takes its ratio from the horizontal positions too, replacing the
        // value set just above, so one movement drives both scales.
        if (part == 3 && event.isShiftDown())
            next.scale[1] = CIVscaleRatio(myGrab[1], myPressPoint[0], qx);
        ax = ay = 0.5f;
    }
    else
    {
        if (part == 4 || part == 5)
            next.scale[0] = CIVscaleRatio(myGrab[0], myPressPoint[0], qx);
        if (part == 6 || part == 7)
            next.scale[1] = CIVscaleRatio(myGrab[1], myPressPoint[1], qy);
        // The point to hold still is the middle of the edge opposite the dragged one: for part 4,
        // the left edge, that is (1, 0.5) on the right.
        switch (part)
        {
        case 4: ax = 1.0f, ay = 0.5f; break;
        case 5: ax = 0.0f, ay = 0.5f; break;
        case 6: ax = 0.5f, ay = 0.0f; break;
        case 7: ax = 0.5f, ay = 1.0f; break;
        default: break;
        }
    }
    unitToPixels(ax, ay);
    float dx, dy;
    CIVkeepPoint(myMatrix, next, ax, ay, dx, dy);
    myValues.scale[0] = next.scale[0];
    myValues.scale[1] = next.scale[1];
    myValues.offset[0] += dx;
    myValues.offset[1] += dy;
    if (isDragging())
    {
        if (handle == SCALE_AXES)
            commitScaleAxes();
        else
            commitScaleEdges();
    }
    refresh(UI_REFRESH_POSTED);
}

void
CIV_TransformWidget::releaseScale(RE_Event &event)
{
    if (!holdsGrab())
        return;
    if (handleIndex(event) == SCALE_AXES)
        commitScaleAxes();
    else
        commitScaleEdges();
    finishDrag();
    setFlags(SCALING, false);
    setGrab(false);
    refresh(UI_REFRESH_POSTED);
}
