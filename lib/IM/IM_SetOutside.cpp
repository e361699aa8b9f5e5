/*
 * Fills a window except for an inner rectangle by splitting the surrounding area into up to four
 * parts and running the inherited fill on a sub-image of each. The descriptor and input-list forms
 * take the inner rectangle from a data window and pass it on. The parts run one after the other,
 * and the first failure ends the sequence.
 */
#include "IM_SetOutside.h"

#include "IM_Img.h"

IM_SetOutside::~IM_SetOutside() = default;

bool
IM_SetOutside::execute(IM_Img *result, const IM_Region &inner)
{
    // A missing result is refused by the fill's own checks.
    if (!result)
        return IM_Set::execute(result);
    IM_Region clipped = inner;
    if (!clipped.intersect(result->getWindow()))
        return IM_Set::execute(result);
    // Above, left, right, below: rows and columns in bits 0-1 and 2-3.
    static const int theParts[4] = {13, 4, 8, 14};
    for (int code : theParts)
        if (!fillPart(code, clipped, result))
            return false;
    return true;
}

bool
IM_SetOutside::execute(IM_Img *result, const IM_ImgDesc &inner)
{
    return execute(result, inner.getWindow());
}

bool
IM_SetOutside::canRunTogether() const
{
    return false;
}

bool
IM_SetOutside::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.empty() ? nullptr : inputs[0];
    if (!input)
    {
        // Refused by the base's checks of a required source.
        Rules rules;
        rules.sourceRequired = true;
        return runLines(result, input, rules, static_cast<const Line *>(nullptr));
    }
    return execute(result, input->getWindow());
}

bool
IM_SetOutside::fillPart(int sideCode, const IM_Region &inner, IM_Img *result)
{
    IM_Region part = result->getWindow();
    // An inner region touching the window's edge leaves no part on that side, which counts as
    // done.
    if (!part.getBorderPart(sideCode, inner) || part.getWidth() <= 0 || part.getHeight() <= 0)
        return true;
    IM_Img *sub = result->getSubImage(part);
    if (!sub)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    // The fill sees only the sub-image's window, which keeps the inner region untouched.
    bool ok = IM_Set::execute(sub);
    delete sub;
    return ok;
}
