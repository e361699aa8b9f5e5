#ifndef IM_WallisOp_h
#define IM_WallisOp_h

#include "IM_UnaryMaskOp.h"

#include <vector>

// Local contrast from two statistics images of the source: every selected
// value moves away from its local mean by its distance from the mean, times
// the local standard deviation and the product of amount and gain factor:
//   t = s + ((s - mean) * amount * gain) * deviation
// Float images only; honours a mask (on/off or mix) and a channel mask.
// Inputs: 0 source, 1 mean image, 2 standard deviation image, 3 mask.
class IM_WallisOp : public IM_UnaryMaskOp
{
public:
    IM_WallisOp(float gainFactor, float amount);
    ~IM_WallisOp() override;

    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    int getNumInputs() const override { return 4; }
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

    float getGain() const { return myGain; }
    float getAmount() const { return myAmount; }

protected:
    // The source of the result's depth and channel count.
    void getMaskRules(IM_UnaryLines::Rules &rules) const override;
    // Statistics images of the result's channels holding the result
    // window, and float images throughout.
    bool checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *mask) override;

private:
    IM_Img *myStdDev = nullptr;
    IM_Img *myMean = nullptr;
    float myGain;
    float myAmount;
};

#endif
