#include "IM_Paste.h"

#include "IM_BitDepth.h"
#include "IM_Copy.h"
#include "IM_Img.h"

namespace {

// The checks shared by both forms; true when the images can be pasted.
bool
checkPasteable(IM_Img *result, IM_Img *source)
{
    if (!IM_Op::checkSameChannels("result", "source", result, source) ||
        !IM_Op::checkSameBitDepth("result", "source", result, source))
        return false;
    if (IM_BitDepth::getBytesPerChannel(result->getBitDepth()) == 0)
    {
        IM_Op::error(IM_Op::ERR_INVALID, "Bit depth");
        return false;
    }
    return true;
}

} // namespace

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
    if (!result || !source || !checkPasteable(result, source))
        return false;
    IM_Region overlap = result->getWindow();
    if (!overlap.intersect(source->getWindow()))
        return true;
    return runOverBox(result, source, overlap);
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
    if (sameData(result, over))
        return true;
    if (!result || !over || !checkPasteable(result, over))
        return false;
    // An input 1 that misses the result leaves the background: a result,
    // not a failure.
    return execute(result, over);
}

bool
IM_Paste::processLines(int lastLine, int firstLine)
{
    return copyRows(lastLine, firstLine);
}
