#ifndef COP_VectorWarp_h
#define COP_VectorWarp_h

#include "COP_Node.h"

class OP_Operator;

// Displaces its image (input 0) by the vectors of a second image (input
// 1), both required, scaled by the magnitude.
class COP_VectorWarp : public COP_Node
{
public:
    COP_VectorWarp(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_VectorWarp() override;

    // One IM_VectorWarp step on (image, vectors). A parameter that cannot
    // be evaluated is COP error 7.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
