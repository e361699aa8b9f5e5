/*
 * Tests a colour against the chroma and composite limits in gamma-encoded values and corrects the
 * linear colour when it exceeds one. limit and isUnsafe encode the components first, while
 * limitEncoded takes them ready-made, for instance from encodedLevels; both ways lead to
 * testEncoded. setVideoType has to succeed first: until then limits and exponents are 0, the
 * colour space is RGB and encodedLevels answers null.
 */
#include "IM_VideoSafeBase.h"

#include "IM_UtilPixel.h"

#include <cmath>
#include <cstdint>
#include <vector>
#include <limits>

namespace {

struct Standard
{
    int space;
    float gamma, inverseGamma, chromaLimit, chromaLimitSquared, compositeLimit;
};

// NTSC limits are 42.5 and 102.5 IRE over the 92.5 of white.
constexpr Standard theStandards[2] = {
    {UT_Color::YIQ, 2.2f, 0.45454544f, 0.45945945f, 0.21110299f, 1.1081082f},
    {UT_Color::YUV, 2.8f, 0.35714287f, 0.5f, 0.25f, 1.1f},
};

} // namespace

IM_VideoSafeBase::~IM_VideoSafeBase() = default;

bool
IM_VideoSafeBase::setVideoType(int standard)
{
    if (standard < 0 || standard > 1)
        return false;
    const Standard &s = theStandards[standard];
    myVideoType = standard;
    myColorSpace = s.space;
    myGamma = s.gamma;
    myInverseGamma = s.inverseGamma;
    myChromaLimit = s.chromaLimit;
    myChromaLimitSquared = s.chromaLimitSquared;
    myCompositeLimit = s.compositeLimit;
    return true;
}

float
IM_VideoSafeBase::power(float x, float y)
{
    if (x == 0.0f)
        return 0.0f;
    // The negated comparison also catches not-a-number, which a plain x < 0 would let through.
    if (!(x > 0.0f) || std::isinf(x))
        return std::numeric_limits<float>::quiet_NaN();
    return float(std::pow(double(x), double(y)));
}

void
IM_VideoSafeBase::gammaCorrect(float &value) const
{
    value = power(value, myInverseGamma);
}

void
IM_VideoSafeBase::inverseGammaCorrect(float &value) const
{
    value = power(value, myGamma);
}

bool
IM_VideoSafeBase::testEncoded(float r, float g, float b, float &luma, float &chroma) const
{
    UT_Color encoded(UT_Color::RGB, r, g, b);
    encoded.setType(myColorSpace);
    float y, c1, c2;
    encoded.getValue(y, c1, c2);
    luma = y;
    // Squares are compared so that the root is taken only for an unsafe colour.
    const double s2 = double(c1) * c1 + double(c2) * c2;
    const double room = double(myCompositeLimit) - y;
    // Comparisons with not-a-number fail: such a colour counts as safe.
    if (s2 > double(myChromaLimitSquared) || s2 > room * room)
    {
        chroma = float(std::sqrt(s2));
        return true;
    }
    return false;
}

bool
IM_VideoSafeBase::isUnsafe(UT_Color color, float &luma, float &chroma) const
{
    if (color.getType() != UT_Color::RGB)
        color.setType(UT_Color::RGB);
    float r, g, b;
    color.getValue(r, g, b);
    gammaCorrect(r);
    gammaCorrect(g);
    gammaCorrect(b);
    return testEncoded(r, g, b, luma, chroma);
}

bool
IM_VideoSafeBase::limitEncoded(UT_Color &rgb, float r, float g, float b, bool reduceIntensity) const
{
    float y, c;
    if (!testEncoded(r, g, b, y, c))
        return false;
    if (reduceIntensity)
    {
        // s brings the chroma to its limit, t the sum of luma and chroma to the composite limit;
        // the smaller meets both. For PAL with y = 0.6 and c = 0.6, s = 0.833 and t = 0.917, so k
        // = 0.833. c is above 0 for any unsafe colour.
        const double s = double(myChromaLimit) / c;
        const double t = double(myCompositeLimit) / (double(c) + y);
        const float k = float(t < s ? t : s);
        // Scaling an encoded value by k equals scaling its linear value by k ^ gamma, so the
        // linear colour is scaled directly: 0.833 ^ 2.8 is about 0.6.
        const float f = power(k, myGamma);
        float lr, lg, lb;
        rgb.getValue(lr, lg, lb);
        rgb.setValue(lr * f, lg * f, lb * f);
        return true;
    }
    const double s = double(myChromaLimit) / c;
    const double t = (double(myCompositeLimit) - y) / c;
    // The luma stays, so only the room above it is left for chroma. For PAL with y = 0.8 and c =
    // 0.5, s = 1 and t = 0.6, giving a chroma of 0.3 and a sum of 1.1.
    double k = t > s ? s : t;
    // A luma above the composite limit cannot be helped by chroma: the
    // colour becomes its grey rather than getting inverted chroma.
    if (k < 0.0)
        k = 0.0;
    // Moving all three components towards the luma by one factor keeps the luma and scales the
    // chroma by k.
    float r2 = float(y + k * (double(r) - y));
    float g2 = float(y + k * (double(g) - y));
    float b2 = float(y + k * (double(b) - y));
    inverseGammaCorrect(r2);
    inverseGammaCorrect(g2);
    inverseGammaCorrect(b2);
    rgb.setValue(r2, g2, b2);
    return true;
}

namespace {

bool
limit(const IM_VideoSafeBase &base, UT_Color &color, bool reduceIntensity)
{
    // Work is done on a copy, so a safe colour keeps its own type and values.
    UT_Color rgb = color;
    if (rgb.getType() != UT_Color::RGB)
        rgb.setType(UT_Color::RGB);
    float r, g, b;
    rgb.getValue(r, g, b);
    base.gammaCorrect(r);
    base.gammaCorrect(g);
    base.gammaCorrect(b);
    if (!base.limitEncoded(rgb, r, g, b, reduceIntensity))
        return false;
    color = rgb;
    return true;
}

std::vector<float>
levelTable(int top, float inverseGamma)
{
    std::vector<float> table(size_t(top) + 1);
    for (int i = 0; i <= top; ++i)
    {
        const float v = top == 255 ? IMtoFloat(uint8_t(i)) : IMtoFloat(uint16_t(i));
        table[size_t(i)] = IM_VideoSafeBase::power(v, inverseGamma);
    }
    return table;
}

} // namespace

bool
IM_VideoSafeBase::reduceIntensity(UT_Color &color) const
{
    return limit(*this, color, true);
}

bool
IM_VideoSafeBase::reduceSaturation(UT_Color &color) const
{
    return limit(*this, color, false);
}

const float *
IM_VideoSafeBase::encodedLevels(int top) const
{
    if (myVideoType < 0 || (top != 255 && top != 65535))
        return nullptr;
    // Built once, on first use, by whichever thread gets there first.
    static const std::vector<float> tables[2][2] = {
        {levelTable(255, theStandards[0].inverseGamma),
         levelTable(65535, theStandards[0].inverseGamma)},
        {levelTable(255, theStandards[1].inverseGamma),
         levelTable(65535, theStandards[1].inverseGamma)},
    };
    // The first call fills all four tables, 2 x (256 + 65536) floats, whichever is asked for; the
    // pointer stays valid after this object is gone.
    return tables[myVideoType][top == 255 ? 0 : 1].data();
}
