#ifndef IM_SepConvolveBoxSeries_h
#define IM_SepConvolveBoxSeries_h

// The running sums behind the float appliers of the separable convolution
// (every pixel type, float samples, double sums): fractional boxes, the
// box series of the Gaussian and the vector moves of their sums; see
// IM_SepConvolveFloatPels.h.

#include "IM_SepConvolvePels.h"

namespace IM_SC {

// One fractional box over in[0 ... n + L - 2]: end taps e = c / s, inner
// taps 1 / s, c = 1 - (L - s) / 2; a running sum moved by one sample per
// output. Out(i, value) stores output i.
template <typename Out>
inline void
fractionalBox(const float *in, int n, int length, double size, Out out)
{
    double g = 1.0 / size;
    double e = (1.0 - (length - size) * 0.5) * g;
    double e2 = g - e;
    double s = 0.0;
    for (int k = 1; k < length - 1; ++k)
        s += in[k];
    s = s * g + e * (double(in[0]) + in[length - 1]);
    for (int i = 0;; ++i)
    {
        out(i, s);
        if (i + 1 >= n)
            break;
        s += e * (double(in[i + length]) - in[i]) + e2 * (double(in[i + length - 1]) - in[i + 1]);
    }
}

typedef __m128d IM_SCPair;

inline IM_SCPair
loadPair(const float *p)
{
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p))));
}

inline void
storePair(float *p, IM_SCPair v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_castps_si128(_mm_cvtpd_ps(v)));
}

// Whether the processor has AVX2: the box series then moves four sums per
// instruction (the same double arithmetic, so the same values).
inline bool
haveAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// s[l] += e (a[l] - b[l]) + e2 (c[l] - d[l]) for the leading multiple of
// four lanes, rows a, b, c, d in rows[0 ... 3], with STORE the new sums
// also stored as floats at out[l]; answers the lanes done.
template <bool STORE>
__attribute__((target("avx2"))) inline size_t
moveSumsAvx(double *s, const float *const *rows, size_t lanes, double e, double e2, float *out)
{
    const __m256d ev = _mm256_set1_pd(e), e2v = _mm256_set1_pd(e2);
    const float *a = rows[0], *b = rows[1], *c = rows[2], *d = rows[3];
    size_t l = 0;
    for (; l + 4 <= lanes; l += 4)
    {
        __m256d left = _mm256_mul_pd(ev, _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(a + l)),
                                                       _mm256_cvtps_pd(_mm_loadu_ps(b + l))));
        __m256d right = _mm256_mul_pd(e2v, _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(c + l)),
                                                         _mm256_cvtps_pd(_mm_loadu_ps(d + l))));
        __m256d v = _mm256_add_pd(_mm256_loadu_pd(s + l), _mm256_add_pd(left, right));
        _mm256_storeu_pd(s + l, v);
        if constexpr (STORE)
            _mm_storeu_ps(out + l, _mm256_cvtpd_ps(v));
    }
    return l;
}

// Two moves of the sums for the leading multiple of four lanes (see
// BoxSeries::moveSums2); answers the lanes done.
__attribute__((target("avx2"))) inline size_t
moveSums2Avx(double *s, const float *a, const float *b, const float *c, const float *d,
             const float *a2, const float *d2, size_t lanes, double e, double e2, float *out1,
             float *out2)
{
    const __m256d ev = _mm256_set1_pd(e), e2v = _mm256_set1_pd(e2);
    size_t l = 0;
    for (; l + 4 <= lanes; l += 4)
    {
        const __m256d va = _mm256_cvtps_pd(_mm_loadu_ps(a + l));
        const __m256d vd = _mm256_cvtps_pd(_mm_loadu_ps(d + l));
        __m256d v = _mm256_add_pd(
            _mm256_loadu_pd(s + l),
            _mm256_add_pd(_mm256_mul_pd(ev, _mm256_sub_pd(va, _mm256_cvtps_pd(_mm_loadu_ps(b + l)))),
                          _mm256_mul_pd(e2v, _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(c + l)), vd))));
        _mm_storeu_ps(out1 + l, _mm256_cvtpd_ps(v));
        v = _mm256_add_pd(
            v, _mm256_add_pd(_mm256_mul_pd(ev, _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(a2 + l)), vd)),
                             _mm256_mul_pd(e2v, _mm256_sub_pd(va, _mm256_cvtps_pd(_mm_loadu_ps(d2 + l))))));
        _mm_storeu_ps(out2 + l, _mm256_cvtpd_ps(v));
        _mm256_storeu_pd(s + l, v);
    }
    return l;
}


