#ifndef IM_DissolveMask_h
#define IM_DissolveMask_h

#include "IM_TrinaryOp.h"

// Mixes sourceA towards sourceB through a one-channel mask (sourceC):
// result = A + (B - A) * m per pixel, every channel alike, m read on the
// mask's own scale (0 to 1, 255 or 65535). A mask of 0 keeps A, a full mask
// gives B. A, B and the result share one bit depth; the mask may have any.
// Where the mask has no data its backing value is the mix.
class IM_DissolveMask : public IM_TrinaryOp
{
public:
    IM_DissolveMask() = default;
    ~IM_DissolveMask() override;

    // Inputs A, B, mask. A missing result, A or B fails without a message;
    // IM error 8 when A's or B's channel count is not the result's, 6 when
    // their depth is not the result's, 10 ("sourceC", 1) for a missing mask
    // or one with more than one channel; nothing is written then.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // A's descriptor with the union of the three windows and the higher of
    // A's and B's depths (an undetermined one yielding). False unless there
    // are exactly three descriptors.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    // The worker for the result's depth and the mask's; null for an
    // undetermined one.
    IM_TrinaryOpLine *createLine(int resultDepth, int depthA, int depthB, int depthC) override;
};

#endif
