#ifndef IM_SharpenCore_h
#define IM_SharpenCore_h

#include "IM_UnaryMaskOp.h"

#include <vector>

// The last stage of the frequency sharpening: every selected value whose
// distance D from its blurred value lies within the noise threshold
// M = |s| * level is pushed past the blurred value by
//   ((D -/+ M) * 15 * strength) * |D|^(1/exponent)
// and every other value is kept. Honours a mask (on/off or mix) and a
// channel mask. Inputs: 0 source, 1 blurred copy, 2 mask. Channel c uses
// noise level min(c, 4).
class IM_SharpenCore : public IM_UnaryMaskOp
{
public:
    IM_SharpenCore(const std::vector<float> &noiseLevels, float exponent, float strength);
    ~IM_SharpenCore() override;

    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    int getNumInputs() const override { return 3; }
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

    const std::vector<float> &getNoiseLevels() const { return myNoiseLevels; }
    float getExponent() const { return myExponent; }
    float getStrength() const { return myStrength; }

protected:
    // The source of the result's depth and channel count.
    void getMaskRules(IM_UnaryLines::Rules &rules) const override;
    // A blurred copy of the result's depth and channels holding the result
    // window, and a noise level for every channel.
    bool checkMaskRun(const IM_Img &result, const IM_Img &source, const IM_Img *mask) override;

private:
    IM_Img *myBlur = nullptr;
    std::vector<float> myNoiseLevels;
    float myExponent;
    float myStrength;
};

#endif
