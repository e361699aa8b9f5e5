/*
 * Declares the subtract node, which adds to its base only the choice of blend operation and the
 * static functions that register its type.
 */
#ifndef COP_Subtract_h
#define COP_Subtract_h

#include "COP_BinaryOp.h"

class OP_Operator;

// A minus B, channel by channel.
class COP_Subtract : public COP_BinaryOp
{
public:
    COP_Subtract(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Subtract() override;

    IM_BinaryOp *newBlendOp(const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
