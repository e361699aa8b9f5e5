#ifndef IM_Under_h
#define IM_Under_h

#include "IM_Over.h"

// Composites A under B: over with the two images, and their alpha images,
// exchanged, so A under B gives the pixels of B over A. Every setting keeps
// its place in over's own lists: premultiply A applies to B, the image
// laid on top.
class IM_Under : public IM_Over
{
public:
    IM_Under();
    ~IM_Under() override;

    // Over's run on (B, A, alpha B, alpha A) (null alpha images absent);
    // a list of other than four images is refused (IM error 15, "inputs").
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // Over's descriptor of (B, A, alpha B, alpha A); false unless there
    // are four descriptors.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
};

#endif
