#ifndef COP_Sharpen_h
#define COP_Sharpen_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Sharpens its input by one of eight methods: three high-pass convolution
// kernels, a statistical local-contrast filter, an unsharp mask, and three
// frequency methods that push values away from a Gaussian-blurred copy
// outside per-channel noise thresholds (optionally after a blue-channel
// blur or a degrain). On the selected channels and under an optional mask.
class COP_Sharpen : public COP_MaskSimple
{
public:
    enum
    {
        HPONE = 0,
        HPTWO = 1,
        HPTHREE = 2,
        STATISTICAL = 3,
        QUILSHARP = 4,
        FREQUENCY = 5,
        FREQUENCY_BLUE = 6,
        FREQUENCY_GRAIN = 7
    };

    COP_Sharpen(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Sharpen() override;

    // The chain of the method ending in a step under the mask. A parameter
    // that cannot be evaluated, or a method outside the menu, is COP
    // error 7.
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override;
    // The mask parameters' flags; the kernel size for the methods that
    // use it, the gain for the statistical and frequency methods, exponent
    // and noise thresholds for the frequency methods.
    void updateParmFlags() override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