// Float pixels from running sums, as clampFloat32::fromRunningSum gives
// them (ROUNDED: the sum first rounded to single precision): values within
// 0.00001 of 0 become +0, every other value its nearest float.
//
// Rounded first, the test is made on the float itself against the
// smallest float above 0.00001: no float lies between the two, so a float
// is below one exactly when it is below the other, and the value takes
// one conversion instead of three.
constexpr float theFlushAbove = 0x1.4f8b5ap-17f;
static_assert(double(theFlushAbove) > 0.00001 && double(0x1.4f8b58p-17f) < 0.00001,
              "theFlushAbove follows the largest float below 0.00001");

template <bool ROUNDED>
__attribute__((target("avx2"))) inline __m128
flushedAvx(__m256d v)
{
    if constexpr (ROUNDED)
    {
        // |f| below the bound (false for NaN) is -bound < f < bound.
        const __m128 f = _mm256_cvtpd_ps(v);
        const __m128 size = _mm_andnot_ps(_mm_set1_ps(-0.0f), f);
        return _mm_andnot_ps(_mm_cmp_ps(size, _mm_set1_ps(theFlushAbove), _CMP_LT_OQ), f);
    }
    const __m256d tiny = _mm256_and_pd(_mm256_cmp_pd(v, _mm256_set1_pd(-0.00001), _CMP_GT_OQ),
                                       _mm256_cmp_pd(v, _mm256_set1_pd(0.00001), _CMP_LT_OQ));
    return _mm256_cvtpd_ps(_mm256_andnot_pd(tiny, v));
}

// s[l] += e (a[l] - b[l]) + e2 (c[l] - d[l]) for the leading multiple of
// four lanes, the new sums also stored as float pixels at o[l] (see
// flushedAvx); answers the lanes done.
template <bool ROUNDED>
__attribute__((target("avx2"))) inline size_t
moveSumsFlushAvx(double *s, const float *a, const float *b, const float *c, const float *d,
                 size_t lanes, double e, double e2, float *o)
{
    const __m256d ev = _mm256_set1_pd(e), e2v = _mm256_set1_pd(e2);
    size_t l = 0;
    for (; l + 4 <= lanes; l += 4)
    {
        __m256d left = _mm256_mul_pd(ev, _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(a + l)),
                                                       _mm256_cvtps_pd(_mm_loadu_ps(b + l))));
        __m256d right = _mm256_mul_pd(e2v, _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(c + l)),
                                                         _mm256_cvtps_pd(_mm_loadu_ps(d + l))));
        __m256d v = _mm256_add_pd(_mm256_loadu_pd(s + l), _mm256_add_pd(left, right));
        _mm256_storeu_pd(s + l, v);
        _mm_storeu_ps(o + l, flushedAvx<ROUNDED>(v));
    }
    return l;
}

// How the four moves of the sums store each new sum as float pixels: as
// it is, or flushed (see flushedAvx).
struct StoreSumAvx
{
    __attribute__((target("avx2"))) static inline void put(float *o, __m256d v)
    {
        _mm_storeu_ps(o, _mm256_cvtpd_ps(v));
    }
};

template <bool ROUNDED>
struct StoreFlushedAvx
{
    __attribute__((target("avx2"))) static inline void put(float *o, __m256d v)
    {
        _mm_storeu_ps(o, flushedAvx<ROUNDED>(v));
    }
};

