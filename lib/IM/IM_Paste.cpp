#include "IM_Paste.h"

#include "IM_Copy.h"
#include "IM_Img.h"

IM_Paste::~IM_Paste() = default;

int
IM_Paste::getNumInputs() const
{
    return 2;
}

bool
IM_Paste::execute(IM_Img *result, IM_Img *source)
{
    if (sameData(result, source))
        return true;
    if (!result || !source)
        return false;
    // The images are checked whole, even when their windows miss.
    Rules rules;
    rules.sourceCoversResult = false;
    if (!runLines(result, source, rules, static_cast<const Line *>(nullptr)))
        return false;
    IM_Region overlap = result->getWindow();
    if (!overlap.intersect(source->getWindow()))
        return true;
    return copyBox(result, source, overlap, rules);
}

bool
IM_Paste::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *background = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *over = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!sameData(result, background))
    {
        IM_Copy *copy = new IM_Copy;
        bool copied = copy->execute(result, background);
        IM_Op::decRef(copy);
        if (!copied)
            return false;
    }
    // An input 1 that misses the result leaves the background: a result,
    // not a failure.
    return execute(result, over);
}
