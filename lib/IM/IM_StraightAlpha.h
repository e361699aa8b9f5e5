#ifndef IM_StraightAlpha_h
#define IM_StraightAlpha_h

#include "IM_UnaryLines.h"

// The straight colours of a premultiplied image whose last channel is its
// alpha (grey and alpha, or RGBA), as a file that stores straight alpha
// holds them: each colour divided by the alpha, an integer quotient
// rounded to the nearest level (a tie to the even one, as a float's round
// goes) and held at the top level, a float one unclamped. A pixel of full
// alpha keeps its colours exactly, and so does one of zero alpha, which
// holds no colour to recover. The image written to a file from a copy made
// by this operation; the image in the graph is never changed.
class IM_StraightAlpha : public IM_UnaryLines
{
public:
    IM_StraightAlpha() = default;
    ~IM_StraightAlpha() override;

    // The straight colours of the source's pixels under the result window
    // into the result. False, nothing written, for a missing image (IM
    // error 2), different depths (IM error 6) or channel counts (IM error
    // 8), a count other than 2 or 4 (IM error 11), a result window the
    // source does not hold (IM error 5) or an undetermined depth.
    bool straighten(IM_Img *result, IM_Img *source);
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The input's descriptor marked straight.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;

protected:
    bool checkRun(const IM_Img &result, const IM_Img &source) override;
};

#endif
