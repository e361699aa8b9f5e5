/*
 * Draws the pivot, rotate, scale and translate handles and keeps the values they show. myValues
 * holds the transform in view pixels; updateMatrix derives myMatrix and myInverse from it and has
 * to follow a change made through the setters, which only store. draw and pickDraw both go through
 * paint, so a handle is picked by drawing it again under a pick name. Hover state feeds back into
 * the colours, and edits leave through the commit methods that a derived class supplies.
 */
#include "CIV_TransformWidget.h"

#include "CIV_HandleOverlay.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "RE_Event.h"
#include "RE_Render.h"

#include <cmath>

namespace {

// Handle sizes in screen pixels.
const float thePivotArm = 8.0f;
const float theRotateRadius = 56.0f;
const float theTranslateRadius = 16.0f;
const float theBarOffset = 76.0f;
const float theBarHalf = 52.0f;
// The bars end 52 pixels from the centre line and the corner marks start at 60, which leaves a gap
// of 8 between them.
const float theMarkStart = 60.0f;
// The grab tolerance of lines in a pick pass.
const int thePickWidth = 9;
const int theDashed = 2;

} // namespace

CIV_TransformWidget::CIV_TransformWidget(IV_State *state) : CIV_OverlayObject(state)
{
    setPressHandlers(TRANSLATE, &CIV_TransformWidget::pressTranslate,
                     &CIV_TransformWidget::dragTranslate, &CIV_TransformWidget::releaseTranslate);
    setPressHandlers(PIVOT, &CIV_TransformWidget::pressPivot, &CIV_TransformWidget::dragPivot,
                     &CIV_TransformWidget::releasePivot);
    setPressHandlers(ROTATE, &CIV_TransformWidget::pressRotate, &CIV_TransformWidget::dragRotate,
                     &CIV_TransformWidget::releaseRotate);
    setPressHandlers(SCALE_AXES, &CIV_TransformWidget::pressScale,
                     &CIV_TransformWidget::dragScale, &CIV_TransformWidget::releaseScale);
    // The outline shares the scale handlers with the axes; their part numbers, 1 to 3 for the axes
    // and 4 to 7 for the edges, tell them apart.
    setPressHandlers(OUTLINE, &CIV_TransformWidget::pressScale, &CIV_TransformWidget::dragScale,
                     &CIV_TransformWidget::releaseScale);
    // Relies on the handle ids running without a gap from TRANSLATE to OUTLINE.
    for (int handle = TRANSLATE; handle <= OUTLINE; ++handle)
        setHoverHandlers(handle, &CIV_TransformWidget::hover, &CIV_TransformWidget::hover,
                         &CIV_TransformWidget::unhover);
    setPickRendered(true);
    updateMatrix();
}

CIV_TransformWidget::~CIV_TransformWidget() = default;

// The handles lie on the viewer image unless a derived class gives another rectangle; pixel and
// unit conversions, drawing and pointer positions all follow this answer.
const IV_ViewInfo &
CIV_TransformWidget::getRect() const
{
    return getViewer();
}

void
CIV_TransformWidget::sizeChanged()
{
    viewChanged();
}

void
CIV_TransformWidget::viewChanged()
{
    updateMatrix();
}

// Takes a move in view pixels. In order 2 with scale 2 and no rotation, a nudge of 1 pixel changes
// the offset by 0.5, as the scale doubles it again.
void
CIV_TransformWidget::nudge(float dx, float dy)
{
    toOffsetSpace(dx, dy);
    myValues.offset[0] += dx;
    myValues.offset[1] += dy;
    commitTranslate();
}

void
CIV_TransformWidget::buildMatrix(UT_Matrix3 &matrix) const
{
    CIVbuildTransform(myValues, matrix);
}

void
CIV_TransformWidget::toOffsetSpace(float &dx, float &dy) const
{
    CIVtoOffsetSpace(myValues, dx, dy);
}

