/*
 * Copies samples row by row between two images whose channel counts may differ. execute() sets the
 * rules and gives runLines() the band functions built from Copied. checkRun() turns the settings
 * into the run fields that Copied::band() reads, so it has to succeed before a band starts. A band
 * then copies whole rows, a run of channels, or one channel repeated.
 */
#include "IM_Copy.h"

#include "IM_DepthTable.h"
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
    // Each pointer steps by its own image's channel count, so result channels outside the run keep
    // their values.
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
    // Runs of five or more channels; band() returns early for a count of 0.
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

} // namespace

struct IM_Copy::Copied
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, IM_UnaryLines::Band &band)
    {
        const auto &copy = static_cast<const IM_Copy &>(op);
        const int width = band.getWidth();
        const int rc = band.getResult()->getChannels();
        const int sc = band.getSource()->getChannels();
        const int count = copy.myRunCount;
        if (count == 0)
            return true;
        void *dst;
        const void *src;
        // A run as long as both pixels leaves no room for an offset, since checkRun() keeps offset
        // + count within the channel count, so whole rows can be copied without looking at the
        // offsets.
        if (count == rc && count == sc && !copy.myReplicate)
        {
            const size_t bytes = size_t(band.getResult()->getBytesPerRow());
            while (band.next(dst, src))
                memcpy(dst, src, bytes);
            return true;
        }
        // The offsets count samples, so they are added after the cast to T: offset 2 moves 4 bytes
        // for a 16-bit type.
        const auto line = copy.myReplicate ? &replicateChannel<T> : &copyChannels<T>;
        while (band.next(dst, src))
            line(static_cast<T *>(dst) + copy.myRunResultOffset,
                 static_cast<const T *>(src) + copy.myRunSourceOffset, width, rc, sc, count);
        return true;
    }
};

IM_Copy::~IM_Copy() = default;

bool
IM_Copy::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    return execute(result, inputs.empty() ? nullptr : inputs[0]);
}

bool
IM_Copy::execute(IM_Img *result, IM_Img *source)
{
    Rules rules;
    rules.sourceRequired = true;
    rules.sameChannels = false;
    rules.sharedDataDone = true;
    rules.notInsideText = "Result doesn't fit inside source";
    return runLines(result, source, rules, IM_DepthBands<Copied>::theBands);
}

bool
IM_Copy::checkRun(const IM_Img &result, const IM_Img &source)
{
    // The settings stay as they are: a negative count is resolved for this
    // run only, so the next run follows its own result's channels.
    int64_t count = myCount, sourceOffset = mySourceOffset, resultOffset = myResultOffset;
    // Offsets set beside a negative count are ignored. A 4-channel result and a 3-channel source
    // give 0 + 4 <= 3, which is refused unless replicating, when source channel 0 fills all four.
    if (count < 0)
    {
        count = result.getChannels();
        sourceOffset = 0;
        resultOffset = 0;
    }
    const int64_t rc = result.getChannels(), sc = source.getChannels();
    // Summing in 64 bits keeps a huge offset plus count from wrapping into the valid range.
    // Replicating reads one source channel, so its count is held against the result alone.
    bool valid = sourceOffset >= 0 && resultOffset >= 0 && resultOffset < rc &&
                 sourceOffset < sc && resultOffset + count <= rc &&
                 (myReplicate || sourceOffset + count <= sc);
    if (!valid)
    {
        error(ERR_INVALID, "Channel offsets");
        return false;
    }
    myRunCount = int(count);
    myRunSourceOffset = int(sourceOffset);
    myRunResultOffset = int(resultOffset);
    return true;
}
