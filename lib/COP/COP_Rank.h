#ifndef COP_Rank_h
#define COP_Rank_h

#include "COP_MaskSimple.h"

class OP_Operator;

// A rank filter over a square or cross-shaped window whose size is a
// fraction of the image width: minimum, maximum, mean, median, threshold
// replacement, the noise removers or a chosen rank, on the selected
// channels and under an optional mask. A window below 3 pixels passes the
// input through.
class COP_Rank : public COP_MaskSimple
{
public:
    COP_Rank(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Rank() override;

    // One IM_Rank step, or input 0's own step when the window is below 3
    // pixels. threshold is read for the outlier kind only and rank for the
    // rank kind only. A parameter that cannot be evaluated, or an operation
    // or border outside its menu, is COP error 7.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // The mask parameters' flags; threshold enabled for the outlier kind
    // only, rank for the rank kind only.
    void updateParmFlags() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
