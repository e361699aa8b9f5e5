#ifndef CIV_RotoBezierObject_h
#define CIV_RotoBezierObject_h

#include "CIV_BezierObject.h"

// The handles of one roto shape: a Bezier shape with an outline colour, an
// index into the overlay outline palette kept in the entry's
// "spline_overlay_color_index".
class CIV_RotoBezierObject : public CIV_BezierObject
{
public:
    CIV_RotoBezierObject(IV_State *state, List *siblings, CIV_CrossObject *pivot, bool closed);
    ~CIV_RotoBezierObject() override;

    // Inside "roto change": the shape, then the colour when it changed.
    void commitToNode(bool send, bool created) override;
    void loadFromNode() override;
    // The palette entry (wrapping round the palette); 1 the highlight.
    UT_Color getColor(int variant) const override;

    void setColorParm(const PRM_Id &id) { myColorParm = id.getValue(); }
    PRM_Id getColorParm() const { return PRM_Id(myColorParm); }
    void setColorIndex(int index);
    int getColorIndex() const { return myColorIndex; }

private:
    uint32_t myColorParm = 0;
    int myColorIndex = 0;
};

#endif
