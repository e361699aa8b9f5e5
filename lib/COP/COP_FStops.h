#ifndef COP_FStops_h
#define COP_FStops_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Exposure in photographic stops: every selected channel is scaled by 2
// raised to its stops.
class COP_FStops : public COP_MaskSimple
{
public:
    COP_FStops(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_FStops() override;

    // One look-up-table step of the node's filter under the optional mask.
    IM_Op *getImOp(const IM_Context &context) override;
    // The mask rules; then the channel members the input has are enabled.
    void updateParmFlags() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
