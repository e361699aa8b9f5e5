/*
 * Holds editable copies of one track point's curves and moves them between the node, the pointer
 * and the tracker. loadFromNode fills the copies, pointer drags change only those, and
 * commitToNode sends them back as one change. A gesture runs press, drag, release and is committed
 * at release while this object holds the grab. For tracking, buildTrackOp must come before
 * applyTrackResult, which reads the tracker that the former kept. Positions and offsets are
 * fractions of the image, while box sizes are stored in pixels and converted by featureSize and
 * searchSize.
 */
#include "CIV_TrackObject.h"

#include "CIV_State.h"
#include "COP_Track.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_Track.h"
#include "IV_Settings.h"
#include "IV_ViewInfo.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Indexed by Curve, so the order must match that enum. Each x stands directly before its y, which
// isEditable and the box handlers rely on when they add 1 to an index.
const char *const theCurveNames[CIV_TrackObject::NUM_CURVES] = {
    "position.x",      "position.y",      "error",       "offset.x",
    "offset.y",        "ftr_size.x",      "ftr_size.y",  "search_size.x",
    "search_size.y",   "search_offset.x", "search_offset.y", "method_list.ref_frame"};

// The order in which a commit sends the curves.
const int theCommitOrder[CIV_TrackObject::NUM_CURVES] = {
    CIV_TrackObject::POS_X,          CIV_TrackObject::POS_Y,
    CIV_TrackObject::ERROR,          CIV_TrackObject::FEATURE_W,
    CIV_TrackObject::FEATURE_H,      CIV_TrackObject::SEARCH_W,
    CIV_TrackObject::SEARCH_H,       CIV_TrackObject::SEARCH_OFFSET_X,
    CIV_TrackObject::SEARCH_OFFSET_Y, CIV_TrackObject::OFFSET_X,
    CIV_TrackObject::OFFSET_Y,       CIV_TrackObject::REF_FRAME};

const char *const theBlocLabel = "track point change";

} // namespace

CIV_TrackObject::CIV_TrackObject(IV_State *state)
    : CIV_OverlayObject(state), myCurves(NUM_CURVES, FC_Curve(UT_Value::FLOAT)),
      myIds(NUM_CURVES), myPresent(NUM_CURVES, false)
{
    setPressHandlers(POINT_PART, &CIV_TrackObject::pointPress, &CIV_TrackObject::pointDrag,
                     &CIV_TrackObject::pointRelease);
    setPressHandlers(FEATURE_PART, &CIV_TrackObject::featurePress,
                     &CIV_TrackObject::featureDrag, &CIV_TrackObject::featureRelease);
    setPressHandlers(SEARCH_PART, &CIV_TrackObject::searchPress, &CIV_TrackObject::searchDrag,
                     &CIV_TrackObject::searchRelease);
    // The loop needs the three part numbers to stay consecutive, 1 to 3.
    for (int part = POINT_PART; part <= SEARCH_PART; ++part)
        setHoverHandlers(part, &CIV_TrackObject::hoverEnter, &CIV_TrackObject::hoverMove,
                         &CIV_TrackObject::hoverLeave);
    setPickRendered(true);
}

CIV_TrackObject::~CIV_TrackObject()
{
    IM_Op::decRef(myTrackOp);
}

const char *
CIV_TrackObject::getCurveName(int curve)
{
    // The bounds check keeps an index such as NUM_CURVES from reading past the table.
    return curve >= 0 && curve < NUM_CURVES ? theCurveNames[curve] : "";
}

// Only records which point is meant; the copies stay as they were until loadFromNode runs.
void
CIV_TrackObject::setEntry(const MSG_Address &node, int index)
{
    myNode = node;
    myIndex = index;
}

// Looks the node up on each call, so no pointer is kept that could outlive it. The result is also
// null when the address leads to a node of another type.
COP_Track *
CIV_TrackObject::getTrackNode() const
{
    return dynamic_cast<COP_Track *>(OP_Node::lookup(myNode));
}

PRM_List *
CIV_TrackObject::getEntry() const
{
    COP_Track *track = getTrackNode();
    // The index is tested before the cast, since -1 would turn into a huge unsigned number.
    return track && myIndex >= 0 ? track->getPoint(unsigned(myIndex)) : nullptr;
}

UT_Frame
CIV_TrackObject::now() const
{
    const IV_State *state = getState();
    return state ? state->getCurrentTime() : UT_Frame(1.0f);
}

void
CIV_TrackObject::viewChanged()
{
    loadFromNode();
    CIV_OverlayObject::viewChanged();
}

