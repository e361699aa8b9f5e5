#ifndef IM_Multiply_h
#define IM_Multiply_h

#include "IM_BinaryOp.h"

// A x B on the normalised scale, sample by sample over every channel;
// float results unclamped. The result's backing colour is the product of
// the inputs' at the result's precision, and its window shrinks to an
// input's window when that input's backing colour is black. A part that
// only one input covers is filled over the other's black backing and
// copied over its white one.
class IM_Multiply : public IM_BinaryOp
{
public:
    IM_Multiply() = default;
    ~IM_Multiply() override;

    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int refineMode(int mode, const std::vector<float> &backingA,
                   const std::vector<float> &backingB) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;
};

#endif