// Four moves of the sums for the leading multiple of four lanes (see
// BoxSeries::moveSums4), every input row converted once, each new sum
// stored by Store; answers the lanes done.
template <typename Store>
__attribute__((target("avx2"))) inline size_t
moveSums4StoreAvx(double *s, const float *const *low, const float *const *high, size_t lanes,
                  double e, double e2, float *const *out)
{
    const __m256d ev = _mm256_set1_pd(e), e2v = _mm256_set1_pd(e2);
    const float *l0 = low[0], *l1 = low[1], *l2 = low[2], *l3 = low[3], *l4 = low[4];
    const float *h0 = high[0], *h1 = high[1], *h2 = high[2], *h3 = high[3], *h4 = high[4];
    float *o0 = out[0], *o1 = out[1], *o2 = out[2], *o3 = out[3];
    size_t l = 0;
    for (; l + 4 <= lanes; l += 4)
    {
        const __m256d x0 = _mm256_cvtps_pd(_mm_loadu_ps(l0 + l)), x1 = _mm256_cvtps_pd(_mm_loadu_ps(l1 + l));
        const __m256d x2 = _mm256_cvtps_pd(_mm_loadu_ps(l2 + l)), x3 = _mm256_cvtps_pd(_mm_loadu_ps(l3 + l));
        const __m256d x4 = _mm256_cvtps_pd(_mm_loadu_ps(l4 + l));
        const __m256d y0 = _mm256_cvtps_pd(_mm_loadu_ps(h0 + l)), y1 = _mm256_cvtps_pd(_mm_loadu_ps(h1 + l));
        const __m256d y2 = _mm256_cvtps_pd(_mm_loadu_ps(h2 + l)), y3 = _mm256_cvtps_pd(_mm_loadu_ps(h3 + l));
        const __m256d y4 = _mm256_cvtps_pd(_mm_loadu_ps(h4 + l));
        __m256d v = _mm256_loadu_pd(s + l);
        v = _mm256_add_pd(v, _mm256_add_pd(_mm256_mul_pd(ev, _mm256_sub_pd(y1, x0)),
                                           _mm256_mul_pd(e2v, _mm256_sub_pd(y0, x1))));
        Store::put(o0 + l, v);
        v = _mm256_add_pd(v, _mm256_add_pd(_mm256_mul_pd(ev, _mm256_sub_pd(y2, x1)),
                                           _mm256_mul_pd(e2v, _mm256_sub_pd(y1, x2))));
        Store::put(o1 + l, v);
        v = _mm256_add_pd(v, _mm256_add_pd(_mm256_mul_pd(ev, _mm256_sub_pd(y3, x2)),
                                           _mm256_mul_pd(e2v, _mm256_sub_pd(y2, x3))));
        Store::put(o2 + l, v);
        v = _mm256_add_pd(v, _mm256_add_pd(_mm256_mul_pd(ev, _mm256_sub_pd(y4, x3)),
                                           _mm256_mul_pd(e2v, _mm256_sub_pd(y3, x4))));
        Store::put(o3 + l, v);
        _mm256_storeu_pd(s + l, v);
    }
    return l;
}

__attribute__((target("avx2"))) inline size_t
moveSums4Avx(double *s, const float *const *low, const float *const *high, size_t lanes, double e,
             double e2, float *const *out)
{
    return moveSums4StoreAvx<StoreSumAvx>(s, low, high, lanes, e, e2, out);
}

// moveSums4Avx for the last pass: the four outputs stored as float pixels
// (see flushedAvx).
template <bool ROUNDED>
__attribute__((target("avx2"))) inline size_t
moveSumsFlush4Avx(double *s, const float *const *low, const float *const *high, size_t lanes, double e,
                  double e2, float *const *out)
{
    return moveSums4StoreAvx<StoreFlushedAvx<ROUNDED>>(s, low, high, lanes, e, e2, out);
}

// Running sums as pixels: out[l] from s[l] for the leading multiple of
// four lanes (float pixels only); answers the lanes done.
template <typename T, typename Clamp, bool ROUNDED>
__attribute__((target("avx2"))) inline size_t
putSumsAvx(T *out, const double *s, size_t lanes)
{
    size_t l = 0;
    if constexpr (std::is_same<T, float>::value && std::is_same<Clamp, clampFloat32>::value)
        for (; l + 4 <= lanes; l += 4)
            _mm_storeu_ps(out + l, flushedAvx<ROUNDED>(_mm256_loadu_pd(s + l)));
    return l;
}

