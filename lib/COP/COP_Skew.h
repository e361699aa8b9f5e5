#ifndef COP_Skew_h
#define COP_Skew_h

#include "COP_Node.h"

class OP_Operator;

// Shears its input horizontally (each row shifted by skew times its
// height) or vertically (each column by skew times its x), by linear
// interpolation; the uncovered area shows the input's backing colour.
class COP_Skew : public COP_Node
{
public:
    COP_Skew(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Skew() override;

    // One skew step on input 0: horizontal for direction 0, vertical for
    // 1, no step for another direction. A parameter that cannot be
    // evaluated is COP error 7; an amount that is no number is refused with
    // the node's name.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
