#ifndef CIV_MorphBezierObject_h
#define CIV_MorphBezierObject_h

#include "CIV_BezierObject.h"

// The handles of one morph shape: a Bezier shape that also knows its role,
// kept in the entry's "spline_type" (0 source, 1 target, 2 boundary), drawn
// in that role's colour. In the overlay's connect mode its pickability is
// the overlay's to say (a shape already connected, or of the other kind
// than the first pick, cannot be picked and draws dashed).
class CIV_MorphBezierObject : public CIV_BezierObject
{
public:
    CIV_MorphBezierObject(IV_State *state, List *siblings, CIV_CrossObject *pivot, bool closed);
    ~CIV_MorphBezierObject() override;

    void loadFromNode() override;
    // Inside "morph change": the shape, then the role when it changed.
    void commitToNode(bool send, bool created) override;
    bool isEditable() const override;
    // Gadget palette entry 10 for a source, 11 a target, 13 a boundary.
    UT_Color getColor(int variant) const override;

    void setTypeParm(const PRM_Id &id) { myTypeParm = id.getValue(); }
    PRM_Id getTypeParm() const { return PRM_Id(myTypeParm); }
    void setSplineType(int type) { mySplineType = type; }
    int getSplineType() const { return mySplineType; }
    void setConnectOverride(bool on) { myConnectOverride = on; }
    bool getConnectOverride() const { return myConnectOverride; }
    void setConnectPickable(bool on) { myConnectPickable = on; }
    bool getConnectPickable() const { return myConnectPickable; }

private:
    uint32_t myTypeParm = 0;
    int mySplineType = 0;
    bool myConnectOverride = false;
    bool myConnectPickable = true;
};

#endif
