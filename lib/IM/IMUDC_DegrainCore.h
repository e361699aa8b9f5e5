#ifndef IMUDC_DegrainCore_h
#define IMUDC_DegrainCore_h

#include "IM_ConvolveBlastLine.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <immintrin.h>
#include <type_traits>

// The four-lane form of the coring with a power of 1 over float samples
// (the same steps as IMUDC_DegrainCore::coreOne), for a worker D whose
// D::mean4 gives four weighted means at once.
namespace IMUDC_Wide {

#define IMUDC_WIDE __attribute__((target("avx2"), always_inline)) inline
IMUDC_WIDE __m256d load(const float *p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
IMUDC_WIDE __m256d add(__m256d x, __m256d y) { return _mm256_add_pd(x, y); }
IMUDC_WIDE __m256d mul(double k, __m256d x) { return _mm256_mul_pd(_mm256_set1_pd(k), x); }
IMUDC_WIDE __m256d div(__m256d x, double k) { return _mm256_div_pd(x, _mm256_set1_pd(k)); }
#undef IMUDC_WIDE

// The coring of four samples with centres c and means m.
__attribute__((target("avx2"), always_inline)) inline __m256d
core4(__m256d c, __m256d m, __m256d level, __m256d gain, __m256d unit)
{
    const __m256d sign = _mm256_set1_pd(-0.0);
    __m256d d = _mm256_sub_pd(c, m);
    __m256d ad = _mm256_andnot_pd(sign, d);
    __m256d ex = _mm256_sub_pd(ad, _mm256_mul_pd(level, _mm256_andnot_pd(sign, c)));
    __m256d p = _mm256_cvtps_pd(_mm256_cvtpd_ps(_mm256_mul_pd(unit, ad)));
    __m256d signedEx = _mm256_or_pd(ex, _mm256_and_pd(sign, d));
    __m256d r = _mm256_mul_pd(_mm256_mul_pd(signedEx, gain), p);
    r = _mm256_and_pd(_mm256_cmp_pd(ex, _mm256_setzero_pd(), _CMP_GT_OQ), r);
    return _mm256_sub_pd(c, _mm256_sub_pd(d, r));
}

// n samples s apart per pixel from out on; answers how many were done (a
// multiple of 4). Four-channel runs of a worker with column sums
// (D::column4, D::combine4) compute each column's sums once and pass them
// on to the next pixel's window.
template <typename D>
__attribute__((target("avx2"))) inline ptrdiff_t
run(float *out, const float *const *l, ptrdiff_t n, ptrdiff_t s, const float lanes[4], double gain,
    double unit)
{
    const __m256d level = _mm256_cvtps_pd(_mm_loadu_ps(lanes));
    const __m256d vgain = _mm256_set1_pd(gain), vunit = _mm256_set1_pd(unit);
    const int h = D::ROWS / 2;
    ptrdiff_t b = 0;
    if constexpr (D::ROWS == 5)
    {
        if (s == 4 && n >= 4)
        {
            __m256d Ou[5], In[5], Mi[5];
            for (int j = 0; j < 4; ++j)
                D::column4(l, j * 4, Ou[j], In[j], Mi[j]);
            for (; b + 4 <= n; b += 4)
            {
                D::column4(l, b + 16, Ou[4], In[4], Mi[4]);
                __m256d v = core4(Mi[2], D::combine4(Ou, In, Mi), level, vgain, vunit);
                _mm_storeu_ps(out + b, _mm256_cvtpd_ps(v));
                for (int j = 0; j < 4; ++j)
                {
                    Ou[j] = Ou[j + 1];
                    In[j] = In[j + 1];
                    Mi[j] = Mi[j + 1];
                }
            }
            return b;
        }
    }
    for (; b + 4 <= n; b += 4)
    {
        __m256d c = _mm256_cvtps_pd(_mm_loadu_ps(l[h] + b + h * s));
        __m256d v = core4(c, D::mean4(l, b, s), level, vgain, vunit);
        _mm_storeu_ps(out + b, _mm256_cvtpd_ps(v));
    }
    return b;
}

} // namespace IMUDC_Wide

// The settings and the coring step shared by the degrain workers (3x3 and
// 5x5 windows), over the pixel type T and its clamp policy C.
//
// For a value c whose neighbourhood has the weighted mean m, the detail is
// d = c - m and the threshold t = level * |c|. A detail within the
// threshold is dropped; one beyond it keeps its excess, scaled by the gain
// and by P(unit * |d|), P(x) = x to the power, rounded to single
// precision. The result c - (d - r) is stored truncated toward zero and
// clamped to the range of an integer type (NaN gives 0), unchanged for
// float. The arithmetic is in double precision.
//
// The power is applied by repeated multiplication when it is a whole number
// (the default 1 costs nothing) and through exp2 and log2 otherwise. A
// detail of size 0 keeps nothing whatever the power, so that no infinity
// reaches a pixel.
template <typename T, typename C> class IMUDC_DegrainCore : public IM_ConvolveBlastLine
{
public:
    IMUDC_DegrainCore() = default;
    ~IMUDC_DegrainCore() override = default;

    // levels: channels 0 to 3; other: channel 4 and on; all as fractions.
    void setSettings(float power, float gain, float unit, const float levels[4], float other)
    {
        myPower = power;
        myGain = gain;
        myUnit = unit;
        for (int i = 0; i < 4; ++i)
            myLevels[i] = levels[i];
        myOtherLevel = other;
        myWholePower = 0;
        myIsWhole = std::fabs(power) <= 64.0f && std::floor(power) == power;
        if (myIsWhole)
            myWholePower = int(power);
    }

    float getPower() const { return myPower; }
    float getGain() const { return myGain; }
    float getUnit() const { return myUnit; }
    float getLevel(int channel) const { return channel < 4 ? myLevels[channel] : myOtherLevel; }

protected:
    // P(x) for x >= 0, rounded to single precision.
    double power(double x) const
    {
        if (!(x > 0.0))
            return 0.0;
        if (myIsWhole)
        {
            if (myWholePower == 1)
                return double(float(x));
            int n = myWholePower < 0 ? -myWholePower : myWholePower;
            double b = myWholePower < 0 ? 1.0 / x : x, p = 1.0;
            for (int i = 0; i < n; ++i)
                p *= b;
            return double(float(p));
        }
        return double(float(std::exp2(double(myPower) * std::log2(x))));
    }

    // The stored value of centre c with weighted mean m at the level.
    T core(double c, double m, float level) const
    {
        double d = c - m;
        double t = double(level) * std::fabs(c);
        double r = 0.0;
        if (d >= 0.0)
        {
            if (d > t)
                r = (d - t) * double(myGain) * power(double(myUnit) * d);
        }
        else if (-d > t)
            r = (d + t) * double(myGain) * power(double(myUnit) * -d);
        return store(c - (d - r));
    }

    // The same as core for a power of 1, without branches, so that runs
    // of it vectorise: the excess over the threshold takes the detail's
    // sign, and a detail within the threshold keeps nothing.
    T coreOne(double c, double m, float level) const
    {
        double d = c - m;
        double ad = std::fabs(d);
        double ex = ad - double(level) * std::fabs(c);
        double r = ex > 0.0 ? std::copysign(ex, d) * double(myGain) * double(float(double(myUnit) * ad))
                            : 0.0;
        return store(c - (d - r));
    }

    static T store(double v)
    {
        if (std::is_floating_point<T>::value)
            return T(C::fromReal(v));
        if (!(v > 0.0))
            return T(C::fromInt(0));
        // Anything past the range clamps; the cast truncates toward zero.
        return T(C::fromInt(v >= 1e9 ? int64_t(1000000000) : int64_t(v)));
    }

    // The three entry points of a worker D whose window has D::ROWS rows
    // and whose D::mean(lines, b, s) is the weighted mean of the window
    // with its leftmost sample of each row at b, samples s apart. Every
    // entry point leaves the line pointers as many samples on as it
    // consumed.
    template <typename D> void walkRun(void *dst, const void **lines, int count, int nch) const
    {
        T *out = static_cast<T *>(dst);
        const T *const *l = reinterpret_cast<const T *const *>(lines);
        if (myIsWhole && myWholePower == 1)
            runChannels<D, true>(out, l, count, nch);
        else
            runChannels<D, false>(out, l, count, nch);
        advance<D>(lines, ptrdiff_t(count) * nch);
    }

    template <typename D>
    void walkChannel(void *dst, const void **lines, int count, int nch, int channel) const
    {
        T *out = static_cast<T *>(dst);
        const T *const *l = reinterpret_cast<const T *const *>(lines);
        const float level = getLevel(channel);
        const ptrdiff_t s = nch;
        for (ptrdiff_t i = 0, n = ptrdiff_t(count) * s; i < n; i += s)
            out[i] = core(double(l[D::ROWS / 2][i + (D::ROWS / 2) * s]), D::mean(l, i, s), level);
        advance<D>(lines, ptrdiff_t(count) * nch);
    }

    template <typename D> void walkPixel(void *dst, const void **lines, int nch) const
    {
        walkRun<D>(dst, lines, 1, nch);
    }

private:
    template <typename D, bool ONE>
    void runChannels(T *out, const T *const *l, int count, int nch) const
    {
        switch (nch)
        {
        case 1: runN<D, 1, ONE>(out, l, count, 1); break;
        case 2: runN<D, 2, ONE>(out, l, count, 2); break;
        case 3: runN<D, 3, ONE>(out, l, count, 3); break;
        case 4: runN<D, 4, ONE>(out, l, count, 4); break;
        default: runN<D, 0, ONE>(out, l, count, nch); break;
        }
    }

    template <typename D, int N, bool ONE>
    void runN(T *out, const T *const *l, int count, int nch) const
    {
        const int n = N ? N : nch;
        float level[4];
        for (int c = 0; c < 4; ++c)
            level[c] = getLevel(c);
        const ptrdiff_t s = n;
        const int h = D::ROWS / 2;
        const ptrdiff_t end = ptrdiff_t(count) * s;
        ptrdiff_t b = 0;
        // Float runs of 1, 2 or 4 channels with a power of 1 go four
        // samples at a time where the processor has the wide registers;
        // the same operations in the same order, so the same values.
        if (ONE && std::is_same<T, float>::value && (N == 1 || N == 2 || N == 4) && wide())
        {
            float lanes[4];
            for (int j = 0; j < 4; ++j)
                lanes[j] = level[N ? j % N : 0];
            b = IMUDC_Wide::run<D>(reinterpret_cast<float *>(out),
                                   reinterpret_cast<const float *const *>(l), end, s, lanes,
                                   double(myGain), double(myUnit));
        }
        for (; b < end; ++b)
        {
            const int c = int(b % s);
            double centre = double(l[h][b + h * s]), mean = D::mean(l, b, s);
            float lv = c < 4 ? level[c] : myOtherLevel;
            out[b] = ONE ? coreOne(centre, mean, lv) : core(centre, mean, lv);
        }
    }

    template <typename D> static void advance(const void **lines, ptrdiff_t samples)
    {
        for (int k = 0; k < D::ROWS; ++k)
            lines[k] = static_cast<const T *>(lines[k]) + samples;
    }

protected:
    // Asked once, on first use.
    static bool wide()
    {
        static const bool has = __builtin_cpu_supports("avx2");
        return has;
    }

    float myPower = 1.0f;
    float myGain = 1.0f;
    float myUnit = 1.0f;
    float myLevels[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float myOtherLevel = 0.0f;
    bool myIsWhole = true;
    int myWholePower = 1;
};

#endif