// Overwrites the copies, so edits not yet committed are lost. Without an entry everything stays as
// it was.
void
CIV_TrackObject::loadFromNode()
{
    PRM_List *entry = getEntry();
    if (!entry)
        return;
    for (int c = 0; c < NUM_CURVES; ++c)
    {
        auto *parm = dynamic_cast<PRM_Parm *>(entry->findChild(theCurveNames[c]));
        myPresent[size_t(c)] = parm && parm->getCurve();
        // A curve the entry lacks keeps its old copy but is marked absent, so commitToNode passes
        // over it and does not send it under a stale id.
        if (!myPresent[size_t(c)])
        {
            if (c == REF_FRAME)
                std::printf("Couldn't get ref frame\n");
            continue;
        }
        myCurves[size_t(c)] = *parm->getCurve();
        myIds[size_t(c)] = parm->getId();
    }
    if (auto *color = dynamic_cast<PRM_Parm *>(entry->findChild("overlay_color_index")))
        color->getInt(myColorIndex, now());
    if (COP_Track *track = getTrackNode())
        track->getPointName(unsigned(myIndex), myName);
}

void
CIV_TrackObject::commitToNode()
{
    if (!getEntry())
        return;
    // The early return stands before the bloc is opened, so beginBloc and endBloc stay paired.
    beginBloc(OP_BlocType::PARM, false, theBlocLabel);
    for (int c : theCommitOrder)
        if (myPresent[size_t(c)])
            setCurve(myIds[size_t(c)], myCurves[size_t(c)], false);
    endBloc(OP_BlocType::PARM, false);
}

// Gives 0 for an index out of range or a curve that cannot be evaluated. An integer result is
// converted, so callers work in floats throughout.
float
CIV_TrackObject::value(int curve, const UT_Frame &frame) const
{
    UT_Value v;
    if (curve < 0 || curve >= NUM_CURVES || !myCurves[size_t(curve)].evaluate(v, frame))
        return 0.0f;
    return v.getType() == UT_Value::INT ? float(v.getInt()) : v.getFloat();
}

void
CIV_TrackObject::setCurveValue(int curve, const UT_Frame &frame, float value, bool force)
{
    if (myLocked || curve < 0 || curve >= NUM_CURVES)
        return;
    FC_Curve &c = myCurves[size_t(curve)];
    // Integer curves get the nearest whole number: 2.4 becomes 2 and 2.5 becomes 3. A plain cast
    // would cut 2.9 down to 2.
    const UT_Value v = c.getValueType() == UT_Value::INT
                           ? UT_Value(int(std::floor(value + 0.5f)))
                           : UT_Value(value);
    const CIV_State *state = getCivState();
    // Without force or auto key, a curve that has keys but none at the frame is left alone: with
    // keys at 10 and 20, a drag at 15 changes nothing.
    if (force || (state && state->getAutoKey(-1)))
        c.setKey(v, frame, FC_Curve::SPLIT_REPLACE);
    else if (c.getNumKeys() == 0)
        c.setValueAt(v, frame);
    else if (hasKeyAt(curve, frame))
        c.setKey(v, frame, FC_Curve::SPLIT_REPLACE);
}

// The nearest key may lie at another time: with keys at 10 and 20, time 12 finds 10, and the
// comparison then says no. The curve index is not checked here, so callers must pass a valid one.
bool
CIV_TrackObject::hasKeyAt(int curve, const UT_Frame &time) const
{
    const FC_Curve &c = myCurves[size_t(curve)];
    const int nearest = c.getNearestKeyIndex(time);
    return nearest >= 0 && c.getKey(unsigned(nearest)).getTime().compare(time) == 0;
}

// Passes no value to insertKey, so the new key takes what the curve already gives at that time.
void
CIV_TrackObject::addKeepingValue(int curve, const UT_Frame &time)
{
    if (!myLocked)
        myCurves[size_t(curve)].insertKey(time, FC_Curve::SPLIT_REPLACE);
}

// Tests the part's x and y curves by the same rule as setCurveValue. One of the two is enough: a
// point whose x has a key here while y is keyed elsewhere can be dragged, and then x moves and y
// stays.
bool
CIV_TrackObject::isEditable(int part) const
{
    if (myLocked || !getEntry())
        return false;
    int first = POS_X;
    if (part == FEATURE_PART)
        first = FEATURE_W;
    else if (part == SEARCH_PART)
        first = SEARCH_W;
    const CIV_State *state = getCivState();
    if (state && state->getAutoKey(-1))
        return true;
    const UT_Frame t = now();
    for (int c = first; c <= first + 1; ++c)
        if (myCurves[size_t(c)].getNumKeys() == 0 || hasKeyAt(c, t))
            return true;
    return false;
}

