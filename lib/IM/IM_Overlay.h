#ifndef IM_Overlay_h
#define IM_Overlay_h

#include "IM_BinaryOp.h"

// A(A + 2B(1 - A)) on the normalised scale, sample by sample over every
// channel, A being the base; integer results scale by 128 and 256 (32768
// and 65536) where the formula divides by the top level, float results are
// unclamped. The result's backing colour is the overlay of the inputs' at
// the result's precision; every part an input covers is computed.
class IM_Overlay : public IM_BinaryOp
{
public:
    IM_Overlay() = default;
    ~IM_Overlay() override;

    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;
};

#endif
