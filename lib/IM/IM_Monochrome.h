#ifndef IM_Monochrome_h
#define IM_Monochrome_h

#include "IM_ColorMaskOp.h"

#include <vector>

// Takes the colour out of an image, fully or in part: channels 0 to 2 of
// every pixel move toward the pixel's luminance (the weights of a
// luminance type, IM_UtilLuminance) by an amount, 0 leaving the pixel and
// 1 making it grey. Further channels pass through. A mask limits the
// effect on/off, or in proportion (mix: the mask value scales the amount);
// the channel mask limits it to some of the three colour channels.
//
// Integer results that an amount or a mix value outside 0..1 carries past
// the range are clamped to 0..full (NaN gives 0).
class IM_Monochrome : public IM_ColorMaskOp
{
public:
    IM_Monochrome() = default;
    ~IM_Monochrome() override;

    void setAmount(float amount) { myAmount = amount; }
    float getAmount() const { return myAmount; }
    void setLuminanceType(int type) { myLuminanceType = type; }
    int getLuminanceType() const { return myLuminanceType; }

    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

protected:
    // Refuses a luminance type outside the codes (IM error 15).
    bool checkSettings(bool report) const override;
    bool backingEffect(int sourceDepth, std::vector<float> &maskBacking, int &maskDepth,
                       std::vector<float> &backing) const override;

private:
    float myAmount = 1.0f;
    int myLuminanceType = 0;
};

#endif
