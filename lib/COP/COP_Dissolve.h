#ifndef COP_Dissolve_h
#define COP_Dissolve_h

#include "COP_Node.h"

class OP_Operator;

// Mixes A into B by the "dissolve" fraction: 0 is A, 1 is B, and at either
// end the other input is never asked for.
class COP_Dissolve : public COP_Node
{
public:
    COP_Dissolve(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Dissolve() override;

    // "A Image" for 0, "B Image" for any other index.
    const char *getInputLabel(unsigned index) const override;
    // Both inputs connected must have equal channel counts.
    bool checkInputs(const IM_Context &context) override;
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
