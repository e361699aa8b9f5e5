#ifndef CE_ShapeFeel_h
#define CE_ShapeFeel_h

#include "CE_KeyTimeCurve.h"
#include "FC_Shape.h"

// The curve feel of a shape parameter in parameter mode: the keys of its
// shape curve, each holding a whole shape, as points on the diagonal. It
// edits a private copy and sends it to the node as one "setshape" at every
// release; the node records it as a "shape change".
class CE_ShapeFeel : public CE_KeyTimeCurve<FC_Shape>
{
public:
    CE_ShapeFeel(CE_State *state, int colorIndex);
    ~CE_ShapeFeel() override;

    void commitChange() override;
    // A parameter line of a curve file; what the reading reports is
    // dropped.
    bool setFromText(const char *line) override;

protected:
    void removeKeyIndex(unsigned index) override;
    PRM_Base *loadCurve(OP_Node *node) override;
};

#endif
