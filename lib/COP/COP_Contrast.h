#ifndef COP_Contrast_h
#define COP_Contrast_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Scales each selected channel away from or towards a pivot.
class COP_Contrast : public COP_MaskSimple
{
public:
    COP_Contrast(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Contrast() override;

    // One look-up-table step of the contrast filter under the optional
    // mask; the pivots are in units of the input's linear white.
    IM_Op *getImOp(const IM_Context &context) override;
    // The mask rules; then the channel members the input has are enabled.
    void updateParmFlags() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
