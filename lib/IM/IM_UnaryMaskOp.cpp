#include "IM_UnaryMaskOp.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_GetLine.h"
#include "IM_MaskOpLine.h"
#include "IM_UnaryLines.h"
#include "IM_UtilParts.h"

#include <cstdint>
#include <memory>

namespace {

// Owns the sub-images of one part.
struct SubImage
{
    explicit SubImage(IM_Img *image) : myImage(image) {}
    ~SubImage() { delete myImage; }
    SubImage(const SubImage &) = delete;
    SubImage &operator=(const SubImage &) = delete;
    IM_Img *myImage;
};

} // namespace

IM_UnaryMaskOp::~IM_UnaryMaskOp() = default;

void
IM_UnaryMaskOp::getMaskRules(IM_UnaryLines::Rules &rules) const
{
    rules.sourceRequired = true;
    // The parts read the source where it has data and its backing colour
    // elsewhere; each worker is made for the depths it gets.
    rules.sourceCoversResult = false;
    rules.anyDepth = true;
}

bool
IM_UnaryMaskOp::checkMaskRun(const IM_Img &, const IM_Img &, const IM_Img *)
{
    return true;
}

bool
IM_UnaryMaskOp::prepareMasked(IM_Img *result, IM_Img *source, IM_Img *mask)
{
    IM_UnaryLines::Rules rules;
    getMaskRules(rules);
    bool done = false;
    if (!IM_UnaryLines::checkImages(result, source, rules, done))
        return false;
    // The workers read the mask value at the mask channel of every pixel.
    if (mask && !IM_UnaryLines::checkChannelPicked("mask", mask, myMaskChannel))
        return false;
    if (mask && IM_BitDepth::getBytesPerChannel(mask->getBitDepth()) == 0)
    {
        error(ERR_INVALID, "Bit depth");
        return false;
    }
    return checkMaskRun(*result, *source, mask);
}

bool
IM_UnaryMaskOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    IM_Img *mask = inputs.size() > 1 ? inputs[1] : nullptr;
    return prepareMasked(result, source, mask) && run(result, source, mask);
}

bool
IM_UnaryMaskOp::runUnits(int lastUnit, int firstUnit)
{
    // Table entries, each computed on its own: pieces whose edges depend
    // on the range alone.
    return runUnitBands(lastUnit, firstUnit, UnitCut::PIECES,
                        [this](int last, int first) { return processUnits(last, first); });
}

bool
IM_UnaryMaskOp::processUnits(int, int)
{
    return false;
}

bool
IM_UnaryMaskOp::run(IM_Img *result, IM_Img *source, IM_Img *mask)
{
    return runCells(
        result, source, mask, source->getWindow(),
        [&](const std::vector<IM_Region> &parts) { return IM_UtilParts::copy(result, source, parts); },
        [&](unsigned mode, const std::vector<IM_Region> &parts) {
            return computeParts(mode, parts, result, source, mask);
        });
}

bool
IM_UnaryMaskOp::computeParts(unsigned mode, const std::vector<IM_Region> &parts, IM_Img *result,
                             IM_Img *source, IM_Img *mask)
{
    bool ok = true;
    for (const IM_Region &part : parts)
    {
        if (part.isEmpty())
            continue;
        // Data is read only from an image whose window holds the part; a
        // mode that says otherwise reads the backing colour instead.
        bool sourceData = (mode & SOURCE_DATA) && source->getWindow().contains(part);
        bool maskData = (mode & MASK_DATA) && mask && mask->getWindow().contains(part);
        SubImage sub(result->getSubImage(part));
        SubImage subSource(sourceData ? source->getSubImage(part) : nullptr);
        SubImage subMask(maskData ? mask->getSubImage(part) : nullptr);
        if (!sub.myImage || (sourceData && !subSource.myImage) || (maskData && !subMask.myImage))
        {
            error(ERR_OUT_OF_MEMORY);
            ok = false;
            break;
        }
        myMode = (mode & ~unsigned(SOURCE_DATA | MASK_DATA)) | (sourceData ? SOURCE_DATA : 0u) |
                 (maskData ? MASK_DATA : 0u);
        myMask = subMask.myImage ? subMask.myImage : (mode & (MASK_DATA | MASK_BACKING)) ? mask : nullptr;
        ok = runBands(sub.myImage, subSource.myImage ? subSource.myImage : source);
        myMask = nullptr;
        if (!ok)
            break;
    }
    return ok;
}

bool
IM_UnaryMaskOp::processLines(int lastLine, int firstLine)
{
    IM_Img *result = myResult;
    IM_Img *source = myInput;
    IM_Img *mask = myMask;
    unsigned mode = myMode;
    if (!result || !source)
    {
        error(ERR_NULL_IMAGE, result ? "source" : "result");
        return false;
    }
    bool masked = (mode & (MASK_DATA | MASK_BACKING)) && mask;
    bool sourceData = (mode & SOURCE_DATA) != 0;
    bool maskData = masked && (mode & MASK_DATA);
    int maskDepth = masked ? mask->getBitDepth() : int(IM_BitDepth::UNKNOWN);
    int maskMode = masked ? myMaskMode : int(MASK_NONE);

    std::unique_ptr<IM_MaskOpLine> worker(createLine(result->getBitDepth(), source->getBitDepth(),
                                                     maskDepth, maskMode, lastLine, firstLine));
    if (!worker)
    {
        // No kernel for this combination of depths and mask mode.
        error(ERR_INVALID, "Bit depth or mask mode");
        return false;
    }
    if (!result->getData() || (sourceData && !source->getData()) || (maskData && !mask->getData()))
    {
        error(ERR_NULL_IMAGE, !result->getData() ? "result data"
                              : (sourceData && !source->getData()) ? "source data"
                                                                     : "mask data");
        return false;
    }

    int channels = result->getChannels();
    std::vector<uint8_t> flags;
    channelFlags(channels, flags);

    // The source's rows or one line of its backing colour; the mask's
    // likewise when the part has one.
    int width = result->getWidth();
    std::unique_ptr<IM_GetLine> sourceLines(IM_UtilParts::makeFetcher(source, sourceData, width));
    if (!sourceLines)
        return false;
    std::unique_ptr<IM_GetLine> maskLines;
    if (masked)
    {
        maskLines.reset(IM_UtilParts::makeFetcher(mask, maskData, width));
        if (!maskLines)
            return false;
    }

    int sourceChannels = source->getChannels();
    int maskChannels = masked ? mask->getChannels() : 0;
    // The base's band gives the lines, reading the abort flag before each.
    IM_UnaryLines::Band band(result, source, lastLine, firstLine);
    int y;
    while (band.next(y))
    {
        const void *msk = maskLines ? maskLines->getLine(y) : nullptr;
        worker->process(result->getLineAddr(y), sourceLines->getLine(y), msk, y, width, channels,
                        sourceChannels, maskChannels, myMaskChannel, flags);
    }
    return !band.aborted();
}
