#ifndef IM_Dissolve_h
#define IM_Dissolve_h

#include "IM_BinaryOp.h"

// A + (B - A) x mix, sample by sample over every channel: a mix of 0 gives
// A, 1 gives B. Integer results use a 16-bit weight (the mix clamped to
// 0..1), float results the mix unchanged and unclamped. The result's
// backing colour is the mix of the inputs' at the result's levels; at a mix
// within 0.00001 of 0 or 1 every part is a copy of one input or a fill.
class IM_Dissolve : public IM_BinaryOp
{
public:
    IM_Dissolve() = default;
    ~IM_Dissolve() override;

    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int refineMode(int mode, const std::vector<float> &backingA,
                   const std::vector<float> &backingB) override;
    IM_BinaryOpLine *createLine(int resultDepth, int depthA, int depthB) override;

    void setMix(float mix) { myMix = mix; }
    float getMix() const { return myMix; }

private:
    float myMix = 0.5f;
};

#endif
