#ifndef COP_ColorCurves_h
#define COP_ColorCurves_h

#include "COP_MaskSimple.h"

class FC_Curve;
class OP_Operator;
class PRM_List;

// Maps the values of its input through six curves (master, red, green,
// blue, alpha and one for every further channel) under the optional mask:
// one look-up-table step holding a colour-curves filter.
class COP_ColorCurves : public COP_MaskSimple
{
public:
    COP_ColorCurves(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_ColorCurves() override;

    // The mask rules; then the channel curves the input has are enabled.
    void updateParmFlags() override;
    // COP error 7 when the curves cannot be had; nothing (and no message)
    // when the curve group does not hold six curves.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    // The six curves of a curve group at the frame, owned by the caller.
    // False, with nothing in the curves, when the group does not hold
    // exactly six curves; missing is set when one of them gives no curve
    // at the frame.
    static bool buildCurves(const PRM_List *group, const UT_Frame &frame,
                            FC_Curve *curves[6], bool &missing);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
