/*
 * Shows a node's track offset as a cross in the viewer and lets the user drag or nudge it. The
 * three parameters are read by name in viewChanged, while handleChanged looks up the ids that
 * commitOffset writes through. A drag works in pixels from the point of the press, converts to
 * view units on each move, and reaches the node either continuously or once at release. Both
 * overlay kinds, match move and stabilize, use this one class and differ only in their creator.
 */
#include "CIV_ApplyTrackObject.h"

#include "CIV_HandleOverlay.h"
#include "CIV_State.h"
#include "COP_ApplyTrack.h"
#include "COP_ParmStd.h"
#include "IV_OverlayCreator.h"
#include "IV_ViewInfo.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UT_Value.h"

#include <cmath>
#include <cstring>

namespace {

IV_OverlayCreator *theMatchMove = nullptr;
IV_OverlayCreator *theStabilize = nullptr;
const char *const theNames[3] = {"translationlist.offset.x", "translationlist.offset.y",
                                 "translationlist.translation"};
// Half the cross's arm in screen pixels.
const float theArm = 6.0f;

} // namespace

CIV_ApplyTrackObject::CIV_ApplyTrackObject(IV_State *state) : CIV_OverlayObject(state)
{
    for (PRM_Id &id : myParms)
        id = PRM_Id(0);
    setPickRendered(true);
}

CIV_ApplyTrackObject::~CIV_ApplyTrackObject() = default;

void
CIV_ApplyTrackObject::handleChanged()
{
    CIV_OverlayObject::handleChanged();
    if (OP_Node *node = getNode())
        for (int i = 0; i < 3; ++i)
        {
            // Cleared before the lookup so that an id from the previous node is not carried over.
            myParms[i] = PRM_Id(0);
            node->getParmAddress(theNames[i], myParms[i]);
        }
    viewChanged();
}

void
CIV_ApplyTrackObject::viewChanged()
{
    // Zero is what remains when a component cannot be evaluated or is not finite.
    myOffset[0] = myOffset[1] = 0.0f;
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    // The cast also fails for a null node, so node can be used freely below.
    if (!dynamic_cast<COP_ApplyTrack *>(node) || !state)
    {
        myShown = false;
        refresh(UI_REFRESH_POSTED);
        return;
    }
    const UT_Frame &t = state->getCurrentTime();
    UT_Value on;
    // The cross appears only while the translation parameter evaluates to on at the current time.
    myShown = node->evalValue(theNames[2], on, t) && COP_ParmStd::isOn(on);
    if (myShown)
        for (int i = 0; i < 2; ++i)
        {
            float value;
            if (node->evalFloat(theNames[i], value, t) && std::isfinite(value))
                myOffset[i] = value;
        }
    refresh(UI_REFRESH_POSTED);
}

void
CIV_ApplyTrackObject::draw(RE_Render &r)
{
    paint(r);
}

void
CIV_ApplyTrackObject::pickDraw(RE_Render &r)
{
    paint(r);
}

void
CIV_ApplyTrackObject::paint(RE_Render &r)
{
    const IV_ViewInfo &view = getViewer();
    if (!myShown || !(view.myDisplayWidthF > 0.0f) || !(view.myDisplayHeightF > 0.0f))
        return;
    // Converts the arm from pixels to view units, so the cross keeps its screen size at any zoom:
    // a display 600 pixels wide gives 12 / 600 = 0.02 to each side.
    const float ax = 2.0f * theArm / view.myDisplayWidthF,
                ay = 2.0f * theArm / view.myDisplayHeightF;
    pushPickName(r, 0, 0);
    r.pushColor(gadgetColor(4, getHoverPick() != 0 || getGrabFeel() == this));
    r.drawLine(myOffset[0] - ax, myOffset[1], myOffset[0] + ax, myOffset[1]);
    r.drawLine(myOffset[0], myOffset[1] - ay, myOffset[0], myOffset[1] + ay);
    r.popColor();
}

void
CIV_ApplyTrackObject::pointerPixels(const RE_Event &event, float &x, float &y) const
{
    const IV_ViewInfo &view = getViewer();
    x = float(event.getX() - view.myOriginX);
    // Flips y to grow upwards: with a display height of 480, an event at the origin row becomes
    // 479.
    y = float(view.myDisplayHeight - 1 - (event.getY() - view.myOriginY));
}

