#ifndef CE_AnimFeel_h
#define CE_AnimFeel_h

#include "CE_KeyTimeCurve.h"
#include "FC_AnimCurve.h"

// The curve feel of a curve-valued parameter in parameter mode: the keys of
// its animated curve, each holding a whole curve, as points on the
// diagonal. It edits a private copy and sends it to the node as one
// "setparmanimcurve" at every release.
class CE_AnimFeel : public CE_KeyTimeCurve<FC_AnimCurve>
{
public:
    CE_AnimFeel(CE_State *state, int colorIndex);
    ~CE_AnimFeel() override;

    void commitChange() override;
    // A parameter line of a curve file; what the reading reports is
    // dropped.
    bool setFromText(const char *line) override;

protected:
    void removeKeyIndex(unsigned index) override;
    PRM_Base *loadCurve(OP_Node *node) override;
};

#endif
