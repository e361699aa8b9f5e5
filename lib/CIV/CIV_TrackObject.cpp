#include "CIV_TrackObject.h"

#include "CIV_State.h"
#include "COP_Track.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_Track.h"
#include "IV_Settings.h"
#include "IV_ViewInfo.h"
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

// A zoom factor as the size of one image pixel in screen pixels.
float
zoomScale(int zoom)
{
    if (zoom >= 1)
        return float(zoom);
    if (zoom <= -2)
        return 1.0f / float(-zoom);
    return 1.0f;
}

// A display switch of the viewer's value table; the default while absent.
bool
shown(const IV_State *state, const char *key, bool fallback)
{
    int value = 0;
    if (state && state->getExtraValues().getInt(key, value))
        return value != 0;
    return fallback;
}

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
    return curve >= 0 && curve < NUM_CURVES ? theCurveNames[curve] : "";
}

void
CIV_TrackObject::setEntry(const MSG_Address &node, int index)
{
    myNode = node;
    myIndex = index;
}

COP_Track *
CIV_TrackObject::getTrackNode() const
{
    return dynamic_cast<COP_Track *>(OP_Node::lookup(myNode));
}

PRM_List *
CIV_TrackObject::getEntry() const
{
    COP_Track *track = getTrackNode();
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
    beginBloc(0, false, theBlocLabel);
    for (int c : theCommitOrder)
        if (myPresent[size_t(c)])
            setCurve(myIds[size_t(c)], myCurves[size_t(c)], false);
    endBloc(0, false);
}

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
    const UT_Value v = c.getValueType() == UT_Value::INT
                           ? UT_Value(int(std::floor(value + 0.5f)))
                           : UT_Value(value);
    const CIV_State *state = getCivState();
    if (force || (state && state->getAutoKey(-1)))
        c.setKey(v, frame, FC_Curve::SPLIT_REPLACE);
    else if (c.getNumKeys() == 0)
        c.setValueAt(v, frame);
    else if (hasKeyAt(curve, frame))
        c.setKey(v, frame, FC_Curve::SPLIT_REPLACE);
}

bool
CIV_TrackObject::hasKeyAt(int curve, const UT_Frame &time) const
{
    const FC_Curve &c = myCurves[size_t(curve)];
    const int nearest = c.getNearestKeyIndex(time);
    return nearest >= 0 && c.getKey(unsigned(nearest)).getTime().compare(time) == 0;
}

void
CIV_TrackObject::addKeepingValue(int curve, const UT_Frame &time)
{
    if (!myLocked)
        myCurves[size_t(curve)].insertKey(time, FC_Curve::SPLIT_REPLACE);
}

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
    ux = uy = 0.0f;
    const IV_State *state = getState();
    if (!state)
        return;
    int zx = 1, zy = 1;
    state->getZoomFactor(true, zx, zy);
    float sx = 1.0f, sy = 1.0f;
    state->getScaleFactor(sx, sy);
    const IV_ViewInfo &view = getViewer();
    if (view.myDisplayWidthF > 0)
        ux = sx * zoomScale(zx) / view.myDisplayWidthF;
    if (view.myDisplayHeightF > 0)
        uy = sy * zoomScale(zy) / view.myDisplayHeightF;
}

void
CIV_TrackObject::unitsPerScreenPixel(float &ux, float &uy) const
{
    const IV_ViewInfo &view = getViewer();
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
    featureSize(frame, fw, fh);
    searchSize(frame, sw, sh);
    // A pattern has at least one pixel each way.
    setCurveValue(FEATURE_W, frame, std::max(1.0f, std::floor(w / ux + 0.5f)), false);
    setCurveValue(FEATURE_H, frame, std::max(1.0f, std::floor(h / uy + 0.5f)), false);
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
    w = std::max(std::fabs(w), fw);
    h = std::max(std::fabs(h), fh);
    setCurveValue(SEARCH_W, frame, std::floor(w / ux + 0.5f), false);
    setCurveValue(SEARCH_H, frame, std::floor(h / uy + 0.5f), false);
}

// --- Tracking ----------------------------------------------------------------

