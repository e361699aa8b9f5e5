/*
 * Turns pointer events into new shapes or a selection box and paints the result. leftPress
 * branches on the mode and takes the grab, and leftDrag and leftRelease act only while this
 * overlay holds it. In mode 0 one shape in myCreating lives across many presses, with mouseMove
 * steering its last point in between. In modes 1 and 2 a single press, drag and release builds and
 * finishes the whole figure, and from mode 3 on the drag spans a box for selectPointsInBox.
 */
#include "CIV_FigureOverlay.h"

#include "IV_OverlayObject.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UT_Matrix3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The four-arc Bezier circle through the unit square's edge midpoints.
const float theArc = 0.7761423587799072f;
// One minus theArc, so the two handles of an edge midpoint lie mirrored about 0.5.
const float theArcLow = 0.22385761141777039f;

} // namespace

// --- Pointer -----------------------------------------------------------------

void
CIV_FigureOverlay::mouseMove(RE_Event &event)
{
    // With the button up, the last point is a preview that follows the pointer. During a grab the
    // drag shapes that point's tangent instead, so it must not move then.
    if (myMode == 0 && myCreating && getGrabFeel() != this)
    {
        float x, y;
        getView().viewerToUnit(event.getX(), event.getY(), x, y);
        myCreating->moveLastPoint(x, y);
    }
}

void
CIV_FigureOverlay::leftPress(RE_Event &event)
{
    float x, y;
    getView().viewerToUnit(event.getX(), event.getY(), x, y);
    if (myMode == 0)
    {
        if (!myCreating)
        {
            myCreating = createShapeObject(getState(), &myShapes, &myPivot, myClosingAllowed,
                                           nullptr);
            if (!myCreating)
                return;
            myStartX = myEndX = x;
            myStartY = myEndY = y;
            myPressPx = event.getX();
            myPressPy = event.getY();
            myDragStarted = false;
            myCreating->addPoint(x, y);
            setGrab(true);
            addChild(myCreating);
            requestLayout();
            return;
        }
        // The values 1 and 2 are the ids pickDraw gives the start and end markers in mode 0. Any
        // other value means an ordinary new point.
        const uint32_t pick = IV_OverlayObject::pickValue(event);
        if (pick == 1 && myClosingAllowed)
        {
            finishCreation(true);
            return;
        }
        if (pick == 2 && myOpenAllowed)
        {
            finishCreation(false);
            return;
        }
        myEndX = x;
        myEndY = y;
        myPressPx = event.getX();
        myPressPy = event.getY();
        myDragStarted = false;
        // Fixes the point that was following the pointer, and the release adds the next one to
        // follow. So press one adds A, its release adds B, moves carry B along, and press two pins
        // B.
        myCreating->moveLastPoint(x, y);
        setGrab(true);
        return;
    }
    if (myMode == 1 || myMode == 2)
    {
        if (myCreating)
            discardCreating();
        myCreating =
            createShapeObject(getState(), &myShapes, &myPivot, myClosingAllowed, nullptr);
        if (!myCreating)
            return;
        struct Point
        {
            float x, y, outX, outY;
        };
        // Both figures are laid out in the unit square, with a fifth point repeating the first.
        // leftDrag later maps the square to the dragged extent.
        const Point rectangle[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 1, 0, 1},
                                   {0, 0, 0, 0}};
        const Point ellipse[] = {{0.5f, 0, theArc, 0},
                                 {1, 0.5f, 1, theArc},
                                 {0.5f, 1, theArcLow, 1},
                                 {0, 0.5f, 0, theArcLow},
                                 {0.5f, 0, theArc, 0}};
        const Point *figure = myMode == 1 ? ellipse : rectangle;
        for (int i = 0; i < 5; ++i)
            myCreating->addPoint(figure[i].x, figure[i].y);
        for (int i = 0; i < 5; ++i)
        {
            const Point &p = figure[i];
            myCreating->setValue(3 * i + 1, p.outX, p.outY);
            // The incoming handle is the outgoing one mirrored through the point: for x 0.5 and
            // outX 0.776 it is 1 - 0.776 = 0.224. Where both equal the point, as in the rectangle,
            // the corner stays sharp.
            myCreating->setValue(3 * i - 1, 2 * p.x - p.outX, 2 * p.y - p.outY);
        }
        // The box reaches past the unit square on all sides so that every point is selected, since
        // leftDrag transforms only the selection.
        myCreating->selectInBox(-1, 2, -1, 2);
        myCreating->savePoints();
        addChild(myCreating);
        myStartX = x;
        myStartY = y;
        requestLayout();
        setGrab(true);
        // Needs the grab set above, or it would return at once. At the press dx and dy are 0, so
        // the figure collapses onto the press point instead of showing at full image size.
        leftDrag(event);
        return;
    }
    if (myMode >= 3)
    {
        setGrab(true);
        myBanding = true;
        myPressPx = myBandX = event.getX();
        myPressPy = myBandY = event.getY();
        myBandW = myBandH = 1;
    }
}

