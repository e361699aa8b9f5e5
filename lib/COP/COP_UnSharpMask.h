#ifndef COP_UnSharpMask_h
#define COP_UnSharpMask_h

#include "COP_Blur.h"

class OP_Operator;

// Sharpens its input by the unsharp mask: the image plus mask_amount times
// its difference from a blurred copy. The blur is set up as the blur
// node's (a kernel whose size is a fraction of the image width, its shape,
// arithmetic and border), on the selected channels and under an optional
// mask.
class COP_UnSharpMask : public COP_Blur
{
public:
    COP_UnSharpMask(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_UnSharpMask() override;

    // One IM_UnsharpMask. COP error 7 for a parameter that cannot be
    // evaluated or a menu value outside its items.
    IM_Op *getImOp(const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
