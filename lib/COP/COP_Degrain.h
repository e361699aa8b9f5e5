#ifndef COP_Degrain_h
#define COP_Degrain_h

#include "COP_MaskSimple.h"

class OP_Operator;

// Removes film or video grain from its input: a median over a 3x3 or 5x5
// window, or a frequency analysis tuned for film (a noise level per
// channel) or for video (one level), steered by a gain and an exponent, on
// the selected channels and under an optional mask.
class COP_Degrain : public COP_MaskSimple
{
public:
    COP_Degrain(const char *name, OP_Node *parent, OP_Operator *op);
    ~COP_Degrain() override;

    // The mask parameters; the "advanced" group enabled for the frequency
    // filters; the noise levels of the channels the input has enabled.
    void updateParmFlags() override;
    // An IM_Rank median for "spatial", else an IM_DegrainCore (per-channel
    // levels for "freqfilm" alone), over input 0's window with a black
    // border. COP error 7 for a parameter that cannot be evaluated.
    IM_Op *getImOp(const IM_Context &context) override;

    static OP_Operator *define();
    static OP_Node *create(const char *name, OP_Node *parent, OP_Operator *op);
    static void registerType();
};

#endif
