/*
 * Computes a windowed mean or deviation by choosing one of two kernels and handing it to the
 * convolution run inherited from the base class. In any mode but 0, execute copies the mean image
 * into the result before the run starts, so the kernel finds each pixel's mean there.
 * computeInputDescs then lists its regions in the order in which execute reads the inputs: source,
 * mean, mask.
 */
#include "IM_StandardDev.h"

#include "IMSD_Mean.h"
#include "IMSD_SqrtSquareCalc.h"
#include "IM_BitDepth.h"
#include "IM_Copy.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UnaryLines.h"

#include <new>
#include <type_traits>

IM_StandardDev::IM_StandardDev(int mode, int size) : myMode(mode)
{
    myKernelWidth = size;
    myKernelHeight = size;
}

IM_StandardDev::~IM_StandardDev() = default;

namespace {

// The source of a float result, of its depth and channels.
IM_UnaryLines::Rules
sourceRules()
{
    IM_UnaryLines::Rules rules = IM_UnaryLines::readAround("Result", "Input");
    rules.sourceCheckedFirst = true;
    rules.resultDepth = IM_BitDepth::FLOAT32;
    rules.sourceDepthToo = true;
    rules.depthSourceName = "Source";
    rules.channelsResultName = "result";
    rules.channelsSourceName = "source";
    return rules;
}

// The mean image, of the result's depth and channels, holding its window.
IM_UnaryLines::Rules
meanRules()
{
    IM_UnaryLines::Rules rules;
    rules.sourceRequired = true;
    rules.resultName = "result";
    rules.sourceName = "mean image";
    rules.depthResultName = "Result";
    return rules;
}

} // namespace

bool
IM_StandardDev::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    IM_Img *mean = myMode == 0 ? nullptr : inputs.size() > 1 ? inputs[1] : nullptr;
    // The mask comes after the mean image, so its index moves from 1 to 2 when there is one. With
    // only source and mean given in mode 1, the mask is null.
    const size_t maskAt = myMode == 0 ? 1 : 2;
    IM_Img *mask = inputs.size() > maskAt ? inputs[maskAt] : nullptr;
    bool done = false;
    // Every check of the filtering run before the mean is copied in, so
    // that a refused run writes nothing.
    if (!checkImages(result, source, mask, sourceRules()) ||
        (myMode != 0 && !IM_UnaryLines::checkRules(result, mean, meanRules(), done)) ||
        !checkKernelSize())
        return false;
    if (myMode != 0)
    {
        IM_Copy *copy = new IM_Copy;
        bool copied = copy->execute(result, mean);
        // The copy operation is let go of through its reference count before its outcome is
        // tested, so success and failure both release it.
        IM_Op::decRef(copy);
        if (!copied)
            return false;
    }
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
    // An odd size has a centre pixel and reaches equally far to both sides. A size of 5 gives 5 /
    // 2 = 2, so a wanted region of 10 x 10 needs 14 x 14 source pixels.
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
    return IMwithPixelType(
        bitDepth,
        [this](auto pixel) -> IM_ConvolveBlastLine * {
            if (!std::is_same<decltype(pixel), float>::value)
                return nullptr;
            // Null from here means either a depth that is not float or a failed allocation, as the
            // nothrow form of new does not throw.
            if (myMode != 0)
                return new (std::nothrow) IMSD_SqrtSquareCalc(myKernelWidth);
            return new (std::nothrow) IMSD_Mean(myKernelWidth);
        },
        []() -> IM_ConvolveBlastLine * { return nullptr; });
}
