#ifndef COP_Blur_h
#define COP_Blur_h

#include "COP_MaskSimple.h"

class IM_SepConvolve;
class PRM_DeclList;
class OP_Operator;

// Blurs its input with a separable kernel whose size is a fraction of the
// image width, on the selected channels and under an optional mask.
class COP_Blur : public COP_MaskSimple
{
public:
    COP_Blur(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Blur() override;

    // One IM_SepConvolve. COP error 7 for a parameter that cannot be
    // evaluated or a menu value outside its items.
    IM_Op *getImOp(const IM_Context &context) override;
    // A float input forces float arithmetic: kernel_type is set to float
    // and disabled; it is enabled again for other inputs.
    void updateInputDependentParms() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();

protected:
    // Appends kernel_size, kernel_shape, kernel_type, border and the mask
    // parameters.
    static void addConvolveParms(PRM_DeclList *list);
    // Sets the kernel size, shape, arithmetic, edge mode and mask settings
    // of the convolution from the node's parameters (kernel_size,
    // kernel_shape, kernel_type, border and the mask parameters) and input
    // 0. False, with COP error 7 for a parameter that cannot be evaluated,
    // when a setting cannot be had.
    bool setUpConvolve(IM_SepConvolve &op, const IM_Context &context);
};

#endif
