/*
 * Lets the user drag a line whose two ends are four float parameters of the node. handleChanged
 * looks up the parameter addresses and viewChanged reads their values into myStart and myEnd,
 * which paint uses for both drawing and picking. press, drag and release move these copies, and
 * commitLine writes them back to the node.
 */
#include "CIV_GradientObject.h"

#include "CIV_HandleOverlay.h"
#include "CIV_State.h"
#include "IV_OverlayCreator.h"
#include "IV_ViewInfo.h"
#include "OP_Node.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UT_Value.h"

#include <cmath>
#include <string>

namespace {

IV_OverlayCreator *theCreator = nullptr;
// The order is shared by myParms and by the value arrays in viewChanged and commitLine: 0 and 1
// are the start, 2 and 3 the end.
const char *const theNames[4] = {"line_start.x", "line_start.y", "line_end.x", "line_end.y"};

} // namespace

CIV_GradientObject::CIV_GradientObject(IV_State *state) : CIV_OverlayObject(state)
{
    for (PRM_Id &id : myParms)
        id = PRM_Id(0);
    setPressHandlers(1, &CIV_GradientObject::press, &CIV_GradientObject::drag,
                     &CIV_GradientObject::release);
    setHoverHandlers(1, &CIV_GradientObject::hover, &CIV_GradientObject::hover,
                     &CIV_GradientObject::unhover);
    setPickRendered(true);
}

CIV_GradientObject::~CIV_GradientObject() = default;

void
CIV_GradientObject::handleChanged()
{
    CIV_OverlayObject::handleChanged();
    OP_Node *node = getNode();
    for (int i = 0; i < 4; ++i)
    {
        // Cleared first, so that a name the new node lacks does not keep the address found on the
        // previous node.
        myParms[i] = PRM_Id(0);
        // The line's parameters may sit in the node's "gradient" group.
        if (node && !node->getParmAddress(theNames[i], myParms[i]))
            node->getParmAddress((std::string("gradient.") + theNames[i]).c_str(), myParms[i]);
    }
    viewChanged();
}

void
CIV_GradientObject::viewChanged()
{
    // While a drag bloc is open the pointer decides where the line is, and reading the node here
    // would overwrite the copies being dragged.
    if (isDragging())
        return;
    // A default stays for each parameter that is missing, cannot be evaluated or is not finite, so
    // the line can always be drawn.
    float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (node && state)
        for (int i = 0; i < 4; ++i)
        {
            float value;
            if (myParms[i].getValue() != 0 &&
                node->evalFloat(myParms[i], value, state->getCurrentTime()) &&
                std::isfinite(value))
                v[i] = value;
        }
    myStart[0] = v[0];
    myStart[1] = v[1];
    myEnd[0] = v[2];
    myEnd[1] = v[3];
    refresh(UI_REFRESH_POSTED);
}

void
CIV_GradientObject::getLine(float &sx, float &sy, float &ex, float &ey) const
{
    sx = myStart[0];
    sy = myStart[1];
    ex = myEnd[0];
    ey = myEnd[1];
}

void
CIV_GradientObject::draw(RE_Render &r)
{
    paint(r);
}

void
CIV_GradientObject::pickDraw(RE_Render &r)
{
    paint(r);
}

void
CIV_GradientObject::paint(RE_Render &r)
{
    const IV_ViewInfo &view = getViewer();
    // Written as a negated test so that NaN is refused along with zero; both sizes are divisors
    // below.
    if (!(view.myDisplayWidthF > 0.0f) || !(view.myDisplayHeightF > 0.0f))
        return;
    const IV_State *state = getState();
    const float size = float(state ? state->getHandleSize() : 8);
    // The handle size in unit space: 8 pixels on an image 400 wide are 0.02, so the squares keep
    // their size on screen.
    const float sx = size / view.myDisplayWidthF, sy = size / view.myDisplayHeightF;
    const bool picking = r.isPicking();
    // The line is widened for picking only, which makes it easier to hit without looking thicker.
    if (picking)
        r.pushLineWidth(5);
    auto lit = [&](int part) { return myHoverHandle == 1 && myHoverPart == part; };
    // The line goes first and the squares after it, so that they lie on top where they overlap its
    // ends.
    pushPickName(r, 1, 3);
    r.pushColor(gadgetColor(1, lit(3)));
    r.drawLine(myStart[0], myStart[1], myEnd[0], myEnd[1]);
    r.popColor();
    const float *ends[2] = {myStart, myEnd};
    for (int part = 1; part <= 2; ++part)
    {
        pushPickName(r, 1, part);
        r.pushColor(gadgetColor(6, lit(part)));
        r.fillRect(ends[part - 1][0] - sx / 2, ends[part - 1][1] - sy / 2, sx, sy);
        r.popColor();
    }
    if (picking)
        r.popLineWidth();
}

