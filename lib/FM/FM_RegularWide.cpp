#include "FM_RegularPrivate.h"

#include "FM_Solver.h"
#include "FM_State.h"

#include <immintrin.h>

#include <cmath>

#define FM_WIDE __attribute__((target("avx2")))
#define FM_WIDE_INLINE inline __attribute__((target("avx2"), always_inline))

bool
fmRegularWide()
{
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

namespace
{
FM_WIDE_INLINE __m256
load(const float *p)
{
    return _mm256_loadu_ps(p);
}

// v, but 1e-6 with its sign where it is nearer to zero.
FM_WIDE_INLINE __m256
awayFromZero(__m256 v)
{
    const __m256 zero = _mm256_setzero_ps(), tiny = _mm256_set1_ps(1e-6f),
                 minusTiny = _mm256_set1_ps(-1e-6f);
    const __m256 up = _mm256_and_ps(_mm256_cmp_ps(v, zero, _CMP_GE_OQ),
                                    _mm256_cmp_ps(v, tiny, _CMP_LT_OQ));
    const __m256 down = _mm256_and_ps(_mm256_cmp_ps(v, zero, _CMP_LT_OQ),
                                      _mm256_cmp_ps(v, minusTiny, _CMP_GT_OQ));
    return _mm256_blendv_ps(_mm256_blendv_ps(v, tiny, up), minusTiny, down);
}

FM_WIDE_INLINE __m256d
low(__m256 v)
{
    return _mm256_cvtps_pd(_mm256_castps256_ps128(v));
}

FM_WIDE_INLINE __m256d
high(__m256 v)
{
    return _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1));
}

FM_WIDE_INLINE __m256
floats(__m256d l, __m256d h)
{
    return _mm256_set_m128(_mm256_cvtpd_ps(h), _mm256_cvtpd_ps(l));
}

// Where the node is active (flag bit 7).
FM_WIDE_INLINE __m256
activeAt(const uint8_t *flga)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(flga));
    return _mm256_castsi256_ps(
        _mm256_cmpgt_epi32(_mm256_setzero_si256(), _mm256_cvtepi8_epi32(bytes)));
}

// nst := min(nst, p) as lowerState forms it.
FM_WIDE_INLINE void
lower(float *nst, __m256 p)
{
    const __m256 n = load(nst);
    _mm256_storeu_ps(nst, _mm256_blendv_ps(n, p, _mm256_cmp_ps(p, n, _CMP_LT_OQ)));
}