// --- Sizes ---------------------------------------------------------------------

void
CIV_TrackObject::unitsPerPixel(float &ux, float &uy) const
{
    // Set first, so that without a state the box sizes come out as 0 and the size setters return
    // before dividing.
    ux = uy = 0.0f;
    const IV_State *state = getState();
    if (!state)
        return;
    // The sizes are the node's own pixels: the viewer may show each wider
    // than it is tall (the accurate pixel ratio).
    state->getUnitsPerPixel(ux, uy);
    float ax = 1.0f, ay = 1.0f;
    state->getPixelRatioFactor(ax, ay);
    ux *= ax;
    uy *= ay;
}

void
CIV_TrackObject::unitsPerScreenPixel(float &ux, float &uy) const
{
    const IV_ViewInfo &view = getViewer();
    // The whole display width counts as 1 unit: at 800 pixels, one screen pixel is 0.00125 units.
    // An empty view gives 0, on which paint draws nothing.
    ux = view.myDisplayWidthF > 0 ? 1.0f / view.myDisplayWidthF : 0.0f;
    uy = view.myDisplayHeightF > 0 ? 1.0f / view.myDisplayHeightF : 0.0f;
}

float
CIV_TrackObject::magniFactor() const
{
    const IV_State *state = getState();
    return state && state->getMagniZoom() ? float(IV_Settings::magniZoomFactor()) : 1.0f;
}

void
CIV_TrackObject::featureSize(const UT_Frame &frame, float &w, float &h) const
{
    float ux, uy;
    unitsPerPixel(ux, uy);
    const float m = magniFactor();
    // With 0.001 units per pixel and a factor of 1, a stored width of 20 gives 0.02 units.
    w = value(FEATURE_W, frame) * ux * m;
    h = value(FEATURE_H, frame) * uy * m;
}

void
CIV_TrackObject::searchSize(const UT_Frame &frame, float &w, float &h) const
{
    float ux, uy;
    unitsPerPixel(ux, uy);
    const float m = magniFactor();
    w = value(SEARCH_W, frame) * ux * m;
    h = value(SEARCH_H, frame) * uy * m;
}

void
CIV_TrackObject::setFeatureSize(const UT_Frame &frame, float w, float h)
{
    float ux, uy;
    unitsPerPixel(ux, uy);
    if (ux <= 0 || uy <= 0)
        return;
    float fw, fh, sw, sh;
    // Both sizes are read before anything is stored, because the search box must grow by the same
    // amount as the feature box. Once the new width is set, featureSize would return that one and
    // the difference would be lost.
    featureSize(frame, fw, fh);
    searchSize(frame, sw, sh);
    // A pattern has at least one pixel each way.
    setCurveValue(FEATURE_W, frame, std::max(1.0f, std::floor(w / ux + 0.5f)), false);
    setCurveValue(FEATURE_H, frame, std::max(1.0f, std::floor(h / uy + 0.5f)), false);
    // Comes after the feature size is stored, since setSearchSize reads that back as its lower
    // limit.
    setSearchSize(frame, sw + (w - fw), sh + (h - fh));
}

void
CIV_TrackObject::setSearchSize(const UT_Frame &frame, float w, float h)
{
    float ux, uy;
    unitsPerPixel(ux, uy);
    if (ux <= 0 || uy <= 0)
        return;
    float fw, fh;
    featureSize(frame, fw, fh);
    // A negative size counts by its absolute value, and the search box is held to at least the
    // feature size: 0.01 asked for with a feature width of 0.02 gives 0.02.
    w = std::max(std::fabs(w), fw);
    h = std::max(std::fabs(h), fh);
    setCurveValue(SEARCH_W, frame, std::floor(w / ux + 0.5f), false);
    setCurveValue(SEARCH_H, frame, std::floor(h / uy + 0.5f), false);
}

// --- Tracking ----------------------------------------------------------------

