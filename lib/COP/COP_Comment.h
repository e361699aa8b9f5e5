#ifndef COP_Comment_h
#define COP_Comment_h

#include "COP_Node.h"

class OP_Operator;

// A remark in the node graph; its image is its input, unchanged.
class COP_Comment : public COP_Node
{
public:
    COP_Comment(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Comment() override;

    // The step of input 0 itself (the comment is never evaluated).
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
