#ifndef COP_Inside_h
#define COP_Inside_h

#include "COP_BinaryComp.h"

class OP_Operator;

// A inside the matte of B; B passes through alone.
class COP_Inside : public COP_BinaryComp
{
public:
    COP_Inside(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Inside() override;

    IM_Composite *newCompositeOp() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
