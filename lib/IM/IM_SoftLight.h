#ifndef IM_SoftLight_h
#define IM_SoftLight_h

#include "IM_BinaryOp.h"

// A raised to the power 1.5 - B where B is above one half, else 2(1 - B),
// sample by sample over every channel, on the normalised scale; float
// results unclamped. The result's backing colour is the soft light of the
// inputs' at the result's precision; every part an input covers is
// computed.
class IM_SoftLight : public IM_BinaryOp
{
public:
    IM_SoftLight() = default;
    ~IM_SoftLight() override;

    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;
};

#endif
