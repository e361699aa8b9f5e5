#ifndef COP_MinMax_h
#define COP_MinMax_h

#include "COP_Node.h"

class OP_Operator;

// Combines two images channel by channel: each of red, green, blue, alpha
// and the other channels takes input A, input B, their minimum or their
// maximum. The result has the smaller or the larger of the two inputs'
// channel counts.
class COP_MinMax : public COP_Node
{
public:
    COP_MinMax(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_MinMax() override;

    // One min/max step on inputs A and B (both required). A parameter that
    // cannot be evaluated is COP error 7.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