// Running sums as pixels: out[l] = fromRunningSum(s[l]), rounded to
// single precision first when ROUNDED.
template <typename T, typename Clamp, bool ROUNDED>
inline void
putSums(T *out, const double *s, size_t lanes, bool avx)
{
    size_t l = avx ? putSumsAvx<T, Clamp, ROUNDED>(out, s, lanes) : 0;
    for (; l < lanes; ++l)
        out[l] = Clamp::fromRunningSum(ROUNDED ? double(float(s[l])) : s[l]);
}

// Output i of a row pass of four lanes: in place of sample i of x, or
// with LAST as a pixel at dst[4 i ...].
template <typename T, typename Clamp, bool ROUNDED, bool LAST>
__attribute__((target("avx2"))) inline void
putRow4(float *x, T *dst, int i, __m256d v)
{
    if constexpr (!LAST)
        _mm_storeu_ps(x + 4 * size_t(i), _mm256_cvtpd_ps(v));
    else if constexpr (std::is_same<T, float>::value && std::is_same<Clamp, clampFloat32>::value)
        _mm_storeu_ps(dst + 4 * size_t(i), flushedAvx<ROUNDED>(v));
    else
    {
        alignas(32) double o[4];
        _mm256_store_pd(o, v);
        for (int l = 0; l < 4; ++l)
            dst[4 * size_t(i) + size_t(l)] = Clamp::fromRunningSum(ROUNDED ? double(float(o[l])) : o[l]);
    }
}

// One fractional box of width b in place over a row of four interleaved
// runs (m + b - 1 samples each): output i replaces sample i once the
// running sum has moved past it, or with LAST goes to dst[4 i ...] as
// pixels. The arithmetic of fractionalBox, four lanes at a time.
template <typename T, typename Clamp, bool ROUNDED, bool LAST>
__attribute__((target("avx2"))) inline void
boxRowPass4Avx(float *x, int m, int b, double g, double e, double e2, T *dst)
{
    const __m256d gv = _mm256_set1_pd(g), ev = _mm256_set1_pd(e), e2v = _mm256_set1_pd(e2);
    __m256d s = _mm256_setzero_pd();
    for (int k = 1; k < b - 1; ++k)
        s = _mm256_add_pd(s, _mm256_cvtps_pd(_mm_loadu_ps(x + 4 * k)));
    s = _mm256_add_pd(_mm256_mul_pd(s, gv),
                      _mm256_mul_pd(ev, _mm256_add_pd(_mm256_cvtps_pd(_mm_loadu_ps(x)),
                                                      _mm256_cvtps_pd(_mm_loadu_ps(x + 4 * (b - 1))))));
    // Samples i, i + 1, i + b - 1 and i + b as doubles, each converted
    // once and carried from step to step.
    __m256d p0 = s, p1 = s, q0 = s, q1 = s;
    if (m > 1)
    {
        p0 = _mm256_cvtps_pd(_mm_loadu_ps(x));
        p1 = _mm256_cvtps_pd(_mm_loadu_ps(x + 4));
        q0 = _mm256_cvtps_pd(_mm_loadu_ps(x + 4 * (b - 1)));
        q1 = _mm256_cvtps_pd(_mm_loadu_ps(x + 4 * b));
    }
    int i = 0;
    // Two steps at a time while both have their samples.
    for (; i + 3 < m; i += 2)
    {
        const float *xi = x + 4 * size_t(i);
        const __m256d p2 = _mm256_cvtps_pd(_mm_loadu_ps(xi + 8));
        const __m256d q2 = _mm256_cvtps_pd(_mm_loadu_ps(xi + 4 * (b + 1)));
        const __m256d p3 = _mm256_cvtps_pd(_mm_loadu_ps(xi + 12));
        const __m256d q3 = _mm256_cvtps_pd(_mm_loadu_ps(xi + 4 * (b + 2)));
        const __m256d s1 = _mm256_add_pd(s, _mm256_add_pd(_mm256_mul_pd(ev, _mm256_sub_pd(q1, p0)),
                                                          _mm256_mul_pd(e2v, _mm256_sub_pd(q0, p1))));
        const __m256d s2 = _mm256_add_pd(s1, _mm256_add_pd(_mm256_mul_pd(ev, _mm256_sub_pd(q2, p1)),
                                                           _mm256_mul_pd(e2v, _mm256_sub_pd(q1, p2))));
        putRow4<T, Clamp, ROUNDED, LAST>(x, dst, i, s);
        putRow4<T, Clamp, ROUNDED, LAST>(x, dst, i + 1, s1);
        s = s2;
        p0 = p2;
        p1 = p3;
        q0 = q2;
        q1 = q3;
    }
    for (; i < m; ++i)
    {
        const float *xi = x + 4 * size_t(i);
        const __m256d v = s;
        if (i + 1 < m)
        {
            __m256d left = _mm256_mul_pd(ev, _mm256_sub_pd(q1, p0));
            __m256d right = _mm256_mul_pd(e2v, _mm256_sub_pd(q0, p1));
            s = _mm256_add_pd(v, _mm256_add_pd(left, right));
            p0 = p1;
            q0 = q1;
            if (i + 2 < m)
            {
                p1 = _mm256_cvtps_pd(_mm_loadu_ps(xi + 8));
                q1 = _mm256_cvtps_pd(_mm_loadu_ps(xi + 4 * (b + 1)));
            }
        }
        putRow4<T, Clamp, ROUNDED, LAST>(x, dst, i, v);
    }
}

