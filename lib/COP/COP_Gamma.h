#ifndef COP_Gamma_h
#define COP_Gamma_h

#include "COP_MaskSimple.h"

class OP_Operator;

// A power curve per channel: each selected channel is raised to 1 / gamma.
class COP_Gamma : public COP_MaskSimple
{
public:
    COP_Gamma(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Gamma() override;

    // One look-up-table step of the node's filter under the optional mask.
    IM_Op *getImOp(const IM_Context &context) override;
    // The mask rules; then the channel members the input has are enabled.
    void updateParmFlags() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
