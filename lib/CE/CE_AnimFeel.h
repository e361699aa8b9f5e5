#ifndef CE_AnimFeel_h
#define CE_AnimFeel_h

#include "CE_KeyTimeFeel.h"
#include "FC_AnimCurve.h"

// The curve feel of a curve-valued parameter in parameter mode: the keys of
// its animated curve, each holding a whole curve, as points on the
// diagonal. It edits a private copy and sends it to the node as one
// "setparmanimcurve" at every release.
class CE_AnimFeel : public CE_KeyTimeFeel
{
public:
    CE_AnimFeel(CE_State *state, int colorIndex);
    ~CE_AnimFeel() override;

    void commitChange() override;
    bool getCurveText(UT_CharString &out) const override;
    // A parameter line of a curve file; what the reading reports is
    // dropped.
    bool setFromText(const char *line) override;

    const FC_AnimCurve &getCurve() const { return myCurve; }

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
    FC_AnimCurve myCurve;
    FC_AnimCurve myDragCopy;
};

#endif
