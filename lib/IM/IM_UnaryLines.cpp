#include "IM_UnaryLines.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UtilImagePair.h"

IM_UnaryLines::~IM_UnaryLines() = default;

bool
IM_UnaryLines::runLines(IM_Img *result, IM_Img *source, int channels, const Line *lines)
{
    if (!source)
        source = result;
    if (!checkNotNull("result", result) ||
        !checkSameBitDepth("result", "source", result, source) ||
        !checkChannels("result", result, channels))
        return false;
    // The kernels read the source as pixels of the same channels.
    if (!checkChannels("source", source, channels))
        return false;
    if (!source->getWindow().contains(result->getWindow()))
    {
        error(ERR_NOT_INSIDE, "result", "source");
        return false;
    }
    if (IM_BitDepth::getBytesPerChannel(result->getBitDepth()) == 0)
    {
        error(ERR_INVALID, "Bit depth");
        return false;
    }
    if (!lines)
        return true;
    IM_Img *input = nullptr;
    IM_Img *made = IM_UtilImagePair::matchRegion(result, source, input);
    if (!input)
        return false;
    myLine = lines[result->getBitDepth()];
    const bool ok = runBands(result, input);
    myLine = nullptr;
    IM_UtilImagePair::release(made);
    return ok;
}

bool
IM_UnaryLines::processLines(int lastLine, int firstLine)
{
    const int width = myResult->getWidth();
    if (width <= 0)
        return true;
    if (!myResult->getData() || !myInput->getData())
        return false;
    const Line line = myLine;
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (isAborted())
            return false;
        line(myResult->getLineAddr(y), myInput->getLineAddr(y), width);
    }
    return true;
}