EXEC_ProcessNode *
CIV_TrackObject::buildTrackOp(const IM_Context &context, EXEC_ProcessList &list, bool forward)
{
    IM_Op::decRef(myTrackOp);
    myTrackOp = nullptr;
    COP_Track *track = getTrackNode();
    if (!track || myIndex < 0)
        return nullptr;
    EXEC_ProcessNode *step = track->buildTrackStep(unsigned(myIndex), context, list, forward);
    auto *op = step ? dynamic_cast<IM_Track *>(step->getOp()) : nullptr;
    if (!op)
        return nullptr;
    myTrackOp = op;
    IM_Op::incRef(myTrackOp);
    return step;
}

void
CIV_TrackObject::applyTrackResult(const UT_Frame &frame)
{
    COP_Track *track = getTrackNode();
    if (!myTrackOp || !track || myLocked)
        return;
    IM_Context context;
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

void
CIV_TrackObject::pointPress(RE_Event &event)
{
    const UT_Frame t = now();
    if (event.isCtrlDown())
    {
        FC_Curve &ref = myCurves[REF_FRAME];
        if (!myLocked && hasKeyAt(REF_FRAME, t))
        {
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
        myGrabOffset[0] = value(POS_X, t) - x;
        myGrabOffset[1] = value(POS_Y, t) - y;
        myDraggingPoint = true;
    }
    setGrab(true);
    refresh(2);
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
    if (!hasKeyAt(REF_FRAME, t))
        addKeepingValue(REF_FRAME, t);
    refresh(2);
}

void
CIV_TrackObject::release(RE_Event &)
{
    if (getGrabFeel() == this)
    {
        commitToNode();
        setGrab(false);
        refresh(2);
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
        myGrabOffset[0] = 0.5f * w - std::fabs(x - value(POS_X, t));
        myGrabOffset[1] = 0.5f * h - std::fabs(y - value(POS_Y, t));
        myMovingBox = false;
    }
    setGrab(true);
    refresh(2);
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
        const float hx = std::fabs(std::fabs(x - value(POS_X, t)) + myGrabOffset[0]);
        const float hy = std::fabs(std::fabs(y - value(POS_Y, t)) + myGrabOffset[1]);
        if (search)
            setSearchSize(t, 2.0f * hx, 2.0f * hy);
        else
            setFeatureSize(t, 2.0f * hx, 2.0f * hy);
    }
    refresh(2);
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
    if (part != myHoverPart)
    {
        myHoverPart = part;
        refresh(2);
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
        refresh(2);
    }
}

// --- Drawing -------------------------------------------------------------------

void
CIV_TrackObject::draw(RE_Render &r)
{
    paint(r);
}

void
CIV_TrackObject::pickDraw(RE_Render &r)
{
    paint(r);
}

void
CIV_TrackObject::paint(RE_Render &r)
{
    if (!getEntry())
        return;
    const IV_State *state = getState();
    float px, py;
    unitsPerScreenPixel(px, py);
    if (px <= 0 || py <= 0)
        return;
    const bool picking = r.isPicking();
    const UT_Frame t = now();
    const float m = magniFactor();
    const float x = value(POS_X, t), y = value(POS_Y, t);
    const float fx = x + value(OFFSET_X, t), fy = y + value(OFFSET_Y, t);
    const float sx = fx + value(SEARCH_OFFSET_X, t), sy = fy + value(SEARCH_OFFSET_Y, t);
    float fw, fh, sw, sh;
    featureSize(t, fw, fh);
    searchSize(t, sw, sh);
    const bool showFeature = shown(state, "track_feature", true);
    const bool showSearch = shown(state, "track_search", true);

    if (picking)
    {
        // Boxes by their outlines, the point last so that it wins inside
        // the feature box.
        r.pushLineWidth(5);
        if (showSearch && isEditable(SEARCH_PART))
        {
            pushPickName(r, SEARCH_PART, 0);
            r.drawRect(sx - 0.5f * sw, sy - 0.5f * sh, sw, sh);
        }
        if (showFeature && isEditable(FEATURE_PART))
        {
            pushPickName(r, FEATURE_PART, 0);
            r.drawRect(fx - 0.5f * fw, fy - 0.5f * fh, fw, fh);
        }
        r.popLineWidth();
        if (isEditable(POINT_PART))
        {
            pushPickName(r, POINT_PART, 0);
            r.fillRect(x - 6.0f * px, y - 6.0f * py, 12.0f * px, 12.0f * py);
        }
        return;
    }

    const bool inside = myHoverPart != NO_PART;
    const UT_Color outline = outlineColor(myColorIndex, false);

    // The point.
    const bool pointEditable = isEditable(POINT_PART);
    r.pushColor(outlineColor(myColorIndex, inside && myHoverPart == POINT_PART));
    if (!pointEditable)
        r.pushLineStyle(3);
    r.drawLine(x - 6.0f * px, y, x + 6.0f * px, y);
    r.drawLine(x, y - 6.0f * py, x, y + 6.0f * py);
    if (!pointEditable)
        r.popLineStyle();
    r.popColor();

    // The path and its markers over the keyed frames.
    const FC_Curve &cx = myCurves[POS_X], &cy = myCurves[POS_Y];
    const bool path = shown(state, "track_path", true);
    const bool points = shown(state, "track_points", true);
    if ((path || points) && cx.getNumKeys() > 0 && cy.getNumKeys() > 0)
    {
        const float first = std::min(float(cx.getKey(0).getTime()), float(cy.getKey(0).getTime()));
        const float last = std::max(float(cx.getKey(cx.getNumKeys() - 1).getTime()),
                                    float(cy.getKey(cy.getNumKeys() - 1).getTime()));
        r.pushColor(outline);
        float lastX = 0.0f, lastY = 0.0f;
        for (float f = first; f <= last + 0.00001f; f += 1.0f)
        {
            const UT_Frame frame(f);
            const float qx = value(POS_X, frame), qy = value(POS_Y, frame);
            if (path && f > first)
                r.drawLine(lastX, lastY, qx, qy);
            if (points)
            {
                const bool reference = hasKeyAt(REF_FRAME, frame);
                if (m > 1.0f)
                    r.drawRect(qx - 1.5f * m * px, qy - 1.5f * m * py, 3.0f * m * px,
                               3.0f * m * py);
                else
                {
                    const float s = reference ? 6.0f : 3.0f;
                    r.fillRect(qx - 0.5f * s * px, qy - 0.5f * s * py, s * px, s * py);
                }
            }
            lastX = qx;
            lastY = qy;
        }
        r.popColor();
    }

    // The feature box, joined to the point.
    if (showFeature)
    {
        r.pushColor(outline);
        r.pushLineStyle(1);
        r.drawLine(x, y, fx, fy);
        r.popLineStyle();
        r.popColor();
        const bool editable = isEditable(FEATURE_PART);
        r.pushColor(gadgetColor(4, myHoverPart == FEATURE_PART));
        if (!editable)
            r.pushLineStyle(2);
        r.drawRect(fx - 0.5f * fw, fy - 0.5f * fh, fw, fh);
        if (!editable)
            r.popLineStyle();
        r.popColor();
    }
    if (showSearch)
    {
        const bool editable = isEditable(SEARCH_PART);
        r.pushColor(gadgetColor(5, myHoverPart == SEARCH_PART));
        if (!editable)
            r.pushLineStyle(2);
        r.drawRect(sx - 0.5f * sw, sy - 0.5f * sh, sw, sh);
        if (!editable)
            r.popLineStyle();
        r.popColor();
    }

    // Labels in a box the size of the feature box and 4 pixels more.
    const bool name = shown(state, "track_name", false);
    const bool position = shown(state, "track_position", false);
    if (!name && !position)
        return;
    const float lx = showFeature ? fx : x, ly = showFeature ? fy : y;
    const float lw = fw + 4.0f * px, lh = fh + 4.0f * py;
    r.pushColor(gadgetColor(7, false));
    if (name && myName.buffer())
        drawFrameText(r, 7, lx - 0.5f * lw, ly - 0.5f * lh, lw, lh, myName.buffer());
    if (position)
    {
        int width = 0, height = 0;
        if (COP_Track *track = getTrackNode())
        {
            IM_Context context;
            context.setFrame(t);
            if (!track->getFullSize(width, height, context))
                width = height = 0;
        }
        char text[96];
        std::snprintf(text, sizeof(text), "%.*f , %.*f", 3, double(float(width) * lx), 3,
                      double(float(height) * ly));
        drawFrameText(r, 4, lx - 0.5f * lw, ly - 0.5f * lh, lw, lh, text);
    }
    r.popColor();
}