// The same for any number of interleaved runs, lane by lane; s holds
// lanes doubles; dst null stores the outputs in place.
template <typename T, typename Clamp, bool ROUNDED>
inline void
boxRowPass(float *x, int m, size_t lanes, int b, double g, double e, double e2, T *dst, double *s)
{
    for (size_t l = 0; l < lanes; ++l)
        s[l] = 0.0;
    for (int k = 1; k < b - 1; ++k)
        for (size_t l = 0; l < lanes; ++l)
            s[l] += x[size_t(k) * lanes + l];
    for (size_t l = 0; l < lanes; ++l)
        s[l] = s[l] * g + e * (double(x[l]) + x[size_t(b - 1) * lanes + l]);
    for (int i = 0; i < m; ++i)
    {
        float *xi = x + size_t(i) * lanes;
        const bool more = i + 1 < m;
        for (size_t l = 0; l < lanes; ++l)
        {
            const double v = s[l];
            if (more)
                s[l] = v + (e * (double(xi[size_t(b) * lanes + l]) - xi[l]) +
                            e2 * (double(xi[size_t(b - 1) * lanes + l]) - xi[lanes + l]));
            if (dst)
                dst[size_t(i) * lanes + l] = Clamp::fromRunningSum(ROUNDED ? double(float(v)) : v);
            else
                xi[l] = float(v);
        }
    }
}

// A series of fractional boxes of one width over interleaved runs,
// pipelined: at step t pass p computes its output t - p (b - 1), from
// outputs of pass p - 1 kept in a ring of b + STEPS rows, so that the
// passes' running sums move side by side. Every value is what the passes
// give one after another (same arithmetic, lane by lane, each pass stored
// in single precision). Src has row(j) (the input samples of step j, lanes
// floats); Put(i, sums) takes the last pass's output i. Scratch: passes *
// lanes doubles, then (passes - 1) * (b + STEPS) * lanes floats.
struct BoxSeries
{
    int passes;
    int width;
    double size;

    // Steps taken at a time: each pass but the last gives its outputs of
    // STEPS steps in one sweep over its lanes, reading each of the rows
    // they share once.
    static constexpr int STEPS = 4;

    // Output i of the last pass is given at step i + (passes - 1)(b - 1),
    // after which the source's rows from that step on are read.
    int readAhead() const { return (passes - 1) * (width - 1) - 1; }

    size_t scratch(int lanes) const
    {
        return size_t(passes) * size_t(lanes) * sizeof(double) +
               size_t(passes - 1) * size_t(width + STEPS) * size_t(lanes) * sizeof(float);
    }

