#ifndef IM_Diff_h
#define IM_Diff_h

#include "IM_BinaryOp.h"

// |A - B|, sample by sample over every channel. The result's backing
// colour is the difference of the inputs' at the result's precision; a
// part that only one integer input covers over the other's black backing
// is a copy of that input (a float input is computed, so that its negative
// values become their magnitude).
class IM_Diff : public IM_BinaryOp
{
public:
    IM_Diff() = default;
    ~IM_Diff() override;

    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int refineMode(int mode, const std::vector<float> &backingA,
                   const std::vector<float> &backingB) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;
};

#endif
