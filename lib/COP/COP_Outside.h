#ifndef COP_Outside_h
#define COP_Outside_h

#include "COP_BinaryComp.h"

class OP_Operator;

// A outside the matte of B; B passes through alone.
class COP_Outside : public COP_BinaryComp
{
public:
    COP_Outside(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Outside() override;

    IM_Composite *newCompositeOp() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