    // The passes one after another over one row of interleaved runs, in
    // place (row: n + passes (b - 1) samples of every run); the last
    // pass's output i of run r as a pixel at dst[i * lanes + r]. The same
    // values as run. Scratch as for run.
    template <typename T, typename Clamp, bool ROUNDED>
    void runRow(T *dst, float *row, int n, int lanes, void *scratch) const
    {
        if (n <= 0 || lanes <= 0)
            return;
        const int b = width, d = width - 1;
        const double g = 1.0 / size;
        const double e = (1.0 - (b - size) * 0.5) * g;
        const double e2 = g - e;
        const bool avx = lanes == 4 && haveAvx2();
        double *s = static_cast<double *>(scratch);
        for (int p = 0; p < passes; ++p)
        {
            const int m = n + (passes - 1 - p) * d;
            const bool last = p + 1 == passes;
            if (avx && last)
                boxRowPass4Avx<T, Clamp, ROUNDED, true>(row, m, b, g, e, e2, dst);
            else if (avx)
                boxRowPass4Avx<T, Clamp, ROUNDED, false>(row, m, b, g, e, e2, dst);
            else
                boxRowPass<T, Clamp, ROUNDED>(row, m, size_t(lanes), b, g, e, e2, last ? dst : nullptr, s);
        }
    }

