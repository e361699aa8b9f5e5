#ifndef COP_Pixmath_h
#define COP_Pixmath_h

#include "COP_Node.h"

class OP_Operator;

// Computes every output pixel from a per-pixel expression over any number
// of inputs. The connected inputs are brought to their deepest bit depth;
// empty slots stay in place, so an expression's image numbers keep
// matching the slots. Every float parameter the user added to the node is
// a variable of the expression under its own name.
class COP_Pixmath : public COP_Node
{
public:
    COP_Pixmath(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Pixmath() override;

    // One pixmath step over the input slots (an empty entry for an empty
    // slot). An expression that cannot be read is COP error 7; an empty
    // one, or one that does not compile, COP error 23.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
