#ifndef IM_Monochrome_h
#define IM_Monochrome_h

#include "IM_UnaryMaskOp.h"
#include "OS_Mutex.h"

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
class IM_Monochrome : public IM_UnaryMaskOp
{
public:
    IM_Monochrome() = default;
    ~IM_Monochrome() override;

    void setAmount(float amount) { myAmount = amount; }
    float getAmount() const { return myAmount; }
    void setLuminanceType(int type) { myLuminanceType = type; }
    int getLuminanceType() const { return myLuminanceType; }

    // Inputs: the source, then the mask (may be null). False, nothing
    // written, for a missing result or source (IM error 2), different bit
    // depths (6) or channel counts (8), a source under three channels
    // (10), a mask without the mask channel (10), and a mask type or
    // luminance type outside the codes (15).
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's descriptor, its backing colour as a pixel of that colour
    // comes out under the mask's backing value; false when the count of
    // descriptors is wrong or the mask or luminance type is outside the
    // codes.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

private:
    float myAmount = 1.0f;
    int myLuminanceType = 0;
    OS_Mutex myRunLock;
};

#endif