// e^x for x in [-700, 700], within a few units of the last place of a
// double: x = n ln 2 + r with |r| <= ln 2 / 2, e^r from its Taylor series to
// the 13th power (the remainder is below 1e-17 there), times 2^n from the
// exponent bits. Other lanes (and NaN) are not formed here: inRange tells
// which are.
FM_WIDE_INLINE __m256d
expInRange(__m256d x, __m256d &inRange)
{
    const __m256d limit = _mm256_set1_pd(700.0);
    const __m256d minusLimit = _mm256_sub_pd(_mm256_setzero_pd(), limit);
    inRange = _mm256_and_pd(_mm256_cmp_pd(x, limit, _CMP_LE_OQ),
                            _mm256_cmp_pd(x, minusLimit, _CMP_GE_OQ));
    const __m256d xs = _mm256_blendv_pd(_mm256_setzero_pd(), x, inRange);
    const __m256d n = _mm256_round_pd(_mm256_mul_pd(xs, _mm256_set1_pd(1.4426950408889634)),
                                      _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    // ln 2 in two parts, the first with few enough bits that n times it is
    // exact.
    __m256d r = _mm256_sub_pd(xs, _mm256_mul_pd(n, _mm256_set1_pd(6.93147180369123816490e-01)));
    r = _mm256_sub_pd(r, _mm256_mul_pd(n, _mm256_set1_pd(1.90821492927058770002e-10)));
    static const double theTerms[14] = {1.0,
                                        1.0,
                                        1.0 / 2,
                                        1.0 / 6,
                                        1.0 / 24,
                                        1.0 / 120,
                                        1.0 / 720,
                                        1.0 / 5040,
                                        1.0 / 40320,
                                        1.0 / 362880,
                                        1.0 / 3628800,
                                        1.0 / 39916800,
                                        1.0 / 479001600,
                                        1.0 / 6227020800.0};
    __m256d p = _mm256_set1_pd(theTerms[13]);
    for (int t = 12; t >= 0; --t)
        p = _mm256_add_pd(_mm256_mul_pd(p, r), _mm256_set1_pd(theTerms[t]));
    const __m256i biased =
        _mm256_add_epi64(_mm256_cvtepi32_epi64(_mm256_cvtpd_epi32(n)), _mm256_set1_epi64x(1023));
    const __m256i e = _mm256_slli_epi64(biased, 52);
    return _mm256_mul_pd(p, _mm256_castsi256_pd(e));
}

// v where active, the old value elsewhere.
FM_WIDE_INLINE void
storeWhere(float *p, __m256 v, __m256 active)
{
    _mm256_storeu_ps(p, _mm256_blendv_ps(load(p), v, active));
}

// The accumulators of one node of the eight pairs: at active nodes a, the
// other node's vectors times a and the diagonal terms, everywhere the cross
// term.
FM_WIDE_INLINE void
accumulate(float **it, int d1, int k, __m256 active, __m256 a, __m256 otherH, __m256 otherV,
           __m256 V, __m256 W, __m256 X)
{
    float *D = it[d1] + k, *RU = it[d1 + 1] + k, *RV = it[d1 + 2] + k, *XX = it[d1 + 3] + k,
          *XY = it[d1 + 4] + k, *YY = it[d1 + 5] + k;
    storeWhere(D, _mm256_add_ps(load(D), a), active);
    storeWhere(RU, _mm256_sub_ps(load(RU), _mm256_mul_ps(a, otherH)), active);
    storeWhere(RV, _mm256_sub_ps(load(RV), _mm256_mul_ps(a, otherV)), active);
    storeWhere(XX, _mm256_sub_ps(load(XX), V), active);
    storeWhere(YY, _mm256_sub_ps(load(YY), X), active);
    _mm256_storeu_ps(XY, _mm256_sub_ps(load(XY), W));
}

// The constants of the pair terms of one direction.
struct PairConstants
{
    __m256 f, bcf0, bcf1;
    __m256d scale;
};

// The terms of eight pairs from their nodes' vectors (h1, v1) and (h2, v2)
// and the edge measure at the second node: a, V, W, X and the state bound
// p, each as the one-pair code forms it.
FM_WIDE_INLINE void
terms8(const PairConstants &c, __m256 h1, __m256 h2, __m256 v1, __m256 v2, __m256 edg2,
       __m256 &a, __m256 &V, __m256 &W, __m256 &X, __m256 &p)
{
    const __m256 dU = awayFromZero(_mm256_mul_ps(c.f, _mm256_sub_ps(h2, h1)));
    const __m256 dV = awayFromZero(_mm256_mul_ps(c.f, _mm256_sub_ps(v2, v1)));
    const __m256 J = _mm256_mul_ps(dU, dU), K = _mm256_mul_ps(dV, dV);
    const __m256 Q = _mm256_add_ps(J, K);
    // std::min(bcf1 * edg, bcf0).
    const __m256 S = _mm256_min_ps(c.bcf0, _mm256_mul_ps(c.bcf1, edg2));
    const __m256 QS = _mm256_mul_ps(Q, S);
    alignas(32) double qs[8], e[8];
    _mm256_store_pd(qs, low(QS));
    _mm256_store_pd(qs + 4, high(QS));
    for (int h = 0; h < 2; ++h)
    {
        __m256d inRange;
        _mm256_store_pd(e + 4 * h, expInRange(_mm256_load_pd(qs + 4 * h), inRange));
        // The rare lanes out of its range by the library.
        if (_mm256_movemask_pd(inRange) != 15)
            for (int l = 4 * h; l < 4 * h + 4; ++l)
                if (!(qs[l] >= -700.0 && qs[l] <= 700.0))
                    e[l] = std::exp(qs[l]);
    }
    __m256d out[2][4]; // a, V, W, X
    for (int h = 0; h < 2; ++h)
    {
        const __m256d E = _mm256_load_pd(e + 4 * h);
        const __m256d Qd = h == 0 ? low(Q) : high(Q), Jd = h == 0 ? low(J) : high(J),
                      Kd = h == 0 ? low(K) : high(K);
        const __m256d uv = h == 0 ? low(_mm256_mul_ps(dU, dV)) : high(_mm256_mul_ps(dU, dV));
        const __m256d M = _mm256_mul_pd(E, E);
        const __m256d prod = _mm256_mul_pd(E, c.scale);
        const __m256d s1 = _mm256_div_pd(prod, Qd), s2 = _mm256_mul_pd(s1, M);
        out[h][0] = prod;
        out[h][1] = _mm256_add_pd(_mm256_mul_pd(Jd, s2), _mm256_mul_pd(Kd, s1));
        out[h][2] = _mm256_sub_pd(_mm256_mul_pd(uv, s2), _mm256_mul_pd(uv, s1));
        out[h][3] = _mm256_add_pd(_mm256_mul_pd(Kd, s2), _mm256_mul_pd(Jd, s1));
    }
    a = floats(out[0][0], out[1][0]);
    V = floats(out[0][1], out[1][1]);
    W = floats(out[0][2], out[1][2]);
    X = floats(out[0][3], out[1][3]);
    // The square root of -2 QS in float is that of the double rounded to
    // float (a double has more than twice a float's digits); where -2 QS
    // overflows a float, both are far above any state.
    p = _mm256_sqrt_ps(_mm256_mul_ps(_mm256_set1_ps(-2.0f), QS));
}

FM_WIDE_INLINE PairConstants
constantsOf(float f, float scale, float bcf0, float bcf1)
{
    return {_mm256_set1_ps(f), _mm256_set1_ps(bcf0), _mm256_set1_ps(bcf1),
            _mm256_set1_pd(double(scale))};
}
} // namespace

