/*
 * Computes a key from how far a pixel lies outside a range of hue, saturation and lightness. The
 * setters store the range and softness in HSL, and createLine copies them into the arguments of a
 * line built for the depths and mask mode. Line pixels and the backing colour both go through
 * computeKey, so they follow the same rule.
 */
#include "IM_ChromaKey.h"

#include "IM_KeyLine.h"

#include <algorithm>
#include <cmath>

namespace {

struct ChromaArgs
{
    float low[3];
    float high[3];
    float softness[3];
    bool invert;
};

// The distance of v outside [lo, hi]; 0 when either bound is below 0 or
// not a number.
inline float
distance(float v, float lo, float hi)
{
    // The negated tests also catch a bound that is not a number, since any comparison with it is
    // false.
    if (!(lo >= 0.0f) || !(hi >= 0.0f))
        return 0.0f;
    if (v < lo)
        return lo - v;
    if (v > hi)
        return v - hi;
    return 0.0f;
}

// The shorter way round the hue circle.
inline float
around(float a)
{
    // Hues 350 and 10 differ by 340, which becomes 20.
    return a > 180.0f ? 360.0f - a : a;
}

inline float
scaled(float d, float s)
{
    // Zero softness gives a hard edge without dividing by zero: any distance above 0 counts as
    // fully outside.
    return s != 0.0f ? d / s : (d > 0.0f ? 1.0f : 0.0f);
}

void
toHSL(float r, float g, float b, float hsl[3])
{
    UT_Color c(UT_Color::RGB, r, g, b);
    c.setType(UT_Color::HSL);
    c.getValue(hsl[0], hsl[1], hsl[2]);
}

template <typename T>
class ChromaPixel
{
public:
    explicit ChromaPixel(const ChromaArgs &a) : myArgs(a) {}

    float key(const T *s) const
    {
        float hsl[3];
        toHSL(IMtoFloat(s[0]), IMtoFloat(s[1]), IMtoFloat(s[2]), hsl);
        float k = IM_ChromaKey::computeKey(hsl, myArgs.low, myArgs.high, myArgs.softness);
        return myArgs.invert ? 1.0f - k : k;
    }
    // What a key of 0 becomes after the optional inversion.
    float masked() const { return myArgs.invert ? 1.0f : 0.0f; }

private:
    ChromaArgs myArgs;
};

typedef IM_KeyLineTable<ChromaPixel, ChromaArgs> Lines;

} // namespace

IM_ChromaKey::~IM_ChromaKey() = default;

void
IM_ChromaKey::setHighColor(const UT_Color &color)
{
    myHigh = color;
    myHigh.setType(UT_Color::HSL);
}

void
IM_ChromaKey::setLowColor(const UT_Color &color)
{
    myLow = color;
    myLow.setType(UT_Color::HSL);
}

void
IM_ChromaKey::setSoftness(const UT_Color &color)
{
    mySoftness = color;
    mySoftness.setType(UT_Color::HSL);
}

float
IM_ChromaKey::computeKey(const float hsl[3], const float low[3], const float high[3],
                         const float softness[3])
{
    float dS = distance(hsl[1], low[1], high[1]);
    float dL = distance(hsl[2], low[2], high[2]);
    float dH = 0.0f;
    float h = hsl[0], lo = low[0], hi = high[0];
    if (lo >= 0.0f && hi >= 0.0f && hsl[1] > 0.0f)
    {
        // Both branches take the nearer end of the range. For 10 to 40, hue 350 is 20 from the low
        // end and 50 from the high end, so dH is 20. For the wrapped range 350 to 10, hue 30 is
        // also 20 away.
        if (lo < hi)
        {
            if (h < lo || h > hi)
                dH = std::min(around(std::fabs(lo - h)), around(std::fabs(hi - h)));
        }
        else if (h < lo && h > hi)
            dH = std::min(around(lo - h), around(h - hi));
    }
    // The worst component alone decides: a hue 15 degrees outside with softness 30 gives 0.5,
    // however well saturation and lightness fit.
    float m = std::max(scaled(dH, softness[0]),
                       std::max(scaled(dS, softness[1]), scaled(dL, softness[2])));
    return m >= 1.0f ? 0.0f : 1.0f - m;
}

float
IM_ChromaKey::backingKey(const float rgb[3]) const
{
    float hsl[3], lo[3], hi[3], soft[3];
    toHSL(rgb[0], rgb[1], rgb[2], hsl);
    myLow.getValue(lo[0], lo[1], lo[2]);
    myHigh.getValue(hi[0], hi[1], hi[2]);
    mySoftness.getValue(soft[0], soft[1], soft[2]);
    // Inversion is not applied to this value.
    return computeKey(hsl, lo, hi, soft);
}

IM_MaskOpLine *
IM_ChromaKey::createLine(int resultDepth, int, int maskDepth, int maskMode, int, int)
{
    ChromaArgs args;
    myLow.getValue(args.low[0], args.low[1], args.low[2]);
    myHigh.getValue(args.high[0], args.high[1], args.high[2]);
    mySoftness.getValue(args.softness[0], args.softness[1], args.softness[2]);
    args.invert = myInvert;
    return Lines::create(resultDepth, maskDepth, maskMode, args);
}