EXEC_ProcessNode *
CIV_TrackObject::buildTrackOp(const IM_Context &context, EXEC_ProcessList &list, bool forward)
{
    // The old tracker is dropped and the pointer cleared before the checks, so when one of them
    // fails applyTrackResult finds no tracker and cannot key an earlier step's result.
    IM_Op::decRef(myTrackOp);
    myTrackOp = nullptr;
    COP_Track *track = getTrackNode();
    if (!track || myIndex < 0)
        return nullptr;
    EXEC_ProcessNode *step = track->buildTrackStep(unsigned(myIndex), context, list, forward);
    auto *op = step ? dynamic_cast<IM_Track *>(step->getOp()) : nullptr;
    if (!op)
        return nullptr;
    // An empty feature box (now or at the reference frame) has nothing to
    // follow: the tracker would only hand the search centre back.
    int w = 0, h = 0, rw = 0, rh = 0;
    op->getPatternSize(w, h);
    op->getReferenceSize(rw, rh);
    if (w < 1 || h < 1 || rw < 1 || rh < 1)
        return nullptr;
    myTrackOp = op;
    // This reference keeps the tracker available to applyTrackResult after the process list is
    // done with it, until the next build or the destructor drops it.
    IM_Op::incRef(myTrackOp);
    // A step into frame 11 comes from 10 going forward and from 12 going backward.
    myFromFrame = UT_Frame(float(context.getFrame()) + (forward ? -1.0f : 1.0f));
    return step;
}

void
CIV_TrackObject::applyTrackResult(const UT_Frame &frame)
{
    COP_Track *track = getTrackNode();
    if (!myTrackOp || !track || myLocked)
        return;
    IM_Context context;
    // Quality and scale match the context that trackStep builds, so the position is divided by the
    // size that belongs to it.
    context.setQuality(IM_Context::HIGH);
    context.setFrame(frame);
    context.setScale(1.0f, 1.0f);
    int width = 0, height = 0;
    // An unknown output size says nothing of where the point went.
    if (!track->getFullSize(width, height, context) || width <= 0 || height <= 0)
        return;
    float x = 0.0f, y = 0.0f, error = 1.0f;
    if (!myTrackOp->getPosition(x, y) || !myTrackOp->getMatchError(error))
        return;
    // A point placed without keys has one value at every frame. Its first
    // tracked key would move it at the frame tracked from too (where the
    // first step took its pattern), and every later step would follow a
    // pattern beside the feature: that frame keeps the value it had.
    for (int c : {POS_X, POS_Y, ERROR})
        if (myCurves[size_t(c)].getNumKeys() == 0 && myFromFrame.compare(frame) != 0)
            myCurves[size_t(c)].insertKey(myFromFrame, FC_Curve::SPLIT_REPLACE);
    // The tracker follows the feature centre, which is position plus offset, so the offset comes
    // off again: 960 in a width of 1920 with an offset of 0.1 gives 0.5 - 0.1 = 0.4. Force makes
    // the key even with auto key off.
    setCurveValue(POS_X, frame, x / float(width) - value(OFFSET_X, frame), true);
    setCurveValue(POS_Y, frame, y / float(height) - value(OFFSET_Y, frame), true);
    setCurveValue(ERROR, frame, error, true);
    commitToNode();
}

// --- Pointer -----------------------------------------------------------------

void
CIV_TrackObject::pointer(const RE_Event &event, float &x, float &y) const
{
    getViewer().viewerToUnit(event.getX(), event.getY(), x, y);
}

