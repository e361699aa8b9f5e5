#ifndef CE_ShapeFeel_h
#define CE_ShapeFeel_h

#include "CE_KeyTimeFeel.h"
#include "FC_Shape.h"

// The curve feel of a shape parameter in parameter mode: the keys of its
// shape curve, each holding a whole shape, as points on the diagonal. It
// edits a private copy and sends it to the node as one "setshape" at every
// release; the node records it as a "shape change".
class CE_ShapeFeel : public CE_KeyTimeFeel
{
public:
    CE_ShapeFeel(CE_State *state, int colorIndex);
    ~CE_ShapeFeel() override;

    void commitChange() override;
    bool getCurveText(UT_CharString &out) const override;
    // A parameter line of a curve file; what the reading reports is
    // dropped.
    bool setFromText(const char *line) override;

    const FC_Shape &getCurve() const { return myCurve; }

protected:
    FC_BaseStatic &getSegments() override { return myCurve; }
    const FC_BaseStatic &getSegments() const override { return myCurve; }
    unsigned keyCount() const override { return myCurve.getNumKeys(); }
    float keyTime(unsigned index) const override;
    void moveKeyTime(unsigned index, float time) override;
    void restoreTimes() override;
    void copyToDrag() override { myDragCopy = myCurve; }
    unsigned insertKeyTime(float time) override;
    void removeKeyIndex(unsigned index) override;
    PRM_Base *loadCurve(OP_Node *node) override;

private:
    FC_Shape myCurve;
    FC_Shape myDragCopy;
};

#endif
