#ifndef CIV_TrackObject_h
#define CIV_TrackObject_h

#include "CIV_OverlayObject.h"
#include "FC_Curve.h"
#include "MSG_Address.h"
#include "PRM_Id.h"
#include "UT_CharString.h"

#include <vector>

class COP_Track;
class EXEC_ProcessList;
class EXEC_ProcessNode;
class IM_Context;
class IM_Track;
class PRM_List;
class RE_Event;
class RE_Render;

// One track point of a track node on the image: a cross at its position,
// its feature box (the pattern followed) and search box, its path over the
// frames it is keyed on. The point, the feature box and the search box are
// handles: dragging the point moves it (error 0, a reference key at the
// frame), dragging a box resizes it, Ctrl-dragging moves it, Ctrl-clicking
// the point toggles the reference key at the frame. Each edit works on
// copies of the point's curves and goes to the node as one "track point
// change" of all of them.
//
// The point is held by the node's address and its index in "points".
class CIV_TrackObject : public CIV_OverlayObject
{
public:
    // The point's curves, in the order the copies are kept.
    enum Curve
    {
        POS_X,
        POS_Y,
        ERROR,
        OFFSET_X,
        OFFSET_Y,
        FEATURE_W,
        FEATURE_H,
        SEARCH_W,
        SEARCH_H,
        SEARCH_OFFSET_X,
        SEARCH_OFFSET_Y,
        REF_FRAME,
        NUM_CURVES
    };
    // The handles' pick kinds.
    enum Part
    {
        NO_PART = 0,
        POINT_PART = 1,
        FEATURE_PART = 2,
        SEARCH_PART = 3
    };

    explicit CIV_TrackObject(IV_State *state);
    // Drops the last step's tracker.
    ~CIV_TrackObject() override;

    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;
    // Reloads the copies: the node may have changed under them.
    void viewChanged() override;

    void setEntry(const MSG_Address &node, int index);
    int getIndex() const { return myIndex; }
    COP_Track *getTrackNode() const;
    PRM_List *getEntry() const;

    // Copies the entry's curves, name and colour.
    void loadFromNode();
    // One "track point change" bloc with all twelve curves.
    void commitToNode();
    // Adds the steps tracking the point into the context's frame; the
    // track step, or null when the point cannot be tracked there.
    EXEC_ProcessNode *buildTrackOp(const IM_Context &context, EXEC_ProcessList &list,
                                   bool forward);
    // Keys the last step's result at the frame and commits it; nothing
    // without a result, for a locked point or without the node's size.
    void applyTrackResult(const UT_Frame &frame);
    IM_Track *getTrackOp() const { return myTrackOp; }

    // Box sizes in image units, and from image units to whole pixels.
    void featureSize(const UT_Frame &frame, float &w, float &h) const;
    void searchSize(const UT_Frame &frame, float &w, float &h) const;
    void setFeatureSize(const UT_Frame &frame, float w, float h);
    void setSearchSize(const UT_Frame &frame, float w, float h);
    // A key at the frame with auto key on or force; otherwise only a key
    // at the frame or a constant changes. Nothing while locked.
    void setCurveValue(int curve, const UT_Frame &frame, float value, bool force);
    float value(int curve, const UT_Frame &frame) const;
    const FC_Curve &getCurve(int curve) const { return myCurves[curve]; }
    // Whether the point (or box) can be edited at the viewer's time.
    bool isEditable(int part) const;

    bool isLocked() const { return myLocked; }
    void setLocked(bool locked) { myLocked = locked; }
    bool isActive() const { return myActive; }
    void setActive(bool active) { myActive = active; }
    const UT_CharString &getTrackName() const { return myName; }
    int getHoverPart() const { return myHoverPart; }

    // The curve names of the entry, in the order of Curve.
    static const char *getCurveName(int curve);

    // Pointer handlers, public for the pick tables.
    void pointPress(RE_Event &event);
    void pointDrag(RE_Event &event);
    void pointRelease(RE_Event &event);
    void featurePress(RE_Event &event);
    void featureDrag(RE_Event &event);
    void featureRelease(RE_Event &event);
    void searchPress(RE_Event &event);
    void searchDrag(RE_Event &event);
    void searchRelease(RE_Event &event);
    void hoverEnter(RE_Event &event);
    void hoverMove(RE_Event &event);
    void hoverLeave(RE_Event &event);

private:
    void paint(RE_Render &r);
    void pointer(const RE_Event &event, float &x, float &y) const;
    // Image units per image pixel on each axis; 0 without a view.
    void unitsPerPixel(float &ux, float &uy) const;
    // Units per screen pixel for handle sizes given in screen pixels.
    void unitsPerScreenPixel(float &ux, float &uy) const;
    float magniFactor() const;
    void boxPress(RE_Event &event, bool search);
    void boxDrag(RE_Event &event, bool search);
    void release(RE_Event &event);
    void hover(RE_Event &event);
    // The reference-frame curve has a key nearest to the time lying at it.
    bool hasKeyAt(int curve, const UT_Frame &time) const;
    void addKeepingValue(int curve, const UT_Frame &time);
    UT_Frame now() const;

    MSG_Address myNode;
    int myIndex = -1;
    std::vector<FC_Curve> myCurves;
    std::vector<PRM_Id> myIds;
    std::vector<bool> myPresent;
    UT_CharString myName;
    int myColorIndex = 0;
    float myGrabOffset[2] = {0.0f, 0.0f};
    bool myDraggingPoint = false;
    float myStartOffset[2] = {0.0f, 0.0f};
    float myPress[2] = {0.0f, 0.0f};
    bool myMovingBox = false;
    IM_Track *myTrackOp = nullptr;
    // The frame the last step tracked from.
    UT_Frame myFromFrame = UT_Frame(1.0f);
    bool myLocked = false;
    bool myActive = true;
    int myHoverPart = NO_PART;
};

#endif
