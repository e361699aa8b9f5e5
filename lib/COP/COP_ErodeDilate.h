#ifndef COP_ErodeDilate_h
#define COP_ErodeDilate_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Shrinks (erodes) or grows (dilates) the bright areas of the selected
// channels, by default alpha, with a separable erode or dilate kernel whose
// size is a fraction of the output width, under an optional mask.
class COP_ErodeDilate : public COP_MaskSimple
{
public:
    COP_ErodeDilate(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_ErodeDilate() override;

    // One IM_SepConvolve in float arithmetic, repeating the edge pixel.
    // COP error 7 for a parameter that cannot be evaluated or an operation
    // outside the menu.
    IM_Op *getImOp(const IM_Context &context) override;

    // The output width times "magnitude", in pixels, unrounded.
    bool getKernelSize(float &size, const IM_Context &context);
    // The separable kernel shape of "operation": erode or dilate.
    bool getShape(int &shape, const IM_Context &context);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