// Ctrl changes the reference key and does not set myDraggingPoint, so moving the pointer
// afterwards leaves the point in place. The grab is taken all the same, because release commits
// only while it is held.
void
CIV_TrackObject::pointPress(RE_Event &event)
{
    const UT_Frame t = now();
    if (event.isCtrlDown())
    {
        FC_Curve &ref = myCurves[REF_FRAME];
        if (!myLocked && hasKeyAt(REF_FRAME, t))
        {
            // One key is removed only when there are at least two, so a Ctrl-click cannot empty
            // the curve.
            if (ref.getNumKeys() >= 2)
                ref.removeKey(unsigned(ref.getNearestKeyIndex(t)));
        }
        else
            addKeepingValue(REF_FRAME, t);
    }
    else
    {
        float x, y;
        pointer(event, x, y);
        // Keeps the gap between pointer and point so that the point does not jump on the first
        // drag: point at 0.50 and press at 0.52 give -0.02, and dragging to 0.60 puts the point at
        // 0.58.
        myGrabOffset[0] = value(POS_X, t) - x;
        myGrabOffset[1] = value(POS_Y, t) - y;
        myDraggingPoint = true;
    }
    setGrab(true);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_TrackObject::pointDrag(RE_Event &event)
{
    if (!myDraggingPoint || getGrabFeel() != this)
        return;
    const UT_Frame t = now();
    float x, y;
    pointer(event, x, y);
    setCurveValue(POS_X, t, x + myGrabOffset[0], false);
    setCurveValue(POS_Y, t, y + myGrabOffset[1], false);
    setCurveValue(ERROR, t, 0.0f, false);
    // The first drag event at a frame adds the key; later ones find it and leave it.
    if (!hasKeyAt(REF_FRAME, t))
        addKeepingValue(REF_FRAME, t);
    refresh(UI_REFRESH_POSTED);
}

// Shared end of a gesture for all three handles. Drags touch only the copies, so this is the
// single commit for the whole movement; without the grab nothing is sent.
void
CIV_TrackObject::release(RE_Event &)
{
    if (getGrabFeel() == this)
    {
        commitToNode();
        setGrab(false);
        refresh(UI_REFRESH_POSTED);
    }
    myDraggingPoint = false;
    myMovingBox = false;
}

void
CIV_TrackObject::pointRelease(RE_Event &event)
{
    release(event);
}

void
CIV_TrackObject::boxPress(RE_Event &event, bool search)
{
    const UT_Frame t = now();
    float x, y;
    pointer(event, x, y);
    if (event.isCtrlDown())
    {
        myMovingBox = true;
        const int cx = search ? SEARCH_OFFSET_X : OFFSET_X;
        // With the offsets at press kept, boxDrag adds the full distance from the press point on
        // each event and rounding does not pile up from step to step.
        myStartOffset[0] = value(cx, t);
        myStartOffset[1] = value(cx + 1, t);
        myPress[0] = x;
        myPress[1] = y;
    }
    else
    {
        float w, h;
        if (search)
            searchSize(t, w, h);
        else
            featureSize(t, w, h);
        // Resizing works on half sizes measured from the point. Box 0.10 wide, point at 0.50,
        // press at 0.548: 0.05 - 0.048 = 0.002 is kept, and a drag to 0.568 gives 0.068 + 0.002 =
        // 0.07, so a width of 0.14.
        myGrabOffset[0] = 0.5f * w - std::fabs(x - value(POS_X, t));
        myGrabOffset[1] = 0.5f * h - std::fabs(y - value(POS_Y, t));
        myMovingBox = false;
    }
    setGrab(true);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_TrackObject::boxDrag(RE_Event &event, bool search)
{
    if (getGrabFeel() != this)
        return;
    const UT_Frame t = now();
    float x, y;
    pointer(event, x, y);
    if (myMovingBox)
    {
        const int cx = search ? SEARCH_OFFSET_X : OFFSET_X;
        setCurveValue(cx, t, x - myPress[0] + myStartOffset[0], false);
        setCurveValue(cx + 1, t, y - myPress[1] + myStartOffset[1], false);
    }
    else
    {
        // The kept gap is negative when the press was farther from the point than half the width,
        // so the sum can fall below zero and is made positive before it is doubled.
        const float hx = std::fabs(std::fabs(x - value(POS_X, t)) + myGrabOffset[0]);
        const float hy = std::fabs(std::fabs(y - value(POS_Y, t)) + myGrabOffset[1]);
        if (search)
            setSearchSize(t, 2.0f * hx, 2.0f * hy);
        else
            setFeatureSize(t, 2.0f * hx, 2.0f * hy);
    }
    refresh(UI_REFRESH_POSTED);
}

void
CIV_TrackObject::featurePress(RE_Event &event)
{
    boxPress(event, false);
}

void
CIV_TrackObject::featureDrag(RE_Event &event)
{
    boxDrag(event, false);
}

void
CIV_TrackObject::featureRelease(RE_Event &event)
{
    release(event);
}

void
CIV_TrackObject::searchPress(RE_Event &event)
{
    boxPress(event, true);
}

void
CIV_TrackObject::searchDrag(RE_Event &event)
{
    boxDrag(event, true);
}

void
CIV_TrackObject::searchRelease(RE_Event &event)
{
    release(event);
}

void
CIV_TrackObject::hover(RE_Event &event)
{
    const int part = handleIndex(event);
    // Pointer moves within one part cause no redraw; only a change of part does.
    if (part != myHoverPart)
    {
        myHoverPart = part;
        refresh(UI_REFRESH_POSTED);
    }
}

void
CIV_TrackObject::hoverEnter(RE_Event &event)
{
    hover(event);
}

void
CIV_TrackObject::hoverMove(RE_Event &event)
{
    hover(event);
}

void
CIV_TrackObject::hoverLeave(RE_Event &)
{
    if (myHoverPart != NO_PART)
    {
        myHoverPart = NO_PART;
        refresh(UI_REFRESH_POSTED);
    }
}
