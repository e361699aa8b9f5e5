#ifndef COP_Atop_h
#define COP_Atop_h

#include "COP_BinaryComp.h"

class OP_Operator;

// A atop B: A laid over B only where B is. Both need an alpha; B alone
// passes through.
class COP_Atop : public COP_BinaryComp
{
public:
    COP_Atop(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Atop() override;

    IM_Composite *newCompositeOp() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
