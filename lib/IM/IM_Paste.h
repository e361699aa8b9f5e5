#ifndef IM_Paste_h
#define IM_Paste_h

#include "IM_UnaryLines.h"

// Copies one image into another wherever their windows overlap; the rest of
// the result is left unchanged. Values are copied unchanged, so both images
// must have the same channel count and bit depth.
class IM_Paste : public IM_UnaryLines
{
public:
    IM_Paste() = default;
    ~IM_Paste() override;

    // Pastes the source over the overlap of the two windows. True at once
    // for images sharing pixel memory and when the windows do not overlap;
    // false for a missing image, different channel counts (IM error 8),
    // different depths (IM error 6) or an undetermined depth (IM error 15),
    // nothing written.
    bool execute(IM_Img *result, IM_Img *source);
    // Input 0 is the background, copied into the whole result; input 1 is
    // pasted over it. False when the background copy fails, and when input
    // 1 is missing or mismatched (the result then holds the background); an
    // input 1 that misses the result leaves the background and succeeds.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    int getNumInputs() const override;
};

#endif
