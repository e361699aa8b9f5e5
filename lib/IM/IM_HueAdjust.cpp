#include "IM_HueAdjust.h"

#include "IM_ColorOpLine.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"

#include <type_traits>

namespace {

// The mask value as the mix weighs it: a 16-bit mask on 8-bit pixels by
// its high byte, every other pair as it is.
template <typename T, typename M>
struct HueWeight
{
    typedef M Type;
    static M get(M m) { return m; }
};
template <>
struct HueWeight<uint8_t, uint16_t>
{
    typedef uint8_t Type;
    static uint8_t get(uint16_t m) { return uint8_t(m >> 8); }
};

// Whether a weight leaves the source pixel whole: 0, or a float weight
// that rounds to level 0 of integer pixels.
template <typename T, typename W>
inline bool weightIsZero(W w)
{
    return IMmaskIsZero(w);
}
template <>
inline bool weightIsZero<uint8_t, float>(float w)
{
    return IMquantize8(w) == 0;
}
template <>
inline bool weightIsZero<uint16_t, float>(float w)
{
    return IMquantize16(w) == 0;
}

// The depth code of a pixel type.
template <typename T>
constexpr int
depthCode()
{
    if constexpr (std::is_same<T, uint8_t>::value)
        return IM_BitDepth::UINT8;
    else if constexpr (std::is_same<T, uint16_t>::value)
        return IM_BitDepth::UINT16;
    else
        return IM_BitDepth::FLOAT32;
}

template <typename T>
class HuePixel
{
public:
    explicit HuePixel(const UT_Color &offset) : myOffset(offset) {}

    template <int MODE, typename M>
    bool apply(const T *s, M m, T e[3]) const
    {
        typedef HueWeight<T, M> Weight;
        typename Weight::Type w = Weight::get(m);
        if (MODE == IM_COLOR_ONOFF && IMmaskIsZero(m))
            return false;
        if (MODE == IM_COLOR_MIX && weightIsZero<T>(w))
            return false;
        UT_Color c(UT_Color::RGB, IMtoFloat(s[0]), IMtoFloat(s[1]), IMtoFloat(s[2]));
        c.setType(myOffset.getType());
        c += myOffset;
        c.clamp();
        c.setType(UT_Color::RGB);
        for (int k = 0; k < 3; ++k)
        {
            T v = IMfromFloat<T>(c[k]);
            e[k] = MODE == IM_COLOR_MIX ? IMmaskMix(s[k], v, w) : v;
        }
        return true;
    }

private:
    UT_Color myOffset;
};

typedef IM_ColorOpLineTable<HuePixel, UT_Color> Lines;

} // namespace

IM_HueAdjust::~IM_HueAdjust() = default;

bool
IM_HueAdjust::backingEffect(int sourceDepth, std::vector<float> &maskBacking, int &maskDepth,
                            std::vector<float> &backing) const
{
    // The mask value as the lines weigh it under a mix (an 8-bit pixel by a
    // 16-bit mask's high byte), in the depth of that weight.
    if (myMaskMode == MASK_MIX && myMaskChannel >= 0 &&
        size_t(myMaskChannel) < maskBacking.size())
    {
        float &m = maskBacking[size_t(myMaskChannel)];
        auto byWeight = [&](auto sourcePixel, auto maskPixel) {
            using Weight = HueWeight<decltype(sourcePixel), decltype(maskPixel)>;
            using W = typename Weight::Type;
            if constexpr (!std::is_same<W, decltype(maskPixel)>::value)
            {
                m = IMtoFloat(Weight::get(IMfromFloat<decltype(maskPixel)>(m)));
                maskDepth = depthCode<W>();
            }
        };
        IMwithPixelType(
            sourceDepth,
            [&](auto sourcePixel) {
                IMwithPixelType(
                    maskDepth, [&](auto maskPixel) { byWeight(sourcePixel, maskPixel); }, [] {});
            },
            [] {});
    }
    return IMcolorBackingEffect<HuePixel>(sourceDepth, myOffset, backing);
}

IM_MaskOpLine *
IM_HueAdjust::createLine(int resultDepth, int, int maskDepth, int maskMode, int, int)
{
    return Lines::create(resultDepth, maskDepth, maskMode, myOffset);
}
