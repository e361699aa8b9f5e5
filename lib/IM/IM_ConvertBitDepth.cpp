#include "IM_ConvertBitDepth.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"

#include <cstdint>
#include <cstring>

namespace {

using ConvertLine = void (*)(void *, const void *, size_t);

// Indexed by [result depth][source depth].
const ConvertLine theConverters[3][3] = {
    {IMconvertBitDepthLines<uint8_t, uint8_t>, IMconvertBitDepthLines<uint8_t, uint16_t>,
     IMconvertBitDepthLines<uint8_t, float>},
    {IMconvertBitDepthLines<uint16_t, uint8_t>, IMconvertBitDepthLines<uint16_t, uint16_t>,
     IMconvertBitDepthLines<uint16_t, float>},
    {IMconvertBitDepthLines<float, uint8_t>, IMconvertBitDepthLines<float, uint16_t>,
     IMconvertBitDepthLines<float, float>},
};

bool
isPixelDepth(int depth)
{
    return depth >= IM_BitDepth::UINT8 && depth <= IM_BitDepth::FLOAT32;
}

} // namespace

IM_ConvertBitDepth::~IM_ConvertBitDepth() = default;

bool
IM_ConvertBitDepth::canRunInPlace(int inputIndex) const
{
    return inputIndex == 0;
}

bool
IM_ConvertBitDepth::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    return execute(result, inputs.empty() ? nullptr : inputs[0]);
}

bool
IM_ConvertBitDepth::execute(IM_Img *result, IM_Img *source)
{
    if (!checkNotNull("result", result) || !checkNotNull("source", source))
        return false;
    if (sameData(result, source))
        return true;
    // An empty window has nothing to convert.
    if (result->getWindow().isEmpty())
        return true;
    if (!source->getWindow().contains(result->getWindow()))
    {
        error(ERR_TEXT, "Result doesn't fit inside source");
        return false;
    }
    if (!checkSameChannels("result", "source", result, source))
        return false;
    // An undetermined depth has no pixel type to convert to or from.
    if (!isPixelDepth(result->getBitDepth()) || !isPixelDepth(source->getBitDepth()))
    {
        error(ERR_INVALID, "Bit depth");
        return false;
    }
    return runOverResultWindow(result, source);
}

// Rows are not checked for abort: the conversion is the pass-through step
// of other operations' runs, which check it themselves.
bool
IM_ConvertBitDepth::processLines(int lastLine, int firstLine)
{
    const int rd = myResult->getBitDepth();
    const int sd = myInput->getBitDepth();
    const size_t samples = size_t(myResult->getWidth()) * size_t(myResult->getChannels());
    if (samples == 0)
        return true;
    if (!myResult->getData() || !myInput->getData())
    {
        error(ERR_NULL_IMAGE, !myResult->getData() ? "result data" : "source data");
        return false;
    }
    if (rd == sd)
    {
        const size_t bytes = samples * size_t(myResult->getBytesPerChannel());
        for (int y = lastLine; y >= firstLine; --y)
            memcpy(myResult->getLineAddr(y), myInput->getLineAddr(y), bytes);
        return true;
    }
    const ConvertLine convert = theConverters[rd][sd];
    for (int y = lastLine; y >= firstLine; --y)
        convert(myResult->getLineAddr(y), myInput->getLineAddr(y), samples);
    return true;
}