FM_WIDE void
fmRegularWidePairs(FM_ArsData &en, const uint8_t *flga, int d, float f, float scale, float bcf0,
                   float bcf1, int k, int c, int groups)
{
    float **it = en.iter;
    float *nst = it[FM_NST];
    const float *edg = it[FM_EDG + d];
    float *cuu = en.shared[FM_CPUU + 3 * d], *cuv = en.shared[FM_CPUV + 3 * d],
          *cvv = en.shared[FM_CPVV + 3 * d];
    const PairConstants pc = constantsOf(f, scale, bcf0, bcf1);
    for (int g = 0; g < groups; ++g)
    {
        const int k1 = k + 8 * g, k2 = k1 + c;
        const __m256 h1 = load(en.avh + k1), h2 = load(en.avh + k2);
        const __m256 v1 = load(en.avv + k1), v2 = load(en.avv + k2);
        __m256 a, V, W, X, p;
        terms8(pc, h1, h2, v1, v2, load(edg + k2), a, V, W, X, p);
        lower(nst + k1, p);
        accumulate(it, FM_D1, k1, activeAt(flga + k1), a, h2, v2, V, W, X);
        lower(nst + k2, p);
        accumulate(it, FM_D2, k2, activeAt(flga + k2), a, h1, v1, V, W, X);
        _mm256_storeu_ps(cuu + k2, V);
        _mm256_storeu_ps(cuv + k2, W);
        _mm256_storeu_ps(cvv + k2, X);
    }
}

