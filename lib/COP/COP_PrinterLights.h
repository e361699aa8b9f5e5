#ifndef COP_PrinterLights_h
#define COP_PrinterLights_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Exposure in printer lights: 25 lights are neutral and lights_per_stop
// lights make one stop.
class COP_PrinterLights : public COP_MaskSimple
{
public:
    COP_PrinterLights(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_PrinterLights() override;

    // One look-up-table step of the node's filter under the optional mask.
    IM_Op *getImOp(const IM_Context &context) override;
    // The mask rules; then the channel members the input has are enabled.
    void updateParmFlags() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
