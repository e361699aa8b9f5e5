// The callbacks of the built-in look-up-table plug-in "LHG": values mapped
// from low..high onto 0..1, clipped and raised to 1 / gamma, with one gamma
// for the colour channels and another for the rest.

#include "IV_BuiltIns.h"

#include "PI_HostFunctions.h"

#include <cmath>

namespace {

// What one call works with, formed once per call.
struct Levels
{
    double low;
    double scale;
    double colour; // exponent of the colour channels
    double other;  // exponent of the other channels
};

// An exponent of 1 / gamma, or 10000 for a gamma too small to invert.
float
exponentOf(float gamma)
{
    return gamma > 0.0001f ? 1.0f / gamma : 10000.0f;
}

bool
isIdentity(float exponent)
{
    const float d = exponent - 1.0f;
    return d > -0.00001f && d < 0.00001f;
}

// One value through the levels; IDENTITY leaves out the power.
template <bool IDENTITY>
inline float
level(float x, double low, double scale, double exponent)
{
    const double v = (double(x) - low) * scale;
    if (v <= 0.0)
        return 0.0f;
    if (v >= 1.0)
        return 1.0f;
    return IDENTITY ? float(v) : float(std::pow(v, exponent));
}

// The values of count pixels of N channels (N 0: five or more). One
// channel is an other channel; with two or three every channel is a colour
// channel; with four or more channels 0 to 2 are colour channels and the
// rest other channels.
template <int N, bool COLOUR_IDENTITY, bool OTHER_IDENTITY>
void
levelPixels(const Levels &l, float *dst, const float *src, int count, int channels)
{
    const double low = l.low, scale = l.scale, ce = l.colour, oe = l.other;
    if (N == 1)
    {
        for (int i = 0; i < count; ++i)
            dst[i] = level<OTHER_IDENTITY>(src[i], low, scale, oe);
    }
    else if (N == 2 || N == 3)
    {
        const int64_t total = int64_t(count) * N;
        for (int64_t i = 0; i < total; ++i)
            dst[i] = level<COLOUR_IDENTITY>(src[i], low, scale, ce);
    }
    else if (N == 4)
    {
        for (int i = 0; i < count; ++i, dst += 4, src += 4)
        {
            dst[0] = level<COLOUR_IDENTITY>(src[0], low, scale, ce);
            dst[1] = level<COLOUR_IDENTITY>(src[1], low, scale, ce);
            dst[2] = level<COLOUR_IDENTITY>(src[2], low, scale, ce);
            dst[3] = level<OTHER_IDENTITY>(src[3], low, scale, oe);
        }
    }
    else
    {
        for (int i = 0; i < count; ++i, dst += channels, src += channels)
        {
            for (int c = 0; c < 3; ++c)
                dst[c] = level<COLOUR_IDENTITY>(src[c], low, scale, ce);
            for (int c = 3; c < channels; ++c)
                dst[c] = level<OTHER_IDENTITY>(src[c], low, scale, oe);
        }
    }
}

template <int N>
void
levelChannels(const Levels &l, bool colourIdentity, bool otherIdentity, float *dst,
              const float *src, int count, int channels)
{
    if (colourIdentity && otherIdentity)
        levelPixels<N, true, true>(l, dst, src, count, channels);
    else if (colourIdentity)
        levelPixels<N, true, false>(l, dst, src, count, channels);
    else if (otherIdentity)
        levelPixels<N, false, true>(l, dst, src, count, channels);
    else
        levelPixels<N, false, false>(l, dst, src, count, channels);
}

// High equal to low: a step at low.
void
step(float low, float *dst, const float *src, int64_t total)
{
    for (int64_t i = 0; i < total; ++i)
        dst[i] = src[i] >= low ? 1.0f : 0.0f;
}

} // namespace

int
IV_BuiltIns::lhgInitialize()
{
    fpiAddFloat("low", "Low", 0.0f, 0.0f, 1.0f, 0, "Low", nullptr);
    fpiAddFloat("high", "High", 1.0f, 0.0f, 1.0f, 0, "High", nullptr);
    fpiAddFloat("gamma", "RGB Gamma", 1.0f, 0.0f, 10.0f, 0, "RGB Gamma", nullptr);
    fpiAddFloat("other_gamma", "Other Gamma", 1.0f, 0.0f, 10.0f, 0, "Other Gamma", nullptr);
    return 1;
}

int
IV_BuiltIns::lhgRate(void *, CPI_ImageDesc desc)
{
    return desc.dataKind == 0 ? 80 : 10;
}

void
IV_BuiltIns::lhgProcess(void *, CPI_ImageDesc desc)
{
    fpiSetFloat(0.0f, "low", 1.0f, 0);
    fpiSetFloat(1.0f, "high", 1.0f, 0);
    fpiSetFloat(1.0f, "other_gamma", 1.0f, 0);
    fpiSetFloat(desc.dataKind == 2 ? desc.videoGamma : desc.displayGamma, "gamma", 1.0f, 0);
}

void
IV_BuiltIns::lhgApply(void *, float *dst, const float *src, int count, int channels)
{
    float low = 0, high = 0, gamma = 0, otherGamma = 0;
    if (!fpiGetFloat(&low, "low", 1.0f) || !fpiGetFloat(&high, "high", 1.0f) ||
        !fpiGetFloat(&gamma, "gamma", 1.0f) || !fpiGetFloat(&otherGamma, "other_gamma", 1.0f))
        return;
    if (!dst || !src || count <= 0 || channels <= 0)
        return;
    if (high == low)
    {
        // The scale would be infinite and a value at low 0 x inf; values
        // at or above low give 1, below 0.
        step(low, dst, src, int64_t(count) * channels);
        return;
    }
    const float colour = exponentOf(gamma);
    const float other = exponentOf(otherGamma);
    const Levels l = {double(low), 1.0 / (double(high) - double(low)), double(colour),
                      double(other)};
    const bool ci = isIdentity(colour), oi = isIdentity(other);
    // The loops by channel count: 1 to 4, and five or more at 0.
    typedef void (*Kernel)(const Levels &, bool, bool, float *, const float *, int, int);
    static const Kernel kernels[5] = {&levelChannels<0>, &levelChannels<1>, &levelChannels<2>,
                                      &levelChannels<3>, &levelChannels<4>};
    kernels[channels <= 4 ? channels : 0](l, ci, oi, dst, src, count, channels);
}
