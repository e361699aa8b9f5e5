#ifndef IM_ColorOpLine_h
#define IM_ColorOpLine_h

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_MaskOpLine.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

// The line worker of the colour operations that recolour channels 0 to 2
// of every pixel and pass the others through: one template per pixel type
// T, mask type M and mask mode, over a per-pixel functor Px<T>. The
// functor's member
//
//   template <int MODE, typename M> bool apply(const T *s, M m, T e[3]) const
//
// writes the three new values of the source pixel s under the mask value
// m (ignored for MODE_NONE), already mixed with the source for MODE_MIX,
// and returns false when the mask keeps the source pixel whole. Colour
// channels that the channel flags leave out keep the source's value;
// channels 3 and up are copied from the source. A colour channel that the
// source lacks (fewer than three source channels) takes the unmasked
// effect.
//
// The modes are those of the masked operations (0 on/off, 1 mix, 2 none).
// Loops for three and four channels of equal source and result sit beside
// the general one; all give the same values.
enum
{
    IM_COLOR_ONOFF = 0,
    IM_COLOR_MIX = 1,
    IM_COLOR_NONE = 2
};

namespace IM_ColorOpLineDetail {

template <typename T, template <typename> class Px, typename Args>
bool
backing(const Args &args, std::vector<float> &b)
{
    T s[3], e[3];
    for (int c = 0; c < 3; ++c)
        s[c] = IMfromFloat<T>(b[size_t(c)]);
    Px<T>(args).template apply<IM_COLOR_NONE>(s, uint8_t(0), e);
    for (int c = 0; c < 3; ++c)
        b[size_t(c)] = IMtoFloat(e[c]);
    return true;
}

// An integer level from a value formed in double precision, truncated;
// NaN and values below 0 give 0, values beyond the top the top level.
template <typename T> inline T clampLevel(double v);
template <> inline uint8_t clampLevel<uint8_t>(double v)
{
    return !(v > 0.0) ? 0 : v >= 255.0 ? 255 : uint8_t(v);
}
template <> inline uint16_t clampLevel<uint16_t>(double v)
{
    return !(v > 0.0) ? 0 : v >= 65535.0 ? 65535 : uint16_t(v);
}

} // namespace IM_ColorOpLineDetail

template <typename T, typename M, int MODE, template <typename> class Px>
class IM_ColorOpLine : public IM_MaskOpLine
{
public:
    template <typename... A>
    explicit IM_ColorOpLine(const A &...args) : myPx(args...)
    {
    }

    void process(void *result, const void *source, const void *mask, int, int width,
                 int resultChannels, int sourceChannels, int maskChannels, int maskChannel,
                 const std::vector<uint8_t> &flags) override
    {
        T *dst = static_cast<T *>(result);
        const T *src = static_cast<const T *>(source);
        const M *m = MODE == IM_COLOR_NONE ? nullptr : static_cast<const M *>(mask) + maskChannel;
        int mstep = MODE == IM_COLOR_NONE ? 0 : maskChannels;
        if (flags.empty() && sourceChannels == resultChannels && resultChannels == 3)
            loop<3>(dst, src, m, mstep, width);
        else if (flags.empty() && sourceChannels == resultChannels && resultChannels == 4)
            loop<4>(dst, src, m, mstep, width);
        else
            general(dst, src, m, mstep, width, resultChannels, sourceChannels, flags);
    }

private:
    static M maskValue(const M *m) { return m ? *m : M(0); }

