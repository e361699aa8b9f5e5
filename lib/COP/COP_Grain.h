#ifndef COP_Grain_h
#define COP_Grain_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Adds synthetic film grain: one of fifteen measured stocks or a custom
// description (per-channel deviation and spatial correlation, a colour
// correlation), scaled by the grain size and per-channel weights, seeded
// by default by the frame number, softened by Gaussian blurs sized by the
// spatial correlation and added to the input at the input's depth. Input 1
// is a reference plate the cook does not read; the mask is input 2.
class COP_Grain : public COP_MaskSimple
{
public:
    COP_Grain(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Grain() override;

    // "Input Image", "Reference" and "Mask Image".
    const char *getInputLabel(unsigned index) const override;
    int getMaskInput() const override;
    // The grain, its blurs and the addition. A parameter that cannot be
    // evaluated, a mask action or channel that cannot be read, or a mask
    // without channels is COP error 7.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // The custom parameters enabled only for the custom film type; the
    // mask flags.
    void updateParmFlags() override;
    // Input 1 (the reference) while the film type follows an expression
    // and a reference is connected; else output 0.
    void getViewerDefault(int &index, int &kind) const override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