void
CIV_GradientObject::pointer(const RE_Event &event, float &x, float &y) const
{
    getViewer().viewerToUnit(event.getX(), event.getY(), x, y);
}

void
CIV_GradientObject::press(RE_Event &event)
{
    // The part number doubles as a bit mask: 1 moves the start, 2 the end, and 3, the line, has
    // both bits set and moves both.
    myPressMask = pickSubId(event);
    pointer(event, myLastPoint[0], myLastPoint[1]);
    CIV_State *state = getCivState();
    // Without continuous update no bloc is opened, so drag only moves the line on screen and the
    // single write comes at the release.
    if (state && state->isContinuousUpdate())
        beginDragBloc(false, "gradient change");
    setGrab(true);
}

void
CIV_GradientObject::drag(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    float x, y;
    pointer(event, x, y);
    // Movement is added step by step, so a square grabbed off its centre does not jump to the
    // pointer.
    const float dx = x - myLastPoint[0], dy = y - myLastPoint[1];
    if (myPressMask & 1)
    {
        myStart[0] += dx;
        myStart[1] += dy;
    }
    if (myPressMask & 2)
    {
        myEnd[0] += dx;
        myEnd[1] += dy;
    }
    myLastPoint[0] = x;
    myLastPoint[1] = y;
    refresh(UI_REFRESH_POSTED);
    if (isDragging())
        commitLine();
}

void
CIV_GradientObject::release(RE_Event &)
{
    if (getGrabFeel() != this)
        return;
    // Written before the bloc ends, so that the final position belongs to the same bloc as the
    // steps.
    commitLine();
    if (isDragging())
        endDragBloc(false);
    setGrab(false);
}

void
CIV_GradientObject::commitLine()
{
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (!node || !state)
        return;
    const float v[4] = {myStart[0], myStart[1], myEnd[0], myEnd[1]};
    // All four values are checked before the first write, so a bad one cannot leave the node with
    // half a line.
    for (float value : v)
        if (!std::isfinite(value))
            return;
    const UT_Frame t = state->getCurrentTime();
    for (int i = 0; i < 4; ++i)
        setParm(myParms[i], UT_Value(v[i]), t, false);
}

void
CIV_GradientObject::hover(RE_Event &event)
{
    if (CIVtrackHover(&event, myHoverHandle, myHoverPart))
        refresh(UI_REFRESH_POSTED);
}

void
CIV_GradientObject::unhover(RE_Event &)
{
    if (CIVtrackHover(nullptr, myHoverHandle, myHoverPart))
        refresh(UI_REFRESH_POSTED);
}

bool
CIV_GradientObject::registerOverlay()
{
    // Repeated calls keep the one creator. unregisterOverlay clears the pointer after deleting, so
    // registering again makes a new one.
    if (!theCreator)
        theCreator = new IV_OverlayCreator("Gradient", "gradient", &createOverlay, true);
    return theCreator != nullptr;
}

void
CIV_GradientObject::unregisterOverlay()
{
    delete theCreator;
    theCreator = nullptr;
}

IV_OverlayCreator *
CIV_GradientObject::getOverlayCreator()
{
    return theCreator;
}

IV_Overlay *
CIV_GradientObject::createOverlay(UI_Object *, IV_State *state, const char *name)
{
    return CIVmakeHandleOverlay<CIV_GradientObject>(state, theCreator, name);
}