    template <int CH>
    void loop(T *dst, const T *src, const M *m, int mstep, int width) const
    {
        // A local copy, which 8-bit stores cannot alias: its members stay
        // in registers across the row.
        const Px<T> px(myPx);
        for (int x = 0; x < width; ++x, dst += CH, src += CH)
        {
            // Unmasked, the functor writes the result pixel itself (it reads
            // the source before it writes, so the two may be one pixel).
            if (MODE == IM_COLOR_NONE)
            {
                px.template apply<MODE>(src, M(0), dst);
                if (CH == 4)
                    dst[3] = src[3];
                continue;
            }
            T e[3];
            if (px.template apply<MODE>(src, maskValue(m), e))
            {
                dst[0] = e[0];
                dst[1] = e[1];
                dst[2] = e[2];
            }
            else
            {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
            if (CH == 4)
                dst[3] = src[3];
            if (m)
                m += mstep;
        }
    }

    void general(T *dst, const T *src, const M *m, int mstep, int width, int channels,
                 int sourceChannels, const std::vector<uint8_t> &flags) const
    {
        bool all = flags.empty();
        int common = sourceChannels < 3 ? sourceChannels : 3;
        for (int x = 0; x < width; ++x, dst += channels, src += sourceChannels)
        {
            // A source of fewer than three channels is read through a
            // padded copy; the functor reads only channels it has.
            T padded[3] = {T(0), T(0), T(0)};
            for (int c = 0; c < common; ++c)
                padded[c] = src[c];
            const T *s = common < 3 ? padded : src;
            T e[3];
            bool on = myPx.template apply<MODE>(s, maskValue(m), e);
            if (common < 3)
            {
                T full[3];
                myPx.template apply<IM_COLOR_NONE>(s, M(0), full);
                for (int c = common; c < 3; ++c)
                    dst[c] = full[c];
            }
            for (int c = 0; c < common; ++c)
            {
                T v = (on && (all || flags[size_t(c)])) ? e[c] : s[c];
                dst[c] = v;
            }
            for (int c = 3; c < channels && c < sourceChannels; ++c)
                dst[c] = src[c];
            if (m)
                m += mstep;
        }
    }

    Px<T> myPx;
};

// The line classes of one operation, by mask mode and pixel types T and M:
// one is chosen once per band by the operation's createLine with the
// operation's settings (Args), M unused for mode none.
template <template <typename> class Px, typename Args>
class IM_ColorOpLineTable
{
public:
    // Null for a depth or mode outside the codes.
    static IM_MaskOpLine *create(int depth, int maskDepth, int maskMode, const Args &args)
    {
        if (maskMode == IM_COLOR_NONE || maskDepth == IM_BitDepth::UNKNOWN)
            maskMode = IM_COLOR_NONE, maskDepth = 0;
        if (maskMode < 0 || maskMode > 2)
            return nullptr;
        return IMwithPixelTypes(depth, maskDepth, LineMaker{maskMode, args},
                                []() -> IM_MaskOpLine * { return nullptr; });
    }

private:
    // The line class of the pixel types, for the mask mode; a named
    // functor rather than a generic lambda, whose instances' virtual
    // members some compilers leave undefined.
    struct LineMaker
    {
        int maskMode;
        const Args &args;
        template <typename T, typename M>
        IM_MaskOpLine *operator()(T, M) const
        {
            switch (maskMode)
            {
            case IM_COLOR_ONOFF: return make<T, M, IM_COLOR_ONOFF>(args);
            case IM_COLOR_MIX: return make<T, M, IM_COLOR_MIX>(args);
            default: return make<T, M, IM_COLOR_NONE>(args);
            }
        }
    };

    template <typename T, typename M, int MODE>
    static IM_MaskOpLine *make(const Args &args)
    {
        return new (std::nothrow) IM_ColorOpLine<T, M, MODE, Px>(args);
    }
};

// The effect of a functor on a constant pixel of the backing colour b
// (three values at least, on the float scale), as a line of that depth
// computes it: integer depths quantise the pixel first. Entries 0 to 2 of
// b are replaced. False for a depth outside the codes.
template <template <typename> class Px, typename Args>
bool
IMcolorBackingEffect(int depth, const Args &args, std::vector<float> &b)
{
    return IMwithPixelType(
        depth,
        [&](auto pixel) {
            return IM_ColorOpLineDetail::backing<decltype(pixel), Px>(args, b);
        },
        [] { return false; });
}

#endif