void
CIV_TransformWidget::updateMatrix()
{
    // buildMatrix reads myValues, so the values have to be complete before this call.
    buildMatrix(myMatrix);
    myInverse = myMatrix;
    myInverse.invert();
    refresh(UI_REFRESH_POSTED);
}

// Gives the point in view pixels through myMatrix, so it is as current as the last updateMatrix;
// drawing goes through its own matrix instead.
void
CIV_TransformWidget::pivotPoint(float &x, float &y) const
{
    CIVpivotPoint(myValues, myMatrix, x, y);
}

void
CIV_TransformWidget::pivotCorrection(float &x, float &y) const
{
    CIVpivotCorrection(myValues, x, y);
}

void
CIV_TransformWidget::setFlags(unsigned mask, bool on)
{
    if (on)
        myFlags |= mask;
    else
        myFlags &= ~mask;
}

void
CIV_TransformWidget::setValues(const CIV_TransformValues &values)
{
    myValues = values;
}

void
CIV_TransformWidget::setScale(float x, float y)
{
    myValues.scale[0] = x;
    myValues.scale[1] = y;
}

void
CIV_TransformWidget::setOffset(float x, float y)
{
    myValues.offset[0] = x;
    myValues.offset[1] = y;
}

void
CIV_TransformWidget::setPivot(float x, float y)
{
    myValues.pivot[0] = x;
    myValues.pivot[1] = y;
}

void
CIV_TransformWidget::unitToPixels(float &x, float &y) const
{
    getRect().toPixels(x, y);
}

void
CIV_TransformWidget::pixelsToUnit(float &x, float &y) const
{
    getRect().toUnits(x, y);
}

void
CIV_TransformWidget::pointerPixels(const RE_Event &event, float &x, float &y) const
{
    // Whole pixels from the rectangle's bottom-left pixel, so that a move
    // of n screen pixels is a move of n view pixels at any size.
    const IV_ViewInfo &rect = getRect();
    x = float(event.getX() - rect.myOriginX);
    // Event y grows downwards and view y upwards. With a top edge at 20 and a height of 100, event
    // y 20 gives 99 and event y 119 gives 0.
    y = float(rect.myDisplayHeight - 1 - (event.getY() - rect.myOriginY));
}

// --- Drawing -------------------------------------------------------------------

void
CIV_TransformWidget::draw(RE_Render &r)
{
    paint(r);
}

void
CIV_TransformWidget::pickDraw(RE_Render &r)
{
    paint(r);
}

void
CIV_TransformWidget::beginRect(RE_Render &) const
{
    // The overlay draws its children in the viewer image's unit space
    // already; drawMatrix and frameSize map into it.
}

void
CIV_TransformWidget::endRect(RE_Render &) const
{
}

// Appends to the matrix it is given, so the handles' own transform must already be in it. The
// result maps the rectangle's pixels to the viewer image's unit space.
void
CIV_TransformWidget::drawMatrix(UT_Matrix3 &matrix) const
{
    const IV_ViewInfo &rect = getRect(), &view = getViewer();
    // The rectangle's bottom-left corner from the viewer image's, y up.
    const float dx = float(rect.myOriginX - view.myOriginX);
    // Bottom edges are compared because origins are at the top: a view from 0 to 100 and a
    // rectangle from 20 to 70 give 100 - 70 = 30 pixels upwards.
    const float dy = float((view.myOriginY + view.myDisplayHeight) -
                           (rect.myOriginY + rect.myDisplayHeight));
    matrix.translate(dx, dy);
    if (view.myDisplayWidthF > 0.0f && view.myDisplayHeightF > 0.0f)
        matrix.scale(1.0f / view.myDisplayWidthF, 1.0f / view.myDisplayHeightF);
}

