#ifndef IM_HardLight_h
#define IM_HardLight_h

#include "IM_BinaryOp.h"

// Multiply where A is at most one half (2AB), screen above it
// (2(A + B - AB) - 1), sample by sample over every channel; integer results
// use shifts in place of the divisions and are clamped, float results are
// unclamped. The result's backing colour is the hard light of the inputs'
// at the result's precision; every part an input covers is computed.
class IM_HardLight : public IM_BinaryOp
{
public:
    IM_HardLight() = default;
    ~IM_HardLight() override;

    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;
};

#endif
