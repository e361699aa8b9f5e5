/*
 * Divides the colours of each pixel by its last channel, band by band. straighten passes the rules
 * and the per-depth kernels to the inherited runLines, and checkRun limits the channel counts the
 * kernel can meet.
 */
#include "IM_StraightAlpha.h"

#include "IM_DepthTable.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace {

// c * top / a to the nearest level, a tie to the even level, held at top;
// callers pass a > 0. The product fits 32 bits for 8 and 16 bits.
template <typename T>
inline T
straight(T c, T a)
{
    const uint32_t top = std::numeric_limits<T>::max();
    const uint32_t n = uint32_t(c) * top;
    uint32_t q = n / a;
    const uint32_t twice = 2 * (n - q * a);
    // For 8 bits, c = 100 and a = 200 give n = 25500, q = 127 and a remainder of 100. Twice that
    // equals a and 127 is odd, so the result is 128.
    if (twice > a || (twice == a && (q & 1u)))
        ++q;
    // A colour above its alpha would pass the top level: c = 200 and a = 100 give 510, held at
    // 255.
    return T(q < top ? q : top);
}

template <>
inline float
straight<float>(float c, float a)
{
    return c / a;
}

struct Straighten
{
    template <typename T>
    static bool band(const IM_UnaryLines &, IM_UnaryLines::Band &band)
    {
        const int channels = band.getChannels();
        const int colours = channels - 1;
        const int width = band.getWidth();
        const T full = std::is_integral<T>::value ? std::numeric_limits<T>::max() : T(1);
        void *r = nullptr;
        const void *s = nullptr;
        while (band.next(r, s))
        {
            T *dst = static_cast<T *>(r);
            const T *src = static_cast<const T *>(s);
            for (int x = 0; x < width; ++x, dst += channels, src += channels)
            {
                // The alpha is read before the pixel is written, so the result is the same when
                // dst and src are one buffer.
                const T a = src[colours];
                // The zero test also keeps the division below from a zero divisor. A float alpha
                // above 1 is not full and divides too: 3 / 2 = 1.5.
                if (a == T(0) || a == full)
                    for (int c = 0; c < colours; ++c)
                        dst[c] = src[c];
                else
                    for (int c = 0; c < colours; ++c)
                        dst[c] = straight(src[c], a);
                dst[colours] = a;
            }
        }
        return !band.aborted();
    }
};

IM_UnaryLines::Rules
straightRules()
{
    IM_UnaryLines::Rules rules;
    rules.sourceRequired = true;
    return rules;
}

} // namespace

IM_StraightAlpha::~IM_StraightAlpha() = default;

bool
IM_StraightAlpha::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    return straighten(result, inputs.empty() ? nullptr : inputs[0]);
}

bool
IM_StraightAlpha::straighten(IM_Img *result, IM_Img *source)
{
    static const Rules rules = straightRules();
    return runLines(result, source, rules, IM_DepthBands<Straighten>::theBands);
}

bool
IM_StraightAlpha::checkRun(const IM_Img &result, const IM_Img &)
{
    // The kernel takes the last channel as alpha whatever the count, so without this test the
    // third colour of an RGB image would be used as one.
    if (result.getChannels() == 2 || result.getChannels() == 4)
        return true;
    error(ERR_NEEDS_EITHER_CHANNELS, "result", 2, 4);
    return false;
}

bool
IM_StraightAlpha::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    const bool ok = IM_Op::computeResultDesc(inputDescs, result);
    result.setPremultiplied(0);
    return ok;
}
