#ifndef IM_HueAdjust_h
#define IM_HueAdjust_h

#include "IM_ColorMaskOp.h"
#include "UT_Color.h"

#include <vector>

// Shifts the colours of an image by an offset colour in any colour space:
// channels 0 to 2 of every pixel are taken as red, green and blue,
// converted into the offset's space, offset, clamped to the space's range
// and converted back. Further channels pass through. A mask limits the
// effect on/off or in proportion (mix), the channel mask limits it to some
// of the three colour channels.
//
// Under a mix, an 8-bit mask weighs 16-bit pixels by m * 256 (255 gives
// 65280 of 65535) and a 16-bit mask weighs 8-bit pixels by its high byte.
class IM_HueAdjust : public IM_ColorMaskOp
{
public:
    IM_HueAdjust() = default;
    ~IM_HueAdjust() override;

    void setOffset(const UT_Color &offset) { myOffset = offset; }
    const UT_Color &getOffset() const { return myOffset; }

    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

protected:
    bool backingEffect(int sourceDepth, std::vector<float> &maskBacking, int &maskDepth,
                       std::vector<float> &backing) const override;

private:
    UT_Color myOffset;
};

#endif
