// The callbacks of the built-in look-up-table plug-in "LHG": values mapped
// from low..high onto 0..1, clipped and raised to 1 / gamma, with one gamma
// for the colour channels and another for the rest.

#include "IV_BuiltIns.h"

#include "PI_HostFunctions.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Power;

// What one call works with, formed once per call.
struct Levels
{
    double low;
    double scale;
    const Power *colour; // power of the colour channels
    const Power *other;  // power of the other channels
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

// v^e for v in (0, 1) from a table of the power at the starts of 4096
// equal steps of each of the 32 octaves below 1, interpolated linearly
// inside a step. The step is at most 1/4096 of v, so for exponents from
// 1/20 to 2 the result is within 2e-8 of the power's own (a float keeps
// 6e-8): the values come out as the power function gives them, at the
// cost of a lookup. Values below the table, and other exponents, take
// the power function itself.
class PowerTable
{
public:
    enum
    {
        OCTAVES = 32,
        STEP_BITS = 12,
        STEPS = 1 << STEP_BITS
    };

    static bool suits(double e) { return e >= 0.05 && e <= 2.0; }

    explicit PowerTable(double e) : myExponent(e), myValues(size_t(OCTAVES) * (STEPS + 1))
    {
        for (int octave = 0; octave < OCTAVES; ++octave)
        {
            const double base = std::ldexp(1.0, -octave - 1);
            double *row = &myValues[size_t(octave) * (STEPS + 1)];
            for (int i = 0; i <= STEPS; ++i)
                row[i] = std::pow(base * (1.0 + double(i) / STEPS), e);
        }
    }

    double exponent() const { return myExponent; }

    double power(double v) const
    {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof(bits));
        const int octave = 1022 - int((bits >> 52) & 0x7ff);
        if (octave < 0 || octave >= OCTAVES)
            return std::pow(v, myExponent);
        const uint64_t mantissa = bits & 0x000fffffffffffffULL;
        const int step = int(mantissa >> (52 - STEP_BITS));
        const double fraction =
            double(mantissa & ((uint64_t(1) << (52 - STEP_BITS)) - 1)) *
            (1.0 / double(uint64_t(1) << (52 - STEP_BITS)));
        const double *at = &myValues[size_t(octave) * (STEPS + 1) + size_t(step)];
        return at[0] + (at[1] - at[0]) * fraction;
    }

    // The table of the exponent, made once and shared by the calls and
    // threads that use it; the few most recent exponents are kept (a gamma
    // being dragged asks for many). Each worker asks again for every run of
    // pixels: the tables of its last two exponents (colour and other) stay
    // at hand in the worker, without the lock and without touching the
    // shared count, and alive while it holds them.
    static const PowerTable *get(double e)
    {
        thread_local std::shared_ptr<const PowerTable> held[2];
        thread_local int next = 0;
        for (const auto &table : held)
            if (table && table->exponent() == e)
                return table.get();
        held[next] = find(e);
        const PowerTable *table = held[next].get();
        next = 1 - next;
        return table;
    }

private:
    static std::shared_ptr<const PowerTable> find(double e)
    {
        static std::mutex lock;
        static std::vector<std::shared_ptr<const PowerTable>> kept;
        std::lock_guard<std::mutex> guard(lock);
        for (const auto &table : kept)
            if (table->exponent() == e)
                return table;
        auto table = std::make_shared<const PowerTable>(e);
        if (kept.size() >= 4)
            kept.erase(kept.begin());
        kept.push_back(table);
        return table;
    }

    double myExponent;
    std::vector<double> myValues;
};

// The power of one call: the table's when the exponent suits one.
struct Power
{
    explicit Power(double e) : exponent(e)
    {
        if (PowerTable::suits(e))
            table = PowerTable::get(e);
    }
    double operator()(double v) const { return table ? table->power(v) : std::pow(v, exponent); }

    double exponent;
    const PowerTable *table = nullptr;
};

// One value through the levels; IDENTITY leaves out the power.
template <bool IDENTITY>
inline float
level(float x, double low, double scale, const Power &power)
{
    const double v = (double(x) - low) * scale;
    if (v <= 0.0)
        return 0.0f;
    if (v >= 1.0)
        return 1.0f;
    return IDENTITY ? float(v) : float(power(v));
}

// The values of count pixels of N channels (N 0: five or more). One
// channel is an other channel; with two or three every channel is a colour
// channel; with four or more channels 0 to 2 are colour channels and the
// rest other channels.
template <int N, bool COLOUR_IDENTITY, bool OTHER_IDENTITY>
void
levelPixels(const Levels &l, float *dst, const float *src, int count, int channels)
{
    const double low = l.low, scale = l.scale;
    const Power &ce = *l.colour, &oe = *l.other;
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
    const bool ci = isIdentity(colour), oi = isIdentity(other);
    const Power colourPower(ci ? 1.0 : double(colour)), otherPower(oi ? 1.0 : double(other));
    const Levels l = {double(low), 1.0 / (double(high) - double(low)), &colourPower,
                      &otherPower};
    // The loops by channel count: 1 to 4, and five or more at 0.
    typedef void (*Kernel)(const Levels &, bool, bool, float *, const float *, int, int);
    static const Kernel kernels[5] = {&levelChannels<0>, &levelChannels<1>, &levelChannels<2>,
                                      &levelChannels<3>, &levelChannels<4>};
    kernels[channels <= 4 ? channels : 0](l, ci, oi, dst, src, count, channels);
}
