#ifndef IM_MaskOp_h
#define IM_MaskOp_h

#include "IM_UnaryMaskOp.h"
#include "OS_Mutex.h"

#include <vector>

// Confines some other processing to a mask after the fact. Inputs: the
// processed image, the same image unprocessed, and an optional mask. The
// result is the processed image where the mask is on, the unprocessed one
// where it is off and, under mix, the two blended by the mask value
// (IMmaskMix); channels the channel mask leaves out always come from the
// unprocessed image. The processed image is first copied into the result
// (nothing is copied when the result uses its memory), and the line
// workers put back the unprocessed values where the mask asks for them.
// The result's descriptor, backing colour included, is the processed
// image's.
class IM_MaskOp : public IM_UnaryMaskOp
{
public:
    IM_MaskOp() = default;
    ~IM_MaskOp() override;

    // Inputs: processed, unprocessed, mask (may be null). False, nothing
    // written, for a missing image (IM error 2), processed and unprocessed
    // images or processed image and result of different size (3), offset
    // (4), bit depth (6) or channel count (8), a mask without the mask
    // channel (10) and a mask type outside the codes (15).
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    int getNumInputs() const override;
    // The result may use the processed image's memory.
    bool canRunInPlace(int inputIndex) const override;
    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

private:
    // Held by an execution: a run keeps its part in the fields.
    OS_Mutex myRunLock;
};

#endif