// Converts a size in screen pixels to unit space, one value for each axis, so that a circle stays
// round on an image that is not square: 8 pixels are 0.02 of a width of 400 and 0.04 of a height
// of 200.
void
CIV_TransformWidget::frameSize(float pixels, float &x, float &y) const
{
    const IV_ViewInfo &view = getViewer();
    x = view.myDisplayWidthF > 0.0f ? pixels / view.myDisplayWidthF : 0.0f;
    y = view.myDisplayHeightF > 0.0f ? pixels / view.myDisplayHeightF : 0.0f;
}

void
CIV_TransformWidget::toUnit(const UT_Matrix3 &draw, float &x, float &y) const
{
    draw.transform(x, y);
}

UT_Color
CIV_TransformWidget::handleColor(int entry, int handle, int part) const
{
    // Part -1 lights the handle whichever of its parts is hovered; the scale handles pass a real
    // part, so one edge or bar lights up alone.
    const bool hovered =
        myHoverHandle == handle && (part < 0 || myHoverPart == part);
    return gadgetColor(entry, hovered);
}

// A handle that cannot be edited is dashed and drawn under pick name 0, 0 instead of its own. The
// result has to go to endHandle, which pops the line style only if one was pushed here.
bool
CIV_TransformWidget::beginHandle(RE_Render &r, unsigned editBit, int handle, int part) const
{
    const bool dashed = !hasFlags(editBit);
    if (dashed)
    {
        r.pushLineStyle(theDashed);
        pushPickName(r, 0, 0);
    }
    else
        pushPickName(r, handle, part);
    return dashed;
}

void
CIV_TransformWidget::endHandle(RE_Render &r, bool dashed) const
{
    if (dashed)
        r.popLineStyle();
}

void
CIV_TransformWidget::paint(RE_Render &r)
{
    // NO_PICK takes the handles out of the pick pass while they stay visible.
    if (r.isPicking() && hasFlags(NO_PICK))
        return;
    const IV_ViewInfo &rect = getRect();
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(rect.myDisplayWidthF > 0.0f) || !(rect.myDisplayHeightF > 0.0f))
        return;
    UT_Matrix3 draw;
    // Built from myValues at each paint, then extended to unit space, so the drawing does not
    // depend on myMatrix.
    buildMatrix(draw);
    drawMatrix(draw);
    beginRect(r);
    if (hasFlags(SHOW_PIVOT))
        drawPivot(r, draw);
    if (hasFlags(SHOW_ROTATE))
        drawRotate(r, draw);
    if (hasFlags(SHOW_SCALE))
    {
        drawOutline(r, draw);
        drawScaleAxes(r, draw);
    }
    // Drawn last, so the translate handle lies over the others where they overlap.
    if (hasFlags(SHOW_TRANSLATE))
        drawTranslate(r, draw);
    endRect(r);
}

void
CIV_TransformWidget::drawPivot(RE_Render &r, const UT_Matrix3 &draw) const
{
    // An editable pivot is left out of the pick pass, so its cross takes no presses there from the
    // handles around it.
    if (r.isPicking() && hasFlags(EDIT_PIVOT))
        return;
    float px, py;
    // The matrix passed in already ends in unit space, so the point does too, and the arms are
    // added in that space without being rotated or scaled.
    CIVpivotPoint(myValues, draw, px, py);
    float ax, ay;
    frameSize(thePivotArm, ax, ay);
    const bool dashed = beginHandle(r, EDIT_PIVOT, PIVOT, 0);
    r.pushColor(handleColor(3, PIVOT, -1));
    r.drawLine(px - ax, py, px + ax, py);
    r.drawLine(px, py - ay, px, py + ay);
    r.popColor();
    endHandle(r, dashed);
}

