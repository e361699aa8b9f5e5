#ifndef COP_Brightness_h
#define COP_Brightness_h

#include "COP_MaskSimple.h"

#include <cstdint>

class OP_Operator;
class PRM_List;

// Multiplies and offsets channel values: one factor and one offset for all
// channels plus per-channel adjustments, on the selected channels.
class COP_Brightness : public COP_MaskSimple
{
public:
    COP_Brightness(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Brightness() override;

    // One IM_ApplyLUT with an IM_BrightnessFilter of the per-channel values.
    IM_Op *getImOp(const IM_Context &context) override;
    // The mask rules; then the list members the input has are enabled.
    void updateParmFlags() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

private:
    // How many members of the list turn their enabled flag when the first
    // channels members after the first are enabled and the rest disabled.
    static uint64_t countFlagTurns(const PRM_List *list, unsigned channels);
    // True when the named parameter holds a constant number.
    bool holdsConstant(const char *name) const;

    // The per-channel factors and offsets of the last read, kept for the
    // next cook while the lists hold constants and the node's parameters
    // were not edited since (myValuesEdits, OP_Parameters::
    // getParmEditCount).
    float myFactors[5] = {};
    float myOffsets[5] = {};
    uint64_t myValuesEdits = 0;
    bool myValuesKept = false;
    // The mask settings of the last read, kept in the same way while their
    // parameters hold constants and the mask's wiring is the same.
    int myAction = 0;
    int myChannel = 0;
    int mySelect = 7;
    uint64_t myMaskEdits = 0;
    bool myMaskConnected = false;
    bool myMaskKept = false;
};

#endif
