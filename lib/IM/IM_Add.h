#ifndef IM_Add_h
#define IM_Add_h

#include "IM_BinaryOp.h"

// A + B, sample by sample over every channel: integer results clamped at
// the top level, float results unclamped. The result's backing colour is
// the sum of the inputs' at the result's precision; a part that only one
// input covers over the other's black backing is a copy of that input.
class IM_Add : public IM_BinaryOp
{
public:
    IM_Add() = default;
    ~IM_Add() override;

    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int refineMode(int mode, const std::vector<float> &backingA,
                   const std::vector<float> &backingB) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;
};

#endif
