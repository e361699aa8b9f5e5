/*
 * Keys pixels by running their luminance through a soft band. createLine packs the settings into
 * LumaArgs, and the line table works with LumaPixel, which weighs the channels in the pixel's own
 * type and computes the key in float. backingKey applies the same band to a single float colour.
 */
#include "IM_LumaKey.h"

#include "IM_KeyLine.h"
#include "IM_UtilLuminance.h"

#include <cmath>

namespace {

struct LumaArgs
{
    float bounds[4];
    bool invert;
    int luminanceType;
};

// The pointer only selects the overload by pixel type and is never read, so LumaPixel can pass
// null.
inline const uint8_t *weights(const uint8_t *, unsigned t) { return IM_UtilLuminance::getUInt8Weights(t); }
inline const uint16_t *weights(const uint16_t *, unsigned t) { return IM_UtilLuminance::getUInt16Weights(t); }
inline const float *weights(const float *, unsigned t) { return IM_UtilLuminance::getFloatWeights(t); }

// The luminance on the float scale: integer pixels by rounded products
// summed to a level.
inline float luminance(const uint8_t *s, const uint8_t *w)
{
    return IMtoFloat(uint8_t(IMdiv255(uint32_t(s[0]) * w[0]) + IMdiv255(uint32_t(s[1]) * w[1]) +
                             IMdiv255(uint32_t(s[2]) * w[2])));
}
inline float luminance(const uint16_t *s, const uint16_t *w)
{
    return IMtoFloat(uint16_t(IMdiv65535(uint32_t(s[0]) * w[0]) +
                              IMdiv65535(uint32_t(s[1]) * w[1]) +
                              IMdiv65535(uint32_t(s[2]) * w[2])));
}
inline float luminance(const float *s, const float *w) { return (s[0] * w[0] + s[1] * w[1]) + s[2] * w[2]; }

template <typename T>
class LumaPixel
{
public:
    explicit LumaPixel(const LumaArgs &a)
        : myArgs(a), myWeights(weights(static_cast<const T *>(nullptr), unsigned(a.luminanceType)))
    {
    }

    float key(const T *s) const
    {
        const float *b = myArgs.bounds;
        float k = IM_LumaKey::computeKey(luminance(s, myWeights), b[0], b[1], b[2], b[3]);
        return myArgs.invert ? 1.0f - k : k;
    }
    // What a key of 0 becomes once the inversion is applied.
    float masked() const { return myArgs.invert ? 1.0f : 0.0f; }

private:
    LumaArgs myArgs;
    const T *myWeights;
};

typedef IM_KeyLineTable<LumaPixel, LumaArgs> Lines;

} // namespace

IM_LumaKey::~IM_LumaKey() = default;

float
IM_LumaKey::computeKey(float y, float b0, float b1, float w0, float w1)
{
    const double pi = 3.14159265358979323846;
    if (y < b0 || y > w1)
        return 0.0f;
    // Here b0 <= y < b1, so the divisor is above 0; equal bounds make a hard step. With b0 = 0 and
    // b1 = 0.1, y = 0.025 gives 0.5 - 0.5 * cos(pi / 4) = 0.146.
    if (y < b1)
        return float(0.5 - 0.5 * std::cos(pi * (double(y) - b0) / (double(b1) - b0)));
    if (y > w0)
        return float(0.5 + 0.5 * std::cos(pi * (double(y) - w0) / (double(w1) - w0)));
    return 1.0f;
}

bool
IM_LumaKey::checkSettings(bool report) const
{
    if (!IM_KeyOp::checkSettings(report))
        return false;
    if (myLuminanceType < 0 || myLuminanceType >= IM_UtilLuminance::NUM_TYPES)
    {
        if (report)
            error(ERR_INVALID, "Luminance type");
        return false;
    }
    return true;
}

// Returns the band value without the inversion that LumaPixel::key applies.
float
IM_LumaKey::backingKey(const float rgb[3]) const
{
    const float *w = IM_UtilLuminance::getFloatWeights(unsigned(myLuminanceType));
    return computeKey(luminance(rgb, w), myBlackMin, myBlackMax, myWhiteMin, myWhiteMax);
}

IM_MaskOpLine *
IM_LumaKey::createLine(int resultDepth, int, int maskDepth, int maskMode, int, int)
{
    // Fails without reporting, and keeps an out-of-range luminance type from reaching the weight
    // lookup.
    if (!checkSettings(false))
        return nullptr;
    LumaArgs args{{myBlackMin, myBlackMax, myWhiteMin, myWhiteMax}, myInvert, myLuminanceType};
    return Lines::create(resultDepth, maskDepth, maskMode, args);
}
