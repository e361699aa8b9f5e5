/*
 * Puts unprocessed pixels back into a processed image where a mask or the channel flags say so.
 * execute checks its inputs, makes the result hold the processed image, then calls run with the
 * original as source; createLine supplies the line object for the depths and mask mode. A line
 * therefore starts with processed values in the result row and overwrites or blends only what must
 * change.
 */
#include "IM_MaskOp.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_MaskOpLine.h"
#include "IM_Paste.h"
#include "IM_UnaryLines.h"

#include <mutex>
#include <new>

namespace {

// makeLine matches the operation's mask mode against these, so they must keep the same values as
// the MASK_ codes.
enum
{
    ONOFF = 0,
    MIX = 1,
    NONE = 2
};

// One line of the mask operation: on entry the result row holds the
// processed values d, the source row the unprocessed values s. CH is the
// channel count of the straight loops (3 or 4), 0 for the general one.
template <typename T, typename M, int MODE>
class MaskLine : public IM_MaskOpLine
{
public:
    void process(void *result, const void *source, const void *mask, int, int width,
                 int channels, int, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &flags) override
    {
        T *d = static_cast<T *>(result);
        const T *s = static_cast<const T *>(source);
        // Without a mask the result row is already right when flags is empty; otherwise only
        // channels whose flag is 0 are restored. The mask pointer is not touched here and may be
        // null.
        if (MODE == NONE)
        {
            if (flags.empty())
                return;
            for (int x = 0; x < width; ++x, d += channels, s += channels)
                for (int c = 0; c < channels; ++c)
                    if (!flags[size_t(c)])
                        d[c] = s[c];
            return;
        }
        const M *m = static_cast<const M *>(mask) + maskChannel;
        if (flags.empty() && channels == 3)
            loop<3>(d, s, m, maskChannels, width, channels, flags);
        else if (flags.empty() && channels == 4)
            loop<4>(d, s, m, maskChannels, width, channels, flags);
        else
            loop<0>(d, s, m, maskChannels, width, channels, flags);
    }

private:
    template <int CH>
    static void loop(T *d, const T *s, const M *m, int mstep, int width, int channels,
                     const std::vector<uint8_t> &flags)
    {
        const int n = CH ? CH : channels;
        const bool all = flags.empty();
        for (int x = 0; x < width; ++x, d += n, s += n, m += mstep)
        {
            const M mv = *m;
            // A zero mask restores the whole pixel whatever the flags say.
            if (IMmaskIsZero(mv))
            {
                for (int c = 0; c < n; ++c)
                    d[c] = s[c];
                continue;
            }
            for (int c = 0; c < n; ++c)
            {
                // In ONOFF mode a selected channel under a nonzero mask matches neither branch and
                // keeps its processed value.
                if (!all && !flags[size_t(c)])
                    d[c] = s[c];
                else if (MODE == MIX)
                    d[c] = IMmaskMix(s[c], d[c], mv);
            }
        }
    }
};

// The line of that mask mode; null for a mode outside the codes.
template <typename T, typename M>
IM_MaskOpLine *
makeLine(int maskMode)
{
    // A failed allocation yields null, as an unknown mode does, so the caller has one case to
    // handle.
    switch (maskMode)
    {
    case ONOFF: return new (std::nothrow) MaskLine<T, M, ONOFF>;
    case MIX: return new (std::nothrow) MaskLine<T, M, MIX>;
    case NONE: return new (std::nothrow) MaskLine<T, M, NONE>;
    default: return nullptr;
    }
}

} // namespace

IM_MaskOp::~IM_MaskOp() = default;

int
IM_MaskOp::getNumInputs() const
{
    return 3;
}

bool
IM_MaskOp::canRunInPlace(int inputIndex) const
{
    // Only the processed input may share the result's pixels: the original is still read while the
    // result is being written.
    return inputIndex == 0;
}

namespace {

// The processed input against another image of the run: the same size,
// offset, depth and channels, each image named in the errors.
IM_UnaryLines::Rules
sameLayoutAs(const char *name)
{
    IM_UnaryLines::Rules rules;
    rules.resultName = "Input";
    rules.sourceName = name;
    rules.sourceRequired = true;
    rules.sourceCoversResult = false;
    rules.sameSize = true;
    rules.sameOffset = true;
    return rules;
}

} // namespace

bool
IM_MaskOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *processed = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *original = inputs.size() > 1 ? inputs[1] : nullptr;
    IM_Img *mask = inputs.size() > 2 ? inputs[2] : nullptr;
    bool done = false;
    if (!IM_UnaryLines::checkRules(processed, original, sameLayoutAs("Original"), done) ||
        !IM_UnaryLines::checkRules(processed, result, sameLayoutAs("Result"), done))
        return false;
    if (mask && !IM_UnaryLines::checkChannelPicked("mask", mask, myMaskChannel))
        return false;
    // Tested before the paste, the first step that writes, so a refused call leaves the result as
    // it was.
    if (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE)
    {
        error(ERR_INVALID, "Mask type");
        return false;
    }
    // The lines expect processed values in the result row, so they are copied in unless both
    // images already share data.
    if (!sameData(processed, result))
    {
        IM_Paste *paste = new IM_Paste;
        bool pasted = paste->execute(result, processed);
        // Released before the outcome is tested, so that a failed paste gives up its reference
        // too.
        IM_Op::decRef(paste);
        if (!pasted)
            return false;
    }
    // The run keeps its part in the operation's fields.
    std::lock_guard<OS_Mutex> hold(myRunLock);
    return run(result, original, mask);
}

IM_MaskOpLine *
IM_MaskOp::createLine(int, int sourceDepth, int maskDepth, int maskMode, int, int)
{
    // With no mask the lines never read one; 8 bits is picked just to choose a template instance.
    if (maskMode == MASK_NONE || maskDepth == IM_BitDepth::UNKNOWN)
        maskMode = MASK_NONE, maskDepth = IM_BitDepth::UINT8;
    auto none = []() -> IM_MaskOpLine * { return nullptr; };
    return IMwithPixelType(
        sourceDepth,
        [&](auto sourcePixel) {
            return IMwithPixelType(
                maskDepth,
                [&](auto maskPixel) {
                    return makeLine<decltype(sourcePixel), decltype(maskPixel)>(maskMode);
                },
                none);
        },
        none);
}
