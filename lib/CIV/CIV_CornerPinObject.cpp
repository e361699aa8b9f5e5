/*
 * Shows the four pinned corners of a node as a quadrilateral that can be dragged by corner or
 * edge, and writes the result back. viewChanged reads the parameters, in unit coordinates, into
 * myCorners, which holds pixels; drawing, dragging and nudging work on those pixels, and
 * commitCorners converts them back. A bit mask of corners runs through the whole path: paint puts
 * it into the pick name, press reads it back, and drag and commitCorners touch only the corners it
 * names.
 */
#include "CIV_CornerPinObject.h"

#include "CIV_HandleOverlay.h"
#include "CIV_State.h"
#include "IV_OverlayCreator.h"
#include "IV_ViewInfo.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UT_Value.h"

#include <cmath>

namespace {

// Owned here: registerOverlay creates it and unregisterOverlay deletes it.
IV_OverlayCreator *theCreator = nullptr;
// Two names for each corner, x before y, so corner i has its parameters at 2 * i and 2 * i + 1.
// The corners follow the order of theUnitCorners.
const char *const theNames[8] = {"bottom_left.x", "bottom_left.y", "top_left.x",
                                 "top_left.y",    "top_right.x",   "top_right.y",
                                 "bottom_right.x", "bottom_right.y"};
// The corners run round the square, so the neighbours of corner i are i + 1 and i + 3 modulo 4.
// hasMark and paint rely on this.
const float theUnitCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// The mark's arm and the shortest edge that gets marks, in screen pixels.
const float theArm = 15.0f;
const float theLongEdge = 45.0f;
const int thePickWidth = 9;

} // namespace

CIV_CornerPinObject::CIV_CornerPinObject(IV_State *state) : CIV_TransformWidget(state)
{
    for (PRM_Id &id : myParms)
        id = PRM_Id(0);
    for (int i = 0; i < 4; ++i)
        for (int a = 0; a < 2; ++a)
            myCorners[i][a] = myStartCorners[i][a] = theUnitCorners[i][a];
    setPressHandlers(HANDLE, &CIV_CornerPinObject::press, &CIV_CornerPinObject::drag,
                     &CIV_CornerPinObject::release);
    setHoverHandlers(HANDLE, &CIV_CornerPinObject::hoverCorner,
                     &CIV_CornerPinObject::hoverCorner, &CIV_CornerPinObject::unhoverCorner);
}

CIV_CornerPinObject::~CIV_CornerPinObject() = default;

void
CIV_CornerPinObject::handleChanged()
{
    CIV_OverlayObject::handleChanged();
    OP_Node *node = getNode();
    for (int i = 0; i < 8; ++i)
    {
        // Reset first, so that a name the node does not have leaves 0, which the rest of the class
        // reads as no parameter.
        myParms[i] = PRM_Id(0);
        if (node)
            node->getParmAddress(theNames[i], myParms[i]);
    }
    // Has to follow the loop, because the values are evaluated through the new ids.
    viewChanged();
}

// Starts from the unit square and replaces only the values that can be read, so a parameter that
// is absent, fails to evaluate or is not finite keeps its unit corner.
void
CIV_CornerPinObject::viewChanged()
{
    float v[4][2];
    for (int i = 0; i < 4; ++i)
        for (int a = 0; a < 2; ++a)
            v[i][a] = theUnitCorners[i][a];
    myEditable = false;
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (node && state && myParms[0].getValue() != 0)
    {
        const UT_Frame &t = state->getCurrentTime();
        for (int i = 0; i < 8; ++i)
        {
            float value;
            // The order of the tests matters: value is not set until evalFloat succeeds. Index 5,
            // top_right.y, goes to v[2][1].
            if (myParms[i].getValue() != 0 && node->evalFloat(myParms[i], value, t) &&
                std::isfinite(value))
                v[i / 2][i % 2] = value;
            // One settable parameter is enough to make the whole shape editable.
            if (myParms[i].getValue() != 0 && canSetParm(myParms[i]))
                myEditable = true;
        }
    }
    for (int i = 0; i < 4; ++i)
    {
        myCorners[i][0] = v[i][0];
        myCorners[i][1] = v[i][1];
        unitToPixels(myCorners[i][0], myCorners[i][1]);
    }
    updateMatrix();
}

void
CIV_CornerPinObject::getCorner(int i, float &x, float &y) const
{
    x = myCorners[i][0];
    y = myCorners[i][1];
}