void
CIV_TransformWidget::drawRotate(RE_Render &r, const UT_Matrix3 &draw) const
{
    float px, py;
    CIVpivotPoint(myValues, draw, px, py);
    float rx, ry;
    frameSize(theRotateRadius, rx, ry);
    const bool dashed = beginHandle(r, EDIT_ROTATE, ROTATE, 0);
    // The line is widened for picking so that a thin circle can be grabbed from a few pixels away.
    r.pushLineWidth(r.isPicking() ? thePickWidth : 1);
    const UT_Color colour = handleColor(2, ROTATE, -1);
    r.pushColor(colour);
    // At rest the handle is a plain circle. During a rotation it becomes a filled sector for the
    // angle turned so far, with the rest of the circle as an outline.
    if (!hasFlags(ROTATING))
        r.drawEllipse(px, py, rx, ry);
    else
    {
        const float d = myValues.rotate - myStartRotate;
        auto at = [&](float degrees, float &x, float &y) {
            const double a = double(degrees) * 3.14159265358979323846 / 180.0;
            x = px + rx * float(std::cos(a));
            y = py + ry * float(std::sin(a));
        };
        const int steps = 48;
        float x, y;
        UT_Color half = colour;
        half.scale(0.5f);
        r.pushColor(half);
        r.beginPolygon(true);
        // The polygon starts at the pivot, and the arc points then fan out from the start angle to
        // the current one.
        r.vertex(px, py);
        for (int i = 0; i <= steps; ++i)
        {
            at(myStartAngle + d * float(i) / float(steps), x, y);
            r.vertex(x, y);
        }
        r.endPolygon();
        r.popColor();
        at(myStartAngle, x, y);
        r.drawLine(px, py, x, y);
        at(myStartAngle + d, x, y);
        r.drawLine(px, py, x, y);
        // Goes round the other way to the same end point: after a turn of 90 the outline covers
        // -270, and after no turn it is the whole circle.
        const float rest = d > 0.0f ? d - 360.0f : d + 360.0f;
        r.beginLine();
        for (int i = 0; i <= steps; ++i)
        {
            at(myStartAngle + rest * float(i) / float(steps), x, y);
            r.vertex(x, y);
        }
        r.endLine();
    }
    r.popColor();
    r.popLineWidth();
    endHandle(r, dashed);
}

void
CIV_TransformWidget::drawOutline(RE_Render &r, const UT_Matrix3 &draw) const
{
    const IV_ViewInfo &rect = getRect();
    const float w = rect.myDisplayWidthF, h = rect.myDisplayHeightF;
    // Counter-clockwise from the bottom left, as y points up; the edge table below indexes into
    // this order.
    float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (auto &c : corners)
        draw.transform(c[0], c[1]);
    // Left, right, top, bottom edges by their corners.
    const int edges[4][2] = {{0, 3}, {1, 2}, {3, 2}, {0, 1}};
    const bool picking = r.isPicking();
    if (picking)
        r.pushLineWidth(thePickWidth);
    for (int i = 0; i < 4; ++i)
    {
        // Left, right, top and bottom become parts 4, 5, 6 and 7, clear of the parts 1 to 3 that
        // drawScaleAxes uses.
        const int part = 4 + i;
        const bool dashed = beginHandle(r, EDIT_SCALE, OUTLINE, part);
        r.pushColor(handleColor(1, OUTLINE, part));
        const float *a = corners[edges[i][0]], *b = corners[edges[i][1]];
        r.drawLine(a[0], a[1], b[0], b[1]);
        r.popColor();
        endHandle(r, dashed);
    }
    if (picking)
        r.popLineWidth();
}

