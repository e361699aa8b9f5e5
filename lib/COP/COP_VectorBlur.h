#ifndef COP_VectorBlur_h
#define COP_VectorBlur_h

#include "COP_BlurOp.h"

class OP_Operator;

// Smears its input: uniformly along one angle for the whole image, or,
// when input 1 is a vector image and the mask action is "Direction", along
// each pixel's own vector. Otherwise input 1 is an optional mask of the
// uniform blur.
class COP_VectorBlur : public COP_BlurOp
{
public:
    // The mask action that reads input 1 as vectors.
    static const int DIRECTION = 2;

    COP_VectorBlur(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_VectorBlur() override;

    // "Input Image" and "Vector/Mask  Image (optional)".
    const char *getInputLabel(unsigned index) const override;
    // One IM_VectorBlur (vectors on input 1, "Direction") or IM_VectorBlurUD
    // step. A parameter that cannot be evaluated is COP error 7.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // The mask and filter flags; angle disabled while input 1 gives the
    // directions, mask_channel enabled only while input 1 is a mask.
    void updateParmFlags() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
