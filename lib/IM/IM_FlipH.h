#ifndef IM_FlipH_h
#define IM_FlipH_h

#include "IM_Flip.h"

// Mirrors an image left to right about an axis given by the mirror sum M:
// column x becomes column M - x, and the data window moves with the pixels
// (a window of width w at x goes to M - x - w + 1).
class IM_FlipH : public IM_Flip
{
public:
    IM_FlipH() = default;
    ~IM_FlipH() override;

    bool mirrorWindow(IM_Region &window) const override;

    // Result pixel (x, y) from source pixel (M - x, y). A missing image is
    // IM error 2; a mirrored window the source does not hold IM error 5;
    // different depths or channel counts IM errors 6 and 8. When the result
    // is the source image itself its lines are reversed in place and its
    // window moves to its mirror; a distinct result showing the source's
    // memory is IM error 15 ("Region"). Nothing is written on failure.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

protected:
    // The source's part under the mirrored result window.
    IM_Img *sourcePart(IM_Img *result, IM_Img *source,
                       std::unique_ptr<IM_Img> &made) override;
};

#endif