    template <typename Src, typename Put>
    void run(int n, int lanes, Src &src, Put &put, void *scratch) const
    {
        if (n <= 0 || lanes <= 0 || passes > 8)
            return;
        const int b = width, d = width - 1, ring = width + STEPS;
        const double g = 1.0 / size;
        const double e = (1.0 - (b - size) * 0.5) * g;
        const double e2 = g - e;
        const size_t nl = size_t(lanes);
        double *sums = static_cast<double *>(scratch);
        float *rings = reinterpret_cast<float *>(sums + size_t(passes) * nl);
        const bool avx = haveAvx2();
        const int steps = n + (passes - 1) * d;
        // written[p]: the ring slot of pass p's latest output (output i in
        // slot i mod (b + STEPS)).
        int written[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        // STEPS steps at a time: every pass gives that many outputs before
        // the next pass takes them (fewer at the end).
        for (int t = 0; t < steps; t += STEPS)
        {
            const int count = t + STEPS <= steps ? STEPS : steps - t;
            for (int p = 0; p < passes; ++p)
            {
                const int first = t - p * d;
                if (first + count <= 0)
                    break;
                int i = first;
                double *s = sums + size_t(p) * nl;
                const float *inRing = rings + size_t(p > 0 ? p - 1 : 0) * size_t(ring) * nl;
                const int newest = p > 0 ? written[p - 1] : 0;
                // Input row j of this pass: the source's, or the previous
                // pass's output j from its ring, whose newest output is
                // first + count + d - 1.
                auto input = [&](int j) -> const float *
                {
                    if (p == 0)
                        return src.row(j);
                    int at = newest - (first + count + d - 1 - j);
                    at = at < 0 ? at + ring : at;
                    return inRing + size_t(at) * nl;
                };
                // Pass p's output i goes to its ring, but for the last pass.
                auto slot = [&](int k) -> float *
                {
                    if (p + 1 == passes)
                        return nullptr;
                    int at = k == 0 ? 0 : written[p] + 1;
                    at = at == ring ? 0 : at;
                    written[p] = at;
                    return rings + size_t(p) * size_t(ring) * nl + size_t(at) * nl;
                };
                int left = count;
                if (i < 0)
                {
                    left += i;
                    i = 0;
                }
                if (i == 0)
                {
                    for (size_t l = 0; l < nl; ++l)
                        s[l] = 0.0;
                    for (int k = 1; k < b - 1; ++k)
                    {
                        const float *x = input(k);
                        for (size_t l = 0; l < nl; ++l)
                            s[l] += x[l];
                    }
                    const float *x0 = input(0), *x1 = input(b - 1);
                    for (size_t l = 0; l < nl; ++l)
                        s[l] = s[l] * g + e * (double(x0[l]) + x1[l]);
                    if (float *out = slot(0))
                        for (size_t l = 0; l < nl; ++l)
                            out[l] = float(s[l]);
                    else
                        put(0, static_cast<const double *>(s));
                    ++i;
                    --left;
                }
                // The last of several passes reads its rows from a ring
                // (a single pass reads the source's, which keep fewer).
                if (left == 4 && p + 1 == passes && p > 0)
                {
                    const float *low[5], *high[5];
                    for (int k = 0; k < 5; ++k)
                    {
                        low[k] = input(i - 1 + k);
                        high[k] = input(i + b - 2 + k);
                    }
                    if (put.move4(i, s, low, high, nl, e, e2, avx))
                        continue;
                }
                if (left == 4 && p + 1 < passes)
                {
                    // Outputs i to i + 3 in one sweep, the rows they share
                    // read once.
                    float *out[4];
                    const float *low[5], *high[5];
                    for (int k = 0; k < 4; ++k)
                        out[k] = slot(i + k);
                    for (int k = 0; k < 5; ++k)
                    {
                        low[k] = input(i - 1 + k);
                        high[k] = input(i + b - 2 + k);
                    }
                    moveSums4(s, low, high, nl, e, e2, out, avx);
                    continue;
                }
                if (left == 2 && p + 1 < passes)
                {
                    // Outputs i and i + 1 in one sweep, the rows they share
                    // read once.
                    float *out1 = slot(i);
                    float *out2 = slot(i + 1);
                    moveSums2(s, input(i + b - 1), input(i - 1), input(i + b - 2), input(i),
                              input(i + b), input(i + 1), nl, e, e2, out1, out2, avx);
                    continue;
                }
                for (; left > 0; ++i, --left)
                {
                    float *out = slot(i);
                    const float *ra = input(i + b - 1), *rb = input(i - 1);
                    const float *rc = input(i + b - 2), *rd = input(i);
                    if (!out && put.move(i, s, ra, rb, rc, rd, nl, e, e2, avx))
                        continue;
                    moveSums1(s, ra, rb, rc, rd, nl, e, e2, out, avx);
                    if (!out)
                        put(i, static_cast<const double *>(s));
                }
            }
        }
    }

    // s[l] += e (a[l] - b[l]) + e2 (c[l] - d[l]), the new sums stored
    // at out[l] as floats when out is not null.
    static void moveSums1(double *s, const float *a, const float *b, const float *c, const float *d,
                          size_t nl, double e, double e2, float *out, bool avx)
    {
        const float *rows[4] = {a, b, c, d};
        size_t l = 0;
        if (avx)
            l = out ? moveSumsAvx<true>(s, rows, nl, e, e2, out) : moveSumsAvx<false>(s, rows, nl, e, e2, out);
        const IM_SCPair ev = _mm_set1_pd(e), e2v = _mm_set1_pd(e2);
        for (; l + 2 <= nl; l += 2)
        {
            IM_SCPair left = _mm_mul_pd(ev, _mm_sub_pd(loadPair(a + l), loadPair(b + l)));
            IM_SCPair right = _mm_mul_pd(e2v, _mm_sub_pd(loadPair(c + l), loadPair(d + l)));
            IM_SCPair v = _mm_add_pd(_mm_loadu_pd(s + l), _mm_add_pd(left, right));
            _mm_storeu_pd(s + l, v);
            if (out)
                storePair(out + l, v);
        }
        for (; l < nl; ++l)
        {
            s[l] += e * (double(a[l]) - b[l]) + e2 * (double(c[l]) - d[l]);
            if (out)
                out[l] = float(s[l]);
        }
    }

    // Four moves, from the sums of output i - 1 to those of i + 3, with
    // low[k] input row i - 1 + k and high[k] input row i + b - 2 + k: move
    // m reads high[m + 1], low[m], high[m], low[m + 1]. The new sums of
    // every move stored as floats at out[m].
    static void moveSums4(double *s, const float *const *low, const float *const *high, size_t nl,
                          double e, double e2, float *const *out, bool avx)
    {
        size_t l = avx ? moveSums4Avx(s, low, high, nl, e, e2, out) : 0;
        for (; l < nl; ++l)
        {
            double v = s[l];
            for (int m = 0; m < 4; ++m)
            {
                v = v + (e * (double(high[m + 1][l]) - low[m][l]) + e2 * (double(high[m][l]) - low[m + 1][l]));
                out[m][l] = float(v);
            }
            s[l] = v;
        }
    }

    // Two moves: with rows a, b, c, d of the first, the second's are a2, d,
    // a, d2; both new sums stored as floats, at out1 and out2.
    static void moveSums2(double *s, const float *a, const float *b, const float *c, const float *d,
                          const float *a2, const float *d2, size_t nl, double e, double e2,
                          float *out1, float *out2, bool avx)
    {
        size_t l = avx ? moveSums2Avx(s, a, b, c, d, a2, d2, nl, e, e2, out1, out2) : 0;
        for (; l < nl; ++l)
        {
            double v = s[l] + (e * (double(a[l]) - b[l]) + e2 * (double(c[l]) - d[l]));
            out1[l] = float(v);
            v = v + (e * (double(a2[l]) - d[l]) + e2 * (double(a[l]) - d2[l]));
            out2[l] = float(v);
            s[l] = v;
        }
    }
};

// Interleaved rows of an array.
struct ArrayRows
{
    const float *data;
    size_t lanes;
    const float *row(int j) const { return data + size_t(j) * lanes; }
};

// The rows of a row source.
struct SourceRows
{
    IM_SCRowSource &source;
    const float *row(int j) { return source.row(j); }
};

// Outputs as pixels, output i of run r at dst[r * runOffset + i * step];
// ROUNDED first rounds a sum to single precision (the last of a series of
// passes stored in single precision).
template <typename T, typename Clamp, bool ROUNDED>
struct PutPixels
{
    T *dst;
    int runOffset;
    int step;
    int runs;
    void operator()(int i, const double *s)
    {
        T *o = dst + i * step;
        for (int r = 0; r < runs; ++r)
            o[r * runOffset] = Clamp::fromRunningSum(ROUNDED ? double(float(s[r])) : s[r]);
    }
    // Moves the sums to output i and takes it in one sweep where it can
    // (see PutSink); false when it has not.
    bool move(int, double *, const float *, const float *, const float *, const float *, size_t,
              double, double, bool)
    {
        return false;
    }
    bool move4(int, double *, const float *const *, const float *const *, size_t, double, double, bool)
    {
        return false;
    }
};

// Outputs as a row of pixels handed to a sink.
template <typename T, typename Clamp, bool ROUNDED>
struct PutSink
{
    IM_SCRowSink &sink;
    int runs;
    void operator()(int i, const double *s)
    {
        putSums<T, Clamp, ROUNDED>(static_cast<T *>(sink.buffer(i)), s, size_t(runs), haveAvx2());
        sink.done(i);
    }
    // Float pixels: the sums moved as BoxSeries::moveSums1 moves them and
    // written as pixels in the same sweep.
    bool move(int i, double *s, const float *a, const float *b, const float *c, const float *d,
              size_t nl, double e, double e2, bool avx)
    {
        if constexpr (std::is_same<T, float>::value && std::is_same<Clamp, clampFloat32>::value)
        {
            if (!avx)
                return false;
            float *o = static_cast<float *>(sink.buffer(i));
            size_t l = moveSumsFlushAvx<ROUNDED>(s, a, b, c, d, nl, e, e2, o);
            for (; l < nl; ++l)
            {
                s[l] += e * (double(a[l]) - b[l]) + e2 * (double(c[l]) - d[l]);
                o[l] = Clamp::fromRunningSum(ROUNDED ? double(float(s[l])) : s[l]);
            }
            sink.done(i);
            return true;
        }
        return false;
    }
    // The same for outputs i to i + 3 (rows as for BoxSeries::moveSums4),
    // when the sink keeps a row per output.
    bool move4(int i, double *s, const float *const *low, const float *const *high, size_t nl, double e,
               double e2, bool avx)
    {
        if constexpr (std::is_same<T, float>::value && std::is_same<Clamp, clampFloat32>::value)
        {
            if (!avx || !sink.separateRows())
                return false;
            float *out[4];
            for (int m = 0; m < 4; ++m)
                out[m] = static_cast<float *>(sink.buffer(i + m));
            size_t l = moveSumsFlush4Avx<ROUNDED>(s, low, high, nl, e, e2, out);
            for (; l < nl; ++l)
            {
                double v = s[l];
                for (int m = 0; m < 4; ++m)
                {
                    v = v + (e * (double(high[m + 1][l]) - low[m][l]) +
                             e2 * (double(high[m][l]) - low[m + 1][l]));
                    out[m][l] = Clamp::fromRunningSum(ROUNDED ? double(float(v)) : v);
                }
                s[l] = v;
            }
            for (int m = 0; m < 4; ++m)
                sink.done(i + m);
            return true;
        }
        return false;
    }
};

} // namespace IM_SC

#endif