void
CIV_TransformWidget::drawScaleAxes(RE_Render &r, const UT_Matrix3 &draw) const
{
    float sx = myValues.scale[0], sy = myValues.scale[1];
    if (hasFlags(SCALING))
    {
        // While scaling, sizes are divided by myGrab and not by the current scale, so the handles
        // move with the image: with 1 in myGrab and a scale of 2, a bar stands at 76 / 1 * 2 = 152
        // pixels.
        sx = myGrab[0];
        sy = myGrab[1];
    }
    // A zero scale draws the handles at their unscaled size.
    if (!(std::fabs(sx) >= CIV_TRANSFORM_TINY) || !std::isfinite(sx))
        sx = 1.0f;
    // The negated test also catches NaN, and isfinite catches infinity. A negative scale passes
    // and keeps its sign.
    if (!(std::fabs(sy) >= CIV_TRANSFORM_TINY) || !std::isfinite(sy))
        sy = 1.0f;
    float cx = 0.5f, cy = 0.5f;
    unitToPixels(cx, cy);
    r.pushLineWidth(r.isPicking() ? thePickWidth : 1);
    // Takes end points in view pixels before the transform. The callers divide sizes by the scale
    // because the matrix multiplies them again: at scale 2 a bar is placed at 76 / 2 = 38 and
    // appears at 76.
    auto line = [&](float x1, float y1, float x2, float y2) {
        draw.transform(x1, y1);
        draw.transform(x2, y2);
        r.drawLine(x1, y1, x2, y2);
    };
    // Part 1 is the pair of upright bars left and right of the centre, part 2 the level bars below
    // and above it, and part 3 the four corner marks, each made of two short lines meeting at 76,
    // 76.
    for (int part = 1; part <= 3; ++part)
    {
        const bool dashed = beginHandle(r, EDIT_SCALE, SCALE_AXES, part);
        r.pushColor(handleColor(part == 3 ? 0 : 5, SCALE_AXES, part));
        for (float s : {-1.0f, 1.0f})
        {
            if (part == 1)
                line(cx + s * theBarOffset / sx, cy - theBarHalf / sy, cx + s * theBarOffset / sx,
                     cy + theBarHalf / sy);
            else if (part == 2)
                line(cx - theBarHalf / sx, cy + s * theBarOffset / sy, cx + theBarHalf / sx,
                     cy + s * theBarOffset / sy);
            else
                for (float t : {-1.0f, 1.0f})
                {
                    line(cx + s * theMarkStart / sx, cy + t * theBarOffset / sy,
                         cx + s * theBarOffset / sx, cy + t * theBarOffset / sy);
                    line(cx + s * theBarOffset / sx, cy + t * theBarOffset / sy,
                         cx + s * theBarOffset / sx, cy + t * theMarkStart / sy);
                }
        }
        r.popColor();
        endHandle(r, dashed);
    }
    r.popLineWidth();
}

void
CIV_TransformWidget::drawTranslate(RE_Render &r, const UT_Matrix3 &draw) const
{
    float cx = 0.5f, cy = 0.5f;
    unitToPixels(cx, cy);
    // The centre is transformed before the radius is added, so the circle follows the image but
    // keeps its size and stays upright.
    draw.transform(cx, cy);
    float rx, ry;
    frameSize(theTranslateRadius, rx, ry);
    const bool dashed = beginHandle(r, EDIT_TRANSLATE, TRANSLATE, 0);
    r.pushColor(handleColor(3, TRANSLATE, -1));
    // In the pick pass an editable handle is filled, so that the whole disc can be grabbed and not
    // just its rim.
    if (r.isPicking() && !dashed)
        r.fillEllipse(cx, cy, rx, ry);
    else
        r.drawEllipse(cx, cy, rx, ry);
    r.drawLine(cx - rx, cy, cx + rx, cy);
    r.drawLine(cx, cy - ry, cx, cy + ry);
    r.popColor();
    endHandle(r, dashed);
}

// --- Hover -------------------------------------------------------------------

void
CIV_TransformWidget::hover(RE_Event &event)
{
    // The hovered handle and part are updated in place, and a redraw is posted only when the call
    // returns true, not on each pointer move.
    if (CIVtrackHover(&event, myHoverHandle, myHoverPart))
        refresh(UI_REFRESH_POSTED);
}

void
CIV_TransformWidget::unhover(RE_Event &)
{
    // Passes no event, as the pointer is no longer over a handle.
    if (CIVtrackHover(nullptr, myHoverHandle, myHoverPart))
        refresh(UI_REFRESH_POSTED);
}
