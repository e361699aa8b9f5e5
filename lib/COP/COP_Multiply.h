/*
 * Declares a node type that supplies its blend operation, its operator description and its
 * registration, and leaves the rest to COP_BinaryOp.
 */
#ifndef COP_Multiply_h
#define COP_Multiply_h

#include "COP_BinaryOp.h"

class OP_Operator;

// A times B, channel by channel.
class COP_Multiply : public COP_BinaryOp
{
public:
    COP_Multiply(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Multiply() override;

    IM_BinaryOp *newBlendOp(const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
