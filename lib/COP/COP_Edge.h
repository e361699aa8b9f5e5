#ifndef COP_Edge_h
#define COP_Edge_h

#include "COP_MaskSimple.h"

class OP_Operator;
class UT_Value;

// Detects edges in its input by the Roberts cross or a two-direction
// Sobel filter whose size is a fraction of the output width, on the
// selected channels and under an optional mask.
class COP_Edge : public COP_MaskSimple
{
public:
    COP_Edge(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Edge() override;

    // The mask parameters, then "kernel_size" enabled only for Sobel.
    void updateParmFlags() override;
    // One IM_Edge over input 0's window. COP error 7 when "method" or
    // "border" cannot be evaluated.
    IM_Op *getImOp(const IM_Context &context) override;

    // floor(output width * "kernel_size" + 0.5), made odd and at least 3;
    // 3 when the width or the size cannot be had.
    int getKernelSize(const IM_Context &context);
    // "kernel_size" enabled while "method" is Sobel.
    void updateKernelSizeFlag();

    // The border mode of a "border" menu value of a neighbourhood filter:
    // hold 2, black 1, mirror 3, none and any other value 0.
    static int getBorderMode(const UT_Value &value);

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