void
CIV_FigureOverlay::leftDrag(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    getView().viewerToUnit(event.getX(), event.getY(), x, y);
    if (myBanding)
    {
        // Taking the minimum lets the box be drawn in any direction: a press at 100 dragged to 60
        // gives x 60 and width 40. The size never drops below one pixel.
        myBandX = std::min(myPressPx, event.getX());
        myBandY = std::min(myPressPy, event.getY());
        myBandW = std::max(std::abs(event.getX() - myPressPx), 1);
        myBandH = std::max(std::abs(event.getY() - myPressPy), 1);
        refresh(UI_REFRESH_POSTED);
        return;
    }
    if (myMode == 0 && myCreating)
    {
        if (!myDragStarted)
        {
            const int dx = event.getX() - myPressPx, dy = event.getY() - myPressPy;
            const int size = getState() ? getState()->getHandleSize() : 8;
            // A short movement counts as a click and leaves the tangent alone. With a handle size
            // of 8, a move of (5, 6) gives 61, below 64, and is ignored, while (6, 6) gives 72 and
            // starts the drag. Once started, it stays on even if the pointer returns.
            if (dx * dx + dy * dy < size * size)
                return;
            myDragStarted = true;
        }
        myCreating->dragLastTangent(x, y);
        return;
    }
    if ((myMode == 1 || myMode == 2) && myCreating)
    {
        int iw = 0, ih = 0;
        getView().getDisplaySize(iw, ih);
        // The extent is measured in pixels, so that shift gives a true square or circle on an
        // image that is not square.
        const float w = float(std::max(iw - 1, 1)), h = float(std::max(ih - 1, 1));
        float dx = (x - myStartX) * w, dy = (y - myStartY) * h;
        if (CIV_BezierObject::shiftHeld(event))
        {
            // The longer side wins and each direction is kept: (30, -12) becomes (30, -30).
            const float m = std::max(std::fabs(dx), std::fabs(dy));
            dx = std::copysign(m, dx);
            dy = std::copysign(m, dy);
        }
        UT_Matrix3 matrix;
        // Moves the unit square to -1..1, which makes the press point the centre. An ellipse does
        // this by default and a rectangle with ctrl; ctrl on an ellipse draws it from the corner.
        if ((myMode == 1) != CIV_BezierObject::ctrlHeld(event))
        {
            matrix.translate(-0.5f, -0.5f);
            matrix.scale(2.0f, 2.0f);
        }
        // The matrix is built afresh from the unit figure at every step, not from the previous
        // step, so rounding does not pile up.
        matrix.scale(dx, dy);
        matrix.scale(1.0f / w, 1.0f / h);
        matrix.translate(myStartX, myStartY);
        myCreating->transformSelected(matrix);
        refresh(UI_REFRESH_POSTED);
    }
}

void
CIV_FigureOverlay::leftRelease(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    getView().viewerToUnit(event.getX(), event.getY(), x, y);
    if (myBanding)
    {
        myBanding = false;
        float x0, y0, x1, y1;
        // The larger pixel y is passed as ymin, because unit y runs against pixel y here.
        getView().viewerToUnit(myBandX, myBandY + myBandH, x0, y0);
        getView().viewerToUnit(myBandX + myBandW, myBandY, x1, y1);
        selectPointsInBox(CIV_BezierObject::shiftHeld(event), x0, x1, y0, y1);
        refresh(UI_REFRESH_POSTED);
    }
    else if (myMode == 0 && myCreating)
        myCreating->addPoint(x, y);
    else if ((myMode == 1 || myMode == 2) && myCreating)
    {
        myCreating->clearSavedPoints();
        setGrab(false);
        finishCreation(true);
        return;
    }
    setGrab(false);
}

// --- Drawing -----------------------------------------------------------------

void
CIV_FigureOverlay::drawShapes(RE_Render &r)
{
    CIV_BezierObject::List all(myShapes);
    // The shape being drawn may already be parked in myShapes, and the search keeps it from being
    // painted twice.
    if (myCreating && std::find(all.begin(), all.end(), myCreating) == all.end())
        all.push_back(myCreating);
    // One pass per layer over all shapes, so that no shape's curve covers the points or handles of
    // another.
    for (CIV_BezierObject *object : all)
        object->drawCurve(r, true, false);
    for (CIV_BezierObject *object : all)
        object->drawPoints(r, false);
    for (CIV_BezierObject *object : all)
        object->drawSelectedPoints(r);
    for (CIV_BezierObject *object : all)
        object->drawTangentLines(r);
    for (CIV_BezierObject *object : all)
        object->drawTangentHandles(r);
}

void
CIV_FigureOverlay::draw(RE_Render &r)
{
    const IV_ViewInfo &view = getView();
    view.beginDraw(r);
    drawShapes(r);
    if (isPivotShown())
        myPivot.draw(r);
    view.endDraw(r);
    // The box is kept in viewer pixels, so it is drawn only after the unit-space view has ended.
    if (myBanding)
    {
        r.beginXor();
        r.drawRectI(myBandX, myBandY, myBandW, myBandH);
        r.endXor();
    }
}

void
CIV_FigureOverlay::pickDraw(RE_Render &r)
{
    const IV_ViewInfo &view = getView();
    view.beginDraw(r);
    if (getState() && myMode == 0)
    {
        // Only the markers that finish the shape being drawn are pickable.
        int iw = 0, ih = 0;
        view.getDisplaySize(iw, ih);
        // Half the enlarged handle size, divided by the image size below: a handle of 8 gives a
        // radius of 5 pixels, which is 0.01 on an image 500 wide.
        const float size = float(getState()->getHandleSize() + 2) * 0.5f;
        const float rx = size / float(std::max(iw, 1)), ry = size / float(std::max(ih, 1));
        if (myClosingAllowed)
        {
            r.pushPickId(getAddress(), 1);
            r.fillEllipse(myStartX, myStartY, rx, ry);
        }
        if (myOpenAllowed)
        {
            r.pushPickId(getAddress(), 2);
            r.fillEllipse(myEndX, myEndY, rx, ry);
        }
    }
    else
    {
        r.pushPickId(getAddress(), 1);
        drawShapes(r);
        if (isPivotShown())
            myPivot.pickDraw(r);
    }
    view.endDraw(r);
}
