#ifndef IM_MaskOpLine_h
#define IM_MaskOpLine_h

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_UtilPixel.h"

#include <cstdint>
#include <new>
#include <vector>

// The line worker of a masked one-input operation: computes one result line
// from the source line and the mask line. One worker serves one band of one
// thread. Lines are addressed by their first pixel; pixels are interleaved
// values of the image's depth. The mask line is null when the part has no
// mask. The channel flags hold one entry per result channel (non-zero: the
// effect may change it), or none when every channel may change.
class IM_MaskOpLine
{
public:
    virtual ~IM_MaskOpLine() = default;

    virtual void process(void *result, const void *source, const void *mask, int y, int width,
                         int resultChannels, int sourceChannels, int maskChannels,
                         int maskChannel, const std::vector<uint8_t> &flags) = 0;
};

// Line workers of a per-sample effect, one family per mask mode, the result
// of the source's type. Effect is a value class whose member
//   template <typename T> T operator()(T s, int channel) const
// gives the effect value of the source value s of a channel. The source and
// result lines may be the same memory.

// Mask mode none: selected channels get the effect.
template <typename S, typename Effect>
class IM_MaskOpLineNone : public IM_MaskOpLine
{
public:
    explicit IM_MaskOpLineNone(const Effect &effect) : myEffect(effect) {}

    void process(void *result, const void *source, const void *, int, int width,
                 int resultChannels, int sourceChannels, int, int,
                 const std::vector<uint8_t> &flags) override
    {
        S *dst = static_cast<S *>(result);
        const S *src = static_cast<const S *>(source);
        bool all = flags.empty();
        for (int x = 0; x < width; ++x, dst += resultChannels, src += sourceChannels)
            for (int c = 0; c < resultChannels; ++c)
                dst[c] = (all || flags[size_t(c)]) ? myEffect(src[c], c) : src[c];
    }

private:
    Effect myEffect;
};

// The masked families: selected channels take Blend::apply(s, effect, m,
// channel) from the source value s and the pixel's mask value m.
template <typename S, typename M, typename Effect, typename Blend>
class IM_MaskOpLineMasked : public IM_MaskOpLine
{
public:
    explicit IM_MaskOpLineMasked(const Effect &effect) : myEffect(effect) {}

    void process(void *result, const void *source, const void *mask, int, int width,
                 int resultChannels, int sourceChannels, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &flags) override
    {
        S *dst = static_cast<S *>(result);
        const S *src = static_cast<const S *>(source);
        const M *m = static_cast<const M *>(mask) + maskChannel;
        bool all = flags.empty();
        for (int x = 0; x < width; ++x, dst += resultChannels, src += sourceChannels, m += maskChannels)
        {
            M mv = *m;
            for (int c = 0; c < resultChannels; ++c)
            {
                S s = src[c];
                dst[c] = (all || flags[size_t(c)]) ? Blend::apply(s, myEffect, mv, c) : s;
            }
        }
    }

private:
    Effect myEffect;
};

namespace IM_MaskOpLineDetail {

// Mask mode on/off: a mask value of 0 keeps the whole source pixel.
struct OnOff
{
    template <typename S, typename M, typename Effect>
    static S apply(S s, const Effect &effect, M mv, int c)
    {
        return mv == M(0) ? s : effect(s, c);
    }
};

// Mask mode mix: from the source to the effect by the mask value
// (IMmaskMix).
struct Mix
{
    template <typename S, typename M, typename Effect>
    static S apply(S s, const Effect &effect, M mv, int c)
    {
        return IMmaskMix(s, effect(s, c), mv);
    }
};

} // namespace IM_MaskOpLineDetail

template <typename S, typename M, typename Effect>
using IM_MaskOpLineOnOff = IM_MaskOpLineMasked<S, M, Effect, IM_MaskOpLineDetail::OnOff>;
template <typename S, typename M, typename Effect>
using IM_MaskOpLineMix = IM_MaskOpLineMasked<S, M, Effect, IM_MaskOpLineDetail::Mix>;

namespace IM_MaskOpLineDetail {

template <typename S, typename Effect>
IM_MaskOpLine *
makeMasked(int maskDepth, int maskMode, const Effect &effect)
{
    return IMwithPixelType(
        maskDepth,
        [&](auto maskPixel) -> IM_MaskOpLine * {
            using M = decltype(maskPixel);
            if (maskMode == 0)
                return new (std::nothrow) IM_MaskOpLineOnOff<S, M, Effect>(effect);
            return new (std::nothrow) IM_MaskOpLineMix<S, M, Effect>(effect);
        },
        []() -> IM_MaskOpLine * { return nullptr; });
}

template <typename S, typename Effect>
IM_MaskOpLine *
makeForSource(int maskDepth, int maskMode, const Effect &effect)
{
    if (maskDepth == IM_BitDepth::UNKNOWN || maskMode == 2)
        return new (std::nothrow) IM_MaskOpLineNone<S, Effect>(effect);
    if (maskMode != 0 && maskMode != 1)
        return nullptr;
    return makeMasked<S>(maskDepth, maskMode, effect);
}

} // namespace IM_MaskOpLineDetail

// The worker of a per-sample effect for one combination of depths and mask
// mode (mask depth 3 or mode 2: no mask), chosen once per band by an
// operation's createLine. Null when the result depth is not the source's,
// or for an unknown depth or mode.
template <typename Effect>
IM_MaskOpLine *
IMcreateMaskOpLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                   const Effect &effect)
{
    if (resultDepth != sourceDepth)
        return nullptr;
    return IMwithPixelType(
        sourceDepth,
        [&](auto sourcePixel) {
            return IM_MaskOpLineDetail::makeForSource<decltype(sourcePixel)>(maskDepth, maskMode,
                                                                              effect);
        },
        []() -> IM_MaskOpLine * { return nullptr; });
}

#endif
