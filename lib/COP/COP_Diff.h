#ifndef COP_Diff_h
#define COP_Diff_h

#include "COP_BinaryOp.h"

class OP_Operator;

// The magnitude of A minus B, channel by channel; no premultiply toggles.
class COP_Diff : public COP_BinaryOp
{
public:
    COP_Diff(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Diff() override;

    IM_BinaryOp *newBlendOp(const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
