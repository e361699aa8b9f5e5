#include "IM_Copy.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"

#include <cstdint>
#include <cstring>

namespace {

// count consecutive channels per pixel; unrolled for 1 to 4.
template <typename T>
void
copyChannels(void *result, const void *source, int width, int resultChannels,
             int sourceChannels, int count)
{
    T *dst = static_cast<T *>(result);
    const T *src = static_cast<const T *>(source);
    switch (count)
    {
    case 1:
        for (int x = 0; x < width; ++x, dst += resultChannels, src += sourceChannels)
            dst[0] = src[0];
        break;
    case 2:
        for (int x = 0; x < width; ++x, dst += resultChannels, src += sourceChannels)
        {
            dst[0] = src[0];
            dst[1] = src[1];
        }
        break;
    case 3:
        for (int x = 0; x < width; ++x, dst += resultChannels, src += sourceChannels)
        {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
        break;
    case 4:
        for (int x = 0; x < width; ++x, dst += resultChannels, src += sourceChannels)
        {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = src[3];
        }
        break;
    default:
        for (int x = 0; x < width; ++x, dst += resultChannels, src += sourceChannels)
            for (int c = 0; c < count; ++c)
                dst[c] = src[c];
        break;
    }
}

// One source channel into count result channels per pixel.
template <typename T>
void
replicateChannel(void *result, const void *source, int width, int resultChannels,
                 int sourceChannels, int count)
{
    T *dst = static_cast<T *>(result);
    const T *src = static_cast<const T *>(source);
    for (int x = 0; x < width; ++x, dst += resultChannels, src += sourceChannels)
    {
        const T v = src[0];
        for (int c = 0; c < count; ++c)
            dst[c] = v;
    }
}

using CopyLine = void (*)(void *, const void *, int, int, int, int);
const CopyLine theCopies[3] = {copyChannels<uint8_t>, copyChannels<uint16_t>, copyChannels<float>};
const CopyLine theReplicates[3] = {replicateChannel<uint8_t>, replicateChannel<uint16_t>,
                                   replicateChannel<float>};

} // namespace

IM_Copy::~IM_Copy() = default;

bool
IM_Copy::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    return execute(result, inputs.empty() ? nullptr : inputs[0]);
}

bool
IM_Copy::execute(IM_Img *result, IM_Img *source)
{
    if (!checkNotNull("result", result) || !checkNotNull("source", source))
        return false;
    // The settings stay as they are: a negative count is resolved for this
    // run only, so the next run follows its own result's channels.
    int64_t count = myCount, sourceOffset = mySourceOffset, resultOffset = myResultOffset;
    if (count < 0)
    {
        count = result->getChannels();
        sourceOffset = 0;
        resultOffset = 0;
    }
    if (sameData(result, source))
        return true;
    if (!source->getWindow().contains(result->getWindow()))
    {
        error(ERR_TEXT, "Result doesn't fit inside source");
        return false;
    }
    if (!checkSameBitDepth("result", "source", result, source))
        return false;
    const int64_t rc = result->getChannels(), sc = source->getChannels();
    bool valid = sourceOffset >= 0 && resultOffset >= 0 && resultOffset < rc &&
                 sourceOffset < sc && resultOffset + count <= rc &&
                 (myReplicate || sourceOffset + count <= sc);
    if (!valid)
    {
        error(ERR_INVALID, "Channel offsets");
        return false;
    }
    if (IM_BitDepth::getBytesPerChannel(result->getBitDepth()) == 0)
    {
        error(ERR_INVALID, "Bit depth");
        return false;
    }
    myRunCount = int(count);
    myRunSourceOffset = int(sourceOffset);
    myRunResultOffset = int(resultOffset);
    return runOverResultWindow(result, source);
}

bool
IM_Copy::processLines(int lastLine, int firstLine)
{
    const int width = myResult->getWidth();
    const int rc = myResult->getChannels();
    const int sc = myInput->getChannels();
    if (width <= 0 || myRunCount == 0)
        return true;
    if (!myResult->getData() || !myInput->getData())
        return false;
    if (myRunCount == rc && myRunCount == sc && !myReplicate)
    {
        const size_t bytes = size_t(myResult->getBytesPerRow());
        for (int y = lastLine; y >= firstLine; --y)
        {
            if (isAborted())
                return false;
            memcpy(myResult->getLineAddr(y), myInput->getLineAddr(y), bytes);
        }
        return true;
    }
    const int depth = myResult->getBitDepth();
    const CopyLine line = myReplicate ? theReplicates[depth] : theCopies[depth];
    const size_t bpc = size_t(myResult->getBytesPerChannel());
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (isAborted())
            return false;
        char *dst = static_cast<char *>(myResult->getLineAddr(y)) + bpc * size_t(myRunResultOffset);
        const char *src =
            static_cast<const char *>(myInput->getLineAddr(y)) + bpc * size_t(myRunSourceOffset);
        line(dst, src, width, rc, sc, myRunCount);
    }
    return true;
}
