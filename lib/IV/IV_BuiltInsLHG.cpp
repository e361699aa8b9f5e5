// The callbacks of the built-in look-up-table plug-in "LHG": values mapped
// from low..high onto 0..1, clipped and raised to 1 / gamma, with one gamma
// for the colour channels and another for the rest.

#include "IV_BuiltIns.h"

#include "IM_WideMath.h"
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
    // Without the table when it is not wanted: the wide path uses the
    // power function for the few values it does not take itself.
    explicit Power(double e, bool withTable = true) : exponent(e)
    {
        if (withTable && PowerTable::suits(e))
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

// The levels of runs of one to four channels, four values at a time in
// double precision: v^e as 2^(e log2 v) from the wide polynomials, whose
// error (below 1e-9 of the result) leaves the float within a unit in the
// last place of the power function's and so every displayed value as that
// gives it. A lane repeats after twelve values, a whole number of pixels.
struct WideLanes
{
    double exponent[12];
    int64_t power[12]; // -1 where the value is raised, 0 where it passes
    bool other[12];    // an other channel's lane
};

// N runs of four values through the levels, side by side (the wide
// polynomials' N-vector form); run k starts at lane at[k]. A run holding a
// NaN takes the power function, as the one-value path has it.
template <int N>
__attribute__((target("avx2,fma"), always_inline)) inline void
levelEach(const Levels &l, const WideLanes &k, float *dst, const float *src, const size_t *at)
{
    const __m256d unit = _mm256_set1_pd(1.0);
    __m256d v[N], inside[N], y[N];
    int nan = 0;
#pragma GCC unroll 8
    for (int r = 0; r < N; ++r)
    {
        v[r] = _mm256_mul_pd(
            _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(src + 4 * r)), _mm256_set1_pd(l.low)),
            _mm256_set1_pd(l.scale));
        nan |= _mm256_movemask_pd(_mm256_cmp_pd(v[r], v[r], _CMP_UNORD_Q));
        inside[r] = _mm256_and_pd(_mm256_cmp_pd(v[r], _mm256_setzero_pd(), _CMP_GT_OQ),
                                  _mm256_cmp_pd(v[r], unit, _CMP_LT_OQ));
        // log2 of a value outside (0, 1) is never used: it reads 0.5.
        y[r] = _mm256_blendv_pd(_mm256_set1_pd(0.5), v[r], inside[r]);
    }
    if (nan)
    {
        for (int j = 0; j < 4 * N; ++j)
        {
            const size_t lane = (at[j / 4] + size_t(j % 4)) % 12;
            const Power &p = *(k.other[lane] ? l.other : l.colour);
            dst[j] = k.power[lane] ? level<false>(src[j], l.low, l.scale, p)
                                   : level<true>(src[j], l.low, l.scale, p);
        }
        return;
    }
    IM_WideMath::log2Each<N>(y);
#pragma GCC unroll 8
    for (int r = 0; r < N; ++r)
        // Below 2^-1000 a float holds 0 all the same.
        y[r] = _mm256_max_pd(_mm256_mul_pd(y[r], _mm256_loadu_pd(k.exponent + at[r])),
                             _mm256_set1_pd(-1000.0));
    IM_WideMath::exp2Each<N>(y);
#pragma GCC unroll 8
    for (int r = 0; r < N; ++r)
    {
        const __m256d raised = _mm256_blendv_pd(
            v[r], y[r],
            _mm256_castsi256_pd(
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(k.power + at[r]))));
        const __m256d outside = _mm256_and_pd(_mm256_cmp_pd(v[r], unit, _CMP_GE_OQ), unit);
        _mm_storeu_ps(dst + 4 * r, _mm256_cvtpd_ps(_mm256_blendv_pd(outside, raised, inside[r])));
    }
}

// A run of values, 24 at a time (two whole turns of the lanes); the last
// few go through the same lanes from a copy, so that a value comes out the
// same wherever it lies.
__attribute__((target("avx2,fma"))) void
levelWide(const Levels &l, const WideLanes &k, float *dst, const float *src, size_t total)
{
    static const size_t turn[6] = {0, 4, 8, 0, 4, 8};
    size_t i = 0;
    for (; i + 24 <= total; i += 24)
        levelEach<6>(l, k, dst + i, src + i, turn);
    for (; i + 4 <= total; i += 4)
        levelEach<1>(l, k, dst + i, src + i, &turn[(i % 12) / 4]);
    if (i < total)
    {
        float in[4] = {0, 0, 0, 0}, out[4];
        for (size_t j = i; j < total; ++j)
            in[j - i] = src[j];
        levelEach<1>(l, k, out, in, &turn[(i % 12) / 4]);
        for (size_t j = i; j < total; ++j)
            dst[j] = out[j - i];
    }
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
    const Levels wide = {double(low), 1.0 / (double(high) - double(low)), nullptr, nullptr};
    if (channels <= 4 && !(ci && oi) && IM_WideMath::available())
    {
        // One channel is an other channel; with two or three every channel
        // is a colour channel; with four the fourth is the other one.
        WideLanes k;
        for (int j = 0; j < 12; ++j)
        {
            const int c = j % channels;
            const bool isOther = channels == 1 || c >= 3;
            k.exponent[j] = isOther ? double(other) : double(colour);
            k.power[j] = (isOther ? oi : ci) ? 0 : -1;
            k.other[j] = isOther;
        }
        const Power colourPower(double(colour), false), otherPower(double(other), false);
        Levels l = wide;
        l.colour = &colourPower;
        l.other = &otherPower;
        levelWide(l, k, dst, src, size_t(count) * size_t(channels));
        return;
    }
    const Power colourPower(ci ? 1.0 : double(colour)), otherPower(oi ? 1.0 : double(other));
    Levels l = wide;
    l.colour = &colourPower;
    l.other = &otherPower;
    // The loops by channel count: 1 to 4, and five or more at 0.
    typedef void (*Kernel)(const Levels &, bool, bool, float *, const float *, int, int);
    static const Kernel kernels[5] = {&levelChannels<0>, &levelChannels<1>, &levelChannels<2>,
                                      &levelChannels<3>, &levelChannels<4>};
    kernels[channels <= 4 ? channels : 0](l, ci, oi, dst, src, count, channels);
}
