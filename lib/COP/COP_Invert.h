#ifndef COP_Invert_h
#define COP_Invert_h

#include "COP_MaskSimple.h"

class OP_Operator;

// 1 - v on the selected channels.
class COP_Invert : public COP_MaskSimple
{
public:
    COP_Invert(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Invert() override;

    // One look-up-table step of the node's filter under the optional mask.
    IM_Op *getImOp(const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
