#ifndef COP_Gradient_h
#define COP_Gradient_h

#include "COP_Color.h"

class OP_Operator;

// A source filled with a colour ramp laid along a line from a start to an
// end point: a colour source (size, depth, channels, frames, thumbnail)
// whose fill is the "gradient" ramp evaluated at the remapped frame.
class COP_Gradient : public COP_Color
{
public:
    COP_Gradient(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Gradient() override;

    // One ramp step at the remapped frame, its line in pixels of the full
    // size. COP error 7 for a missing remap or a parameter that cannot be
    // evaluated, 14 for a frame outside the node's frames.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
