#include "IM_StandardDev.h"

#include "IMSD_Mean.h"
#include "IMSD_SqrtSquareCalc.h"
#include "IM_BitDepth.h"
#include "IM_Copy.h"
#include "IM_Img.h"

#include <new>

IM_StandardDev::IM_StandardDev(int mode, int size) : myMode(mode)
{
    myKernelWidth = size;
    myKernelHeight = size;
}

IM_StandardDev::~IM_StandardDev() = default;

bool
IM_StandardDev::checkCommon(const IM_Img *result, const IM_Img *source) const
{
    if (result->getBitDepth() != IM_BitDepth::FLOAT32)
    {
        error(ERR_NEEDS_DEPTH, "Result", IM_BitDepth::getName(IM_BitDepth::FLOAT32));
        return false;
    }
    if (source->getBitDepth() != result->getBitDepth())
    {
        error(ERR_NOT_SAME_DEPTH, "Result", "Source");
        return false;
    }
    return true;
}

bool
IM_StandardDev::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!checkNotNull("Input", source) || !checkNotNull("Result", result))
        return false;
    if (myMode == 0)
    {
        IM_Img *mask = inputs.size() > 1 ? inputs[1] : nullptr;
        if (!checkCommon(result, source))
            return false;
        if (source->getChannels() != result->getChannels())
        {
            error(ERR_NOT_SAME_CHANNELS, "result", "source");
            return false;
        }
        return IM_ConvolveBase::execute(result, {source, mask});
    }

    IM_Img *mean = inputs.size() > 1 ? inputs[1] : nullptr;
    IM_Img *mask = inputs.size() > 2 ? inputs[2] : nullptr;
    if (!mean)
    {
        error(ERR_NULL_IMAGE, "mean image");
        return false;
    }
    if (!mean->getWindow().contains(result->getWindow()))
    {
        error(ERR_NOT_INSIDE, "result", "mean image");
        return false;
    }
    if (!checkCommon(result, source))
        return false;
    if (mean->getBitDepth() != result->getBitDepth())
    {
        error(ERR_NOT_SAME_DEPTH, "Result", "mean image");
        return false;
    }
    if (source->getChannels() != result->getChannels())
    {
        error(ERR_NOT_SAME_CHANNELS, "result", "source");
        return false;
    }
    if (mean->getChannels() != result->getChannels())
    {
        error(ERR_NOT_SAME_CHANNELS, "result", "mean image");
        return false;
    }
    // Every check of the filtering run before the mean is copied in, so
    // that a refused run writes nothing.
    if (!checkImages(result, source, mask) || !checkKernelSize())
        return false;
    IM_Copy *copy = new IM_Copy;
    bool copied = copy->execute(result, mean);
    IM_Op::decRef(copy);
    if (!copied)
        return false;
    return run(result, source, mask);
}

bool
IM_StandardDev::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    if (myMode == 0)
        return IM_ConvolveBase::computeInputDescs(wanted, needed);
    if (myKernelWidth <= 0 || myKernelHeight <= 0 || !(myKernelWidth & 1) || !(myKernelHeight & 1))
    {
        error(ERR_INVALID, "Kernel Size for convolve");
        return false;
    }
    IM_Region source = wanted;
    source.expand(myKernelWidth / 2, myKernelHeight / 2);
    needed.push_back(source);
    needed.push_back(wanted);
    needed.push_back(wanted);
    return true;
}

IM_ConvolveBlastLine *
IM_StandardDev::createBlastLine(int bitDepth)
{
    // The kernels read and write float samples only.
    if (bitDepth != IM_BitDepth::FLOAT32)
        return nullptr;
    if (myMode != 0)
        return new (std::nothrow) IMSD_SqrtSquareCalc(myKernelWidth);
    return new (std::nothrow) IMSD_Mean(myKernelWidth);
}
