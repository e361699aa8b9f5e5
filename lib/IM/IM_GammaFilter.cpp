#include "IM_GammaFilter.h"

#include "IM_ImgDesc.h"

#include <cmath>
#include <cstdint>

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

} // namespace

void
IM_GammaFilter::apply(float *destination, const float *source, int count, int channels) const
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
