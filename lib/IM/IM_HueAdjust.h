#ifndef IM_HueAdjust_h
#define IM_HueAdjust_h

#include "IM_UnaryMaskOp.h"
#include "OS_Mutex.h"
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
class IM_HueAdjust : public IM_UnaryMaskOp
{
public:
    IM_HueAdjust() = default;
    ~IM_HueAdjust() override;

    void setOffset(const UT_Color &offset) { myOffset = offset; }
    const UT_Color &getOffset() const { return myOffset; }

    // Inputs: the source, then the mask (may be null). False, nothing
    // written, for a missing result or source (IM error 2), different bit
    // depths (6) or channel counts (8), a source under three channels
    // (10), a mask without the mask channel (10) and a mask type outside
    // the codes (15).
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The source's descriptor with its backing colour adjusted as a pixel
    // of that colour is under the mask's backing value; false when the
    // count of descriptors is wrong or the mask type outside the codes.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

private:
    UT_Color myOffset;
    OS_Mutex myRunLock;
};

#endif
