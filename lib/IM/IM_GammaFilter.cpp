#include "IM_GammaFilter.h"

#include "IM_ImgDesc.h"
#include "IM_WideMath.h"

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

// The powers of N runs of four values that are finite and not zero, v[k]
// to the exponents e[k], the sign of each value put back (the runs side
// by side, IM_WideMath's N-vector form).
template <int N>
inline __attribute__((target("avx2,fma"), always_inline)) void
powerOfEach(__m128 *r, const __m128 *v, const __m256d *e)
{
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m256d y[N];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        y[k] = _mm256_cvtps_pd(_mm_and_ps(v[k], magnitude));
    IM_WideMath::log2Each<N>(y);
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
    {
        y[k] = _mm256_mul_pd(e[k], y[k]);
        y[k] = _mm256_min_pd(_mm256_max_pd(y[k], _mm256_set1_pd(-1000.0)), _mm256_set1_pd(1000.0));
    }
    IM_WideMath::exp2Each<N>(y);
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        r[k] = _mm_or_ps(_mm256_cvtpd_ps(y[k]), _mm_andnot_ps(magnitude, v[k]));
}

// The power of four values that are finite and not zero, the sign of v
// put back.
inline __attribute__((target("avx2,fma"), always_inline)) __m128
powerOf4(__m128 v, __m256d e)
{
    __m128 r;
    powerOfEach<1>(&r, &v, &e);
    return r;
}

// Whether four values are all finite and not zero, as a lane mask.
inline __attribute__((target("avx2,fma"), always_inline)) __m128
powerableLanes(__m128 v)
{
    const __m128 a = _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff)));
    return _mm_and_ps(_mm_cmpgt_ps(a, _mm_setzero_ps()),
                      _mm_cmple_ps(a, _mm_set1_ps(std::numeric_limits<float>::max())));
}

// Values i to i + 3 (exponents from i mod 12): the wide power where all
// four take it, the scalar one otherwise.
inline __attribute__((target("avx2,fma"), always_inline)) void
powerOfRun(float *dst, const float *src, size_t i, int channels, const double *exponents,
           const FastGamma &scalar)
{
    const __m128 a = _mm_loadu_ps(src + i);
    if (_mm_movemask_ps(powerableLanes(a)) == 0xf)
        _mm_storeu_ps(dst + i, powerOf4(a, _mm256_loadu_pd(exponents + i % 12)));
    else
        for (size_t j = i; j < i + 4; ++j)
            dst[j] = scalar(src[j], int(j % size_t(channels)));
}

// Values per block of the wide loop: two rounds of the twelve exponents,
// six runs of four whose powers are independent and taken side by side,
// so that the processor overlaps their long chains of dependent steps.
const size_t theBlock = 24;

// The single-precision power of every channel of up to four, four values
// at a time in double precision (exp2 of e log2 |v|, within one unit in
// the last place of the float rounded from the double-precision power),
// the sign of v put back; runs of four holding a zero, infinite or NaN
// value are left to the scalar power. exponents holds the channels'
// exponents repeated over twelve values (a whole number of pixels of one
// to four channels), which runs of four starting at a multiple of four
// read in order.
__attribute__((target("avx2,fma"))) void
powerWide(float *dst, const float *src, size_t total, int channels, const double *exponents,
          const FastGamma &scalar)
{
    // Blocks start at multiples of twelve: run k of a block takes the
    // exponents of run k mod 3.
    const __m256d e0 = _mm256_loadu_pd(exponents);
    const __m256d e1 = _mm256_loadu_pd(exponents + 4);
    const __m256d e2 = _mm256_loadu_pd(exponents + 8);
    size_t i = 0;
    while (i + theBlock <= total)
    {
        const __m128 a = _mm_loadu_ps(src + i), b = _mm_loadu_ps(src + i + 4);
        const __m128 c = _mm_loadu_ps(src + i + 8), d = _mm_loadu_ps(src + i + 12);
        const __m128 e = _mm_loadu_ps(src + i + 16), f = _mm_loadu_ps(src + i + 20);
        const __m128 ok =
            _mm_and_ps(_mm_and_ps(_mm_and_ps(powerableLanes(a), powerableLanes(b)),
                                  _mm_and_ps(powerableLanes(c), powerableLanes(d))),
                       _mm_and_ps(powerableLanes(e), powerableLanes(f)));
        if (_mm_movemask_ps(ok) != 0xf)
        {
            // A block holding a zero, infinite or NaN value: run by run.
            for (size_t end = i + theBlock; i < end; i += 4)
                powerOfRun(dst, src, i, channels, exponents, scalar);
            continue;
        }
        const __m128 runs[6] = {a, b, c, d, e, f};
        const __m256d exps[6] = {e0, e1, e2, e0, e1, e2};
        __m128 r[6];
        powerOfEach<6>(r, runs, exps);
#pragma GCC unroll 6
        for (int k = 0; k < 6; ++k)
            _mm_storeu_ps(dst + i + 4 * size_t(k), r[k]);
        i += theBlock;
    }
    for (; i + 4 <= total; i += 4)
        powerOfRun(dst, src, i, channels, exponents, scalar);
    for (; i < total; ++i)
        dst[i] = scalar(src[i], int(i % size_t(channels)));
}

} // namespace

void
IM_GammaFilter::apply(float *destination, const float *source, int count, int channels) const
{
    bool single[IM_LUT_SLOTS];
    for (int k = 0; k < IM_LUT_SLOTS; ++k)
        single[k] = singlePrecisionExponent(myExponent[k]);
    // Every channel of up to four, each with a single-precision exponent,
    // four values at a time.
    if (count > 0 && channels >= 1 && channels <= 4 &&
        IM_ChannelMask::isAllChannels(getChannelMask(), channels) && IM_WideMath::available())
    {
        bool wide = true;
        double exponents[12];
        for (int j = 0; j < 12; ++j)
        {
            exponents[j] = double(myExponent[j % channels]);
            wide = wide && single[j % channels];
        }
        if (wide)
        {
            powerWide(destination, source, size_t(count) * size_t(channels), channels, exponents,
                      FastGamma{myExponent, single});
            return;
        }
    }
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
