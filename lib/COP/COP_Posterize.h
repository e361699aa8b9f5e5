#ifndef COP_Posterize_h
#define COP_Posterize_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Reduces every selected channel to a number of equal levels, a fraction
// of the code values of the input's bit depth.
class COP_Posterize : public COP_MaskSimple
{
public:
    COP_Posterize(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Posterize() override;

    // One look-up-table step of the node's filter under the optional mask.
    IM_Op *getImOp(const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