// Lengths are in view pixels and the comparison is strict. A rectangle of 100 by 45 gets no marks
// at all, since each corner meets an edge of exactly 45.
bool
CIV_CornerPinObject::hasMark(int i) const
{
    auto length = [&](int a, int b) {
        return std::hypot(myCorners[a][0] - myCorners[b][0], myCorners[a][1] - myCorners[b][1]);
    };
    // The two edges that meet at the corner: to the previous and the next.
    return length(i, (i + 3) % 4) > theLongEdge && length(i, (i + 1) % 4) > theLongEdge;
}

void
CIV_CornerPinObject::draw(RE_Render &r)
{
    paint(r);
}

void
CIV_CornerPinObject::pickDraw(RE_Render &r)
{
    paint(r);
}

// Drawing and picking share this code, so what can be grabbed has the same geometry as what is
// seen; a pick pass only widens the lines.
void
CIV_CornerPinObject::paint(RE_Render &r)
{
    if (myParms[0].getValue() == 0)
        return;
    const IV_ViewInfo &rect = getRect();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!(rect.myDisplayWidthF > 0.0f) || !(rect.myDisplayHeightF > 0.0f))
        return;
    UT_Matrix3 m;
    drawMatrix(m);
    float p[4][2];
    for (int i = 0; i < 4; ++i)
    {
        p[i][0] = myCorners[i][0];
        p[i][1] = myCorners[i][1];
        m.transform(p[i][0], p[i][1]);
    }
    float ax, ay;
    frameSize(theArm, ax, ay);
    const bool picking = r.isPicking(), dashed = !myEditable;
    if (dashed)
        r.pushLineStyle(2);
    // A shape that cannot be edited is named 0, 0 instead of HANDLE, so a pick on it does not
    // reach the press handlers.
    auto name = [&](int part) {
        if (dashed)
            pushPickName(r, 0, 0);
        else
            pushPickName(r, HANDLE, part);
    };
    auto lit = [&](int part) { return myHoverHandle == HANDLE && myHoverMask == part; };
    // Edges: left, top, right, bottom by their corners.
    const int edges[4][3] = {{0, 1, 3}, {1, 2, 6}, {2, 3, 12}, {3, 0, 9}};
    r.pushLineWidth(picking ? thePickWidth : 1);
    for (const auto &e : edges)
    {
        // The third number is the sum of the bits of the edge's two corners: the bottom edge joins
        // corners 3 and 0, giving 8 + 1 = 9.
        name(e[2]);
        r.pushColor(gadgetColor(5, lit(e[2])));
        r.drawLine(p[e[0]][0], p[e[0]][1], p[e[1]][0], p[e[1]][1]);
        r.popColor();
    }
    r.popLineWidth();
    r.pushLineWidth(picking ? thePickWidth : 2);
    for (int i = 0; i < 4; ++i)
    {
        if (!hasMark(i))
            continue;
        const int part = 1 << i;
        // Finds the end of a mark's arm, starting at corner i and heading for a neighbour. The
        // angle is taken between transformed points, and the arm has its own length on each axis.
        // For a neighbour straight to the right the angle is 0 and the end lies at x + ax with y
        // unchanged.
        auto step = [&](int to, float &x, float &y) {
            const float theta = std::atan2(p[to][1] - p[i][1], p[to][0] - p[i][0]);
            x = p[i][0] + std::cos(theta) * ax;
            y = p[i][1] + std::sin(theta) * ay;
        };
        float x1, y1, x2, y2;
        step((i + 3) % 4, x1, y1);
        step((i + 1) % 4, x2, y2);
        name(part);
        r.pushColor(gadgetColor(0, lit(part)));
        r.drawLine(x1, y1, p[i][0], p[i][1]);
        r.drawLine(p[i][0], p[i][1], x2, y2);
        r.popColor();
    }
    r.popLineWidth();
    if (dashed)
        r.popLineStyle();
}

// Remembers the pointer and all corners as they were, which drag measures from. The mask is cut to
// the four corner bits. A bloc is opened here only for continuous updates; otherwise the one in
// commitCorners at the release is enough.
void
CIV_CornerPinObject::press(RE_Event &event)
{
    pointerPixels(event, myDragStart[0], myDragStart[1]);
    for (int i = 0; i < 4; ++i)
    {
        myStartCorners[i][0] = myCorners[i][0];
        myStartCorners[i][1] = myCorners[i][1];
    }
    myPressMask = pickSubId(event) & 15;
    setGrab(true);
    CIV_State *state = getCivState();
    if (state && state->isContinuousUpdate())
        beginDragBloc(false, "corner pin change");
}