void
CIV_ApplyTrackObject::leftPress(RE_Event &event)
{
    if (!myShown)
        return;
    pointerPixels(event, myPressPoint[0], myPressPoint[1]);
    setGrab(true);
    CIV_State *state = getCivState();
    // The bloc is opened only for continuous update; isDragging then tells the drag and the
    // release whether there is one.
    if (state && state->isContinuousUpdate())
        beginDragBloc(false, "offset change");
    myStartOffset[0] = myOffset[0];
    myStartOffset[1] = myOffset[1];
    // Converted in place: from here on myStartOffset holds pixels, the same measure as the press
    // point, while myOffset stays in view units.
    getViewer().toPixels(myStartOffset[0], myStartOffset[1]);
}

void
CIV_ApplyTrackObject::leftDrag(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    pointerPixels(event, myDragPoint[0], myDragPoint[1]);
    float dx = myDragPoint[0] - myPressPoint[0], dy = myDragPoint[1] - myPressPoint[1];
    if (event.isShiftDown())
    {
        // Shift keeps the larger movement and drops the other: (8, 3) becomes (8, 0). On a tie the
        // vertical one is kept.
        if (std::fabs(dy) < std::fabs(dx))
            dy = 0.0f;
        else
            dx = 0.0f;
    }
    // Always start plus total movement, never the last offset plus a step, so rounding does not
    // build up and releasing Shift restores the free position. The sum is in pixels until toUnits
    // converts it.
    myOffset[0] = myStartOffset[0] + dx;
    myOffset[1] = myStartOffset[1] + dy;
    getViewer().toUnits(myOffset[0], myOffset[1]);
    // Without an open bloc the move stays local to the overlay, and the node first hears of it at
    // release.
    if (isDragging())
        commitOffset();
    refresh(UI_REFRESH_POSTED);
}

void
CIV_ApplyTrackObject::leftRelease(RE_Event &event)
{
    if (getGrabFeel() != this)
        return;
    // Inside the continuous bloc, when there is one: a drag is one undo
    // step.
    commitOffset();
    if (isDragging())
        endDragBloc(false);
    setGrab(false);
    UI_Feel::leftRelease(event);
}

void
CIV_ApplyTrackObject::nudge(float dx, float dy)
{
    const IV_ViewInfo &view = getViewer();
    // dx and dy are pixels: 3 on a display 600 wide adds 0.005. An axis without size is skipped to
    // avoid dividing by zero.
    if (view.myDisplayWidthF > 0.0f)
        myOffset[0] += dx / view.myDisplayWidthF;
    if (view.myDisplayHeightF > 0.0f)
        myOffset[1] += dy / view.myDisplayHeightF;
    commitOffset();
}

void
CIV_ApplyTrackObject::commitOffset()
{
    OP_Node *node = getNode();
    CIV_State *state = getCivState();
    if (!node || !state)
        return;
    // A bad number is never written; viewChanged reads the node's own values back in its place.
    if (!std::isfinite(myOffset[0]) || !std::isfinite(myOffset[1]))
    {
        viewChanged();
        return;
    }
    const UT_Frame t = state->getCurrentTime();
    // One bloc around both writes makes x and y a single change.
    beginBloc(OP_BlocType::PARM, false, "apply track change");
    setParm(myParms[0], UT_Value(myOffset[0]), t, false);
    setParm(myParms[1], UT_Value(myOffset[1]), t, false);
    endBloc(OP_BlocType::PARM, false);
}

bool
CIV_ApplyTrackObject::registerOverlay()
{
    // A creator that already exists is kept, so calling this again is harmless.
    if (!theMatchMove)
        theMatchMove = new IV_OverlayCreator("Match Move", "matchmove", &createOverlay, true);
    if (!theStabilize)
        theStabilize = new IV_OverlayCreator("Stabilize", "stabilize", &createOverlay, true);
    return theMatchMove && theStabilize;
}

void
CIV_ApplyTrackObject::unregisterOverlay()
{
    delete theMatchMove;
    // Reset to null so that registerOverlay can create it anew.
    theMatchMove = nullptr;
    delete theStabilize;
    theStabilize = nullptr;
}

IV_OverlayCreator *
CIV_ApplyTrackObject::getMatchMoveCreator()
{
    return theMatchMove;
}

IV_OverlayCreator *
CIV_ApplyTrackObject::getStabilizeCreator()
{
    return theStabilize;
}

IV_Overlay *
CIV_ApplyTrackObject::createOverlay(UI_Object *, IV_State *state, const char *name)
{
    // Any name other than the match move creator's, null included, falls to the stabilize creator.
    const bool matchMove = theMatchMove && name && std::strcmp(name, theMatchMove->getName()) == 0;
    return CIVmakeHandleOverlay<CIV_ApplyTrackObject>(
        state, matchMove ? theMatchMove : theStabilize, name);
}