FM_WIDE void
fmRegularWideTerms(int groups, const float *h1, const float *h2, const float *v1, const float *v2,
                   const float *edg2, float f, float scale, float bcf0, float bcf1,
                   float *const out[5])
{
    const PairConstants pc = constantsOf(f, scale, bcf0, bcf1);
    for (int g = 0; g < groups; ++g)
    {
        const int i = 8 * g;
        __m256 t[5];
        terms8(pc, load(h1 + i), load(h2 + i), load(v1 + i), load(v2 + i), load(edg2 + i), t[0],
               t[1], t[2], t[3], t[4]);
        for (int q = 0; q < 5; ++q)
            _mm256_storeu_ps(out[q] + i, t[q]);
    }
}

FM_WIDE void
fmRegularWideClear(FM_ArsData &en, int k, int groups)
{
    float **it = en.iter;
    const __m256 zero = _mm256_setzero_ps(), eight = _mm256_set1_ps(8.0f);
    for (int a = FM_D1; a <= FM_YY2; ++a)
        for (int g = 0; g < groups; ++g)
            _mm256_storeu_ps(it[a] + k + 8 * g, zero);
    float *nst = it[FM_NST] + k;
    for (int g = 0; g < groups; ++g)
    {
        // 8 but where the state is below 0 (marked out).
        const __m256 n = load(nst + 8 * g);
        _mm256_storeu_ps(nst + 8 * g,
                         _mm256_blendv_ps(eight, n, _mm256_cmp_ps(n, zero, _CMP_LT_OQ)));
    }
}

FM_WIDE void
fmRegularWideNodes(FM_ArsData &en, int k, int groups)
{
    float **it = en.iter;
    float *const *a = en.shared;
    const __m256 rch1 = _mm256_set1_ps(en.rch1), rcv1 = _mm256_set1_ps(en.rcv1);
    const __m256 minusRch1 = _mm256_set1_ps(-en.rch1), minusRcv1 = _mm256_set1_ps(-en.rcv1);
    const __m256 rch2 = _mm256_set1_ps(en.rch2), rcv2 = _mm256_set1_ps(en.rcv2);
    for (int g = 0; g < groups; ++g)
    {
        const int u = k + 8 * g;
        const auto at = [&](int array) { return it[array] + u; };
        const __m256 avh = load(en.avh + u), avv = load(en.avv + u);
        const __m256 D = _mm256_add_ps(load(at(FM_D1)), load(at(FM_D2)));
        __m256 rhsu = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(D, avh), load(at(FM_RU1))),
                                    load(at(FM_RU2)));
        __m256 rhsv = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(D, avv), load(at(FM_RV1))),
                                    load(at(FM_RV2)));
        __m256 dguu = _mm256_add_ps(load(at(FM_XX1)), load(at(FM_XX2)));
        __m256 dgvv = _mm256_add_ps(load(at(FM_YY1)), load(at(FM_YY2)));
        _mm256_storeu_ps(a[FM_DGUV] + u, _mm256_add_ps(load(at(FM_XY1)), load(at(FM_XY2))));
        const __m256 ch = _mm256_mul_ps(rch1, load(at(FM_IVH)));
        const __m256 cv = _mm256_mul_ps(rcv1, load(at(FM_IVV)));
        dguu = _mm256_add_ps(dguu, rch2);
        dgvv = _mm256_add_ps(dgvv, rcv2);
        rhsu = _mm256_add_ps(rhsu, _mm256_add_ps(_mm256_mul_ps(minusRch1, avh), ch));
        rhsv = _mm256_add_ps(rhsv, _mm256_add_ps(_mm256_mul_ps(minusRcv1, avv), cv));
        _mm256_storeu_ps(a[FM_RHSU] + u, rhsu);
        _mm256_storeu_ps(a[FM_RHSV] + u, rhsv);
        _mm256_storeu_ps(a[FM_DGUU] + u, dguu);
        _mm256_storeu_ps(a[FM_DGVV] + u, dgvv);
    }
}
