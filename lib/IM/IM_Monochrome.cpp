/*
 * Moves the first three channels of a pixel toward its luminance. createLine picks a line for the
 * sample type and mask mode, and passes it the amount and luminance type in a MonoArgs; MonoPixel
 * then works out each pixel. backingEffect runs the same pixel code on the backing colour, so both
 * follow one formula.
 */
#include "IM_Monochrome.h"

#include "IM_ColorOpLine.h"
#include "IM_Img.h"
#include "IM_UtilLuminance.h"

namespace {

struct MonoArgs
{
    float amount;
    int luminanceType;
};

// The pointer argument is never read; its type alone selects the table that matches the sample
// type.
inline const uint8_t *weights(const uint8_t *, unsigned t) { return IM_UtilLuminance::getUInt8Weights(t); }
inline const uint16_t *weights(const uint16_t *, unsigned t) { return IM_UtilLuminance::getUInt16Weights(t); }
inline const float *weights(const float *, unsigned t) { return IM_UtilLuminance::getFloatWeights(t); }

inline double luminance(const uint8_t *s, const uint8_t *w)
{
    return double(IMdiv255(uint32_t(s[0]) * w[0]) + IMdiv255(uint32_t(s[1]) * w[1]) +
                  IMdiv255(uint32_t(s[2]) * w[2]));
}
inline double luminance(const uint16_t *s, const uint16_t *w)
{
    // The unsigned cast is needed: 65535 * 65535 = 4294836225 fits 32 unsigned bits but overflows
    // a signed int.
    return double(IMdiv65535(uint32_t(s[0]) * w[0]) + IMdiv65535(uint32_t(s[1]) * w[1]) +
                  IMdiv65535(uint32_t(s[2]) * w[2]));
}
inline double luminance(const float *s, const float *w)
{
    return double(w[0]) * s[0] + double(w[1]) * s[1] + double(w[2]) * s[2];
}

// A channel value c moved toward the luminance L by f.
inline uint8_t move(uint8_t c, double l, double f)
{
    // Adding 0.5 rounds to the nearest level: c = 10, l = 20, f = 0.25 gives 12.5 + 0.5 = 13.
    return IM_ColorOpLineDetail::clampLevel<uint8_t>(f * (l - c) + c + 0.5);
}
inline uint16_t move(uint16_t c, double l, double f)
{
    return IM_ColorOpLineDetail::clampLevel<uint16_t>(f * (l - c) + c + 0.5);
}
inline float move(float c, double l, double f) { return float(c + f * (l - c)); }

template <typename T>
class MonoPixel
{
public:
    explicit MonoPixel(const MonoArgs &a)
        : myAmount(a.amount), myWeights(weights(static_cast<const T *>(nullptr), unsigned(a.luminanceType)))
    {
    }

    template <int MODE, typename M>
    bool apply(const T *s, M m, T e[3]) const
    {
        double f = myAmount;
        // False leaves e unwritten, so the caller must not read it then.
        if (MODE == IM_COLOR_ONOFF && IMmaskIsZero(m))
            return false;
        // The mask weight scales the amount: weight 0.5 with amount 0.8 moves the channels by 0.4.
        if (MODE == IM_COLOR_MIX)
            f = double(IMmaskWeight(m)) * myAmount;
        double l = luminance(s, myWeights);
        e[0] = move(s[0], l, f);
        e[1] = move(s[1], l, f);
        e[2] = move(s[2], l, f);
        return true;
    }

private:
    float myAmount;
    const T *myWeights;
};

typedef IM_ColorOpLineTable<MonoPixel, MonoArgs> Lines;

} // namespace

IM_Monochrome::~IM_Monochrome() = default;

bool
IM_Monochrome::checkSettings(bool report) const
{
    if (myLuminanceType >= 0 && myLuminanceType < IM_UtilLuminance::NUM_TYPES)
        return true;
    if (report)
        error(ERR_INVALID, "Luminance type");
    return false;
}

bool
IM_Monochrome::backingEffect(int sourceDepth, std::vector<float> &maskBacking, int &,
                             std::vector<float> &backing) const
{
    bool hasMask = myMaskChannel >= 0 && size_t(myMaskChannel) < maskBacking.size();
    MonoArgs args{myAmount, myLuminanceType};
    // A mix folds the mask's backing value into the amount.
    if (myMaskMode == MASK_MIX && hasMask)
    {
        args.amount = myAmount * maskBacking[size_t(myMaskChannel)];
        // Emptied because its value is now part of the amount; an on/off mask leaves the vector as
        // it came.
        maskBacking.clear();
    }
    return IMcolorBackingEffect<MonoPixel>(sourceDepth, args, backing);
}

IM_MaskOpLine *
IM_Monochrome::createLine(int resultDepth, int, int maskDepth, int maskMode, int, int)
{
    // Tested before MonoPixel casts the type to unsigned, where -1 would become a huge table
    // index.
    if (myLuminanceType < 0 || myLuminanceType >= IM_UtilLuminance::NUM_TYPES)
        return nullptr;
    return Lines::create(resultDepth, maskDepth, maskMode, MonoArgs{myAmount, myLuminanceType});
}
