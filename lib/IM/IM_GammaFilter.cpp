#include "IM_GammaFilter.h"

#include "IM_ImgDesc.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

bool
validSlot(int slot)
{
    return slot >= 0 && slot < IM_LUT_SLOTS;
}

} // namespace

IM_GammaFilter::IM_GammaFilter()
    : myVideoGammaOn(false), myVideoGammaFactor(1.0f), myDisplayGammaOn(false),
      myDisplayGammaFactor(1.0f)
{
    for (float &e : myExponent)
        e = 1.0f;
}

IM_GammaFilter::IM_GammaFilter(const IM_GammaFilter &other) = default;

IM_GammaFilter::~IM_GammaFilter() = default;

void
IM_GammaFilter::setGamma(int slot, float gamma)
{
    if (!validSlot(slot))
        return;
    // NaN fails the comparison and so gives 1 / NaN.
    myExponent[slot] = double(gamma) < 0.0001 ? 10000.0f : float(1.0 / double(gamma));
}

void
IM_GammaFilter::setExponent(int slot, float exponent)
{
    if (validSlot(slot))
        myExponent[slot] = exponent;
}

float
IM_GammaFilter::getExponent(int slot) const
{
    return validSlot(slot) ? myExponent[slot] : 1.0f;
}

void
IM_GammaFilter::setVideoGammaScale(float factor)
{
    myVideoGammaFactor = factor;
    myVideoGammaOn = true;
}

void
IM_GammaFilter::setDisplayGammaScale(float factor)
{
    myDisplayGammaFactor = factor;
    myDisplayGammaOn = true;
}

namespace {

// x^e for x >= 0 in double precision.
double
power(double x, double e)
{
    if (x == 0.0 && e > 0.0)
        return 0.0;
    // Integral exponents whose value fits 64 bits are exact repeated
    // products; the range test keeps the conversion defined (NaN and
    // infinite exponents fail it).
    if (std::fabs(e) < 9.2233720368547758e18)
    {
        int64_t k = int64_t(e);
        if (double(k) == e)
        {
            if (k == 0)
                return 1.0;
            if (k < 0)
            {
                x = double(float(1.0 / x));
                k = -k;
            }
            double r = 1.0;
            for (;;)
            {
                if (k & 1)
                    r *= x;
                k >>= 1;
                if (k == 0)
                    return r;
                x *= x;
            }
        }
    }
    return std::exp2(e * std::log2(x));
}

struct Gamma
{
    const float *exponent;
    float operator()(float v, int slot) const
    {
        const double e = exponent[slot];
        // -0 counts as not negative; NaN goes the mirrored way and stays NaN.
        if (v >= 0.0f)
            return float(power(double(v), e));
        return float(-power(-double(v), e));
    }
};

// The power in single precision for finite non-zero values where the
// slot's exponent allows it; the double-precision power otherwise.
struct FastGamma
{
    const float *exponent;
    const bool *single;
    float operator()(float v, int slot) const
    {
        if (single[slot])
        {
            const float e = exponent[slot];
            if (v > 0.0f && v <= std::numeric_limits<float>::max())
                return std::pow(v, e);
            if (v < 0.0f && v >= -std::numeric_limits<float>::max())
                return -std::pow(-v, e);
        }
        return Gamma{exponent}(v, slot);
    }
};

// True when the single-precision power of finite non-zero values is within
// one unit in the last place of the double one: a finite exponent that is
// not a whole number (whole ones are exact products already, and the
// library's single-precision power gives 1 for 1 to a non-finite power
// where the double formula gives NaN).
bool
singlePrecisionExponent(float e)
{
    return std::isfinite(e) && e != std::trunc(e);
}

} // namespace

void
IM_GammaFilter::apply(float *destination, const float *source, int count, int channels) const
{
    bool single[IM_LUT_SLOTS];
    for (int k = 0; k < IM_LUT_SLOTS; ++k)
        single[k] = singlePrecisionExponent(myExponent[k]);
    IMapplyLUTChannels(destination, source, count, channels, getChannelMask(),
                       FastGamma{myExponent, single});
}

void
IM_GammaFilter::applyExact(float *destination, const float *source, int count, int channels) const
{
    IMapplyLUTChannels(destination, source, count, channels, getChannelMask(), Gamma{myExponent});
}

IM_ApplyLUTFilter *
IM_GammaFilter::clone() const
{
    return new IM_GammaFilter(*this);
}

void
IM_GammaFilter::updateImgDesc(IM_ImgDesc &result) const
{
    // The sixth conversion value of a descriptor is its video gamma.
    float video = result.getSoftClip();
    float display = result.getDisplayGamma();
    if (myVideoGammaOn)
        video = float(double(video) * myVideoGammaFactor);
    if (myDisplayGammaOn)
        display = float(double(display) * myDisplayGammaFactor);
    result.setLogValues(result.getReferenceBlack(), result.getReferenceWhite(),
                        result.getLinearWhite(), display, result.getFilmGamma(), video);
}