void
CIV_CornerPinObject::drag(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    pointerPixels(event, myDragPoint[0], myDragPoint[1]);
    // Measured from the press, not from the previous event, so rounding does not add up. With
    // Shift the axis can change in mid-drag, and the corner returns to its starting value on the
    // axis that is dropped.
    float dx = myDragPoint[0] - myDragStart[0], dy = myDragPoint[1] - myDragStart[1];
    if (event.isShiftDown())
    {
        // An offset of (10, -4) becomes (10, 0). When both are equally large the vertical one is
        // kept.
        if (std::fabs(dy) < std::fabs(dx))
            dy = 0.0f;
        else
            dx = 0.0f;
    }
    for (int i = 0; i < 4; ++i)
        if (myPressMask & (1 << i))
        {
            myCorners[i][0] = myStartCorners[i][0] + dx;
            myCorners[i][1] = myStartCorners[i][1] + dy;
        }
    if (isDragging())
        commitCorners(myPressMask);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_CornerPinObject::release(RE_Event &)
{
    if (getGrabFeel() != this)
        return;
    // Inside the continuous bloc, when there is one: a drag is one undo
    // step.
    commitCorners(myPressMask);
    if (isDragging())
        endDragBloc(false);
    setGrab(false);
}

void
CIV_CornerPinObject::nudge(float dx, float dy)
{
    for (auto &corner : myCorners)
    {
        corner[0] += dx;
        corner[1] += dy;
    }
    // 15 is 1 + 2 + 4 + 8, all four corners.
    commitCorners(15);
}

// Converts a copy to unit coordinates, so myCorners stays in pixels for the next drag step. Only
// corners in the mask are written: mask 2 sets parameters 2 and 3 and leaves the other six alone.
void
CIV_CornerPinObject::commitCorners(int mask)
{
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (!node || !state)
        return;
    float v[4][2];
    for (int i = 0; i < 4; ++i)
    {
        v[i][0] = myCorners[i][0];
        v[i][1] = myCorners[i][1];
        pixelsToUnit(v[i][0], v[i][1]);
        // Checked before the bloc opens, so a value that is not finite writes nothing, not even
        // the valid corners; viewChanged then puts back what the node holds.
        if ((mask & (1 << i)) && (!std::isfinite(v[i][0]) || !std::isfinite(v[i][1])))
        {
            viewChanged();
            return;
        }
    }
    // One copy of the time serves all the writes, so the corners land on the same frame.
    const UT_Frame t = state->getCurrentTime();
    beginBloc(OP_BlocType::PARM, false, "corner pin change");
    for (int i = 0; i < 4; ++i)
        if (mask & (1 << i))
        {
            setParm(myParms[2 * i], UT_Value(v[i][0]), t, false);
            setParm(myParms[2 * i + 1], UT_Value(v[i][1]), t, false);
        }
    endBloc(OP_BlocType::PARM, false);
}

void
CIV_CornerPinObject::hoverCorner(RE_Event &event)
{
    // A redraw is posted only when CIVtrackHover returns true, not at every pointer move.
    if (CIVtrackHover(&event, myHoverHandle, myHoverMask))
        refresh(UI_REFRESH_POSTED);
}

void
CIV_CornerPinObject::unhoverCorner(RE_Event &)
{
    if (CIVtrackHover(nullptr, myHoverHandle, myHoverMask))
        refresh(UI_REFRESH_POSTED);
}

bool
CIV_CornerPinObject::registerOverlay()
{
    // A second call keeps the creator that exists.
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Corner Pin", "cornerpin", &createOverlay, true);
    return theCreator != nullptr;
}

void
CIV_CornerPinObject::unregisterOverlay()
{
    delete theCreator;
    // Cleared so that a later registerOverlay makes a new creator and a second unregisterOverlay
    // deletes null, which does nothing.
    theCreator = nullptr;
}

IV_OverlayCreator *
CIV_CornerPinObject::getOverlayCreator()
{
    return theCreator;
}

IV_Overlay *
CIV_CornerPinObject::createOverlay(UI_Object *, IV_State *state, const char *name)
{
    return CIVmakeHandleOverlay<CIV_CornerPinObject>(state, theCreator, name);
}
