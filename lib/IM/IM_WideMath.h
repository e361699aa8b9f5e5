#ifndef IM_WideMath_h
#define IM_WideMath_h

// Logarithms and powers of two of four doubles at a time, for the float
// look-up filters on processors with AVX2 and FMA: polynomials accurate to
// better than 1e-9 (relative), far within half a unit in the last place
// of a float, so that a float rounded from their result is within one unit
// in the last place of one rounded from the library's double functions.

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

#define IM_WIDE_MATH inline __attribute__((target("avx2,fma"), always_inline))

namespace IM_WideMath {

// Whether the processor runs these functions.
inline bool
available()
{
    static const bool ok = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return ok;
}

// The functions come in two forms: on one vector, and on N vectors at once
// (log2Each, exp2Each), taken step by step across the N: each step is the
// same operation on every lane as in the one-vector form, so the values are
// the same, but the N chains of dependent steps stand side by side in the
// instruction stream, which lets the processor overlap them where one long
// chain after another would fill its queues.

// Horner's steps on N vectors side by side: p[k] = p[k] x[k] + c for each
// c of terms in turn, for k = 0 to N - 1.
template <int N, size_t T>
IM_WIDE_MATH void
hornerEach(__m256d *p, const __m256d *x, const double (&terms)[T])
{
#pragma GCC unroll 8
    for (size_t i = 0; i < T; ++i)
    {
        const __m256d c = _mm256_set1_pd(terms[i]);
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k)
            p[k] = _mm256_fmadd_pd(p[k], x[k], c);
    }
}

// log2 x of positive, finite, normal doubles: x = 2^e m with m within
// [sqrt(1/2), sqrt(2)], ln m = 2 atanh t for t = (m - 1) / (m + 1), |t| <=
// 0.172, from its series to t^9 (the rest below 1e-9 of ln m). In place,
// for x[0] to x[N - 1].
template <int N>
IM_WIDE_MATH void
log2Each(__m256d *x)
{
    const __m256d one = _mm256_set1_pd(1.0);
    // The biased exponent (below 2^52) as a double, by the bits of 2^52.
    const __m256d two52 = _mm256_set1_pd(4503599627370496.0);
    __m256i biased[N];
    __m256d m[N], big[N], e[N], t[N], t2[N], p[N];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
    {
        const __m256i bits = _mm256_castpd_si256(x[k]);
        biased[k] = _mm256_srli_epi64(bits, 52);
        m[k] = _mm256_castsi256_pd(
            _mm256_or_si256(_mm256_and_si256(bits, _mm256_set1_epi64x(0x000fffffffffffffLL)),
                            _mm256_set1_epi64x(0x3ff0000000000000LL)));
    }
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        big[k] = _mm256_cmp_pd(m[k], _mm256_set1_pd(1.4142135623730951), _CMP_GT_OQ);
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
    {
        m[k] = _mm256_blendv_pd(m[k], _mm256_mul_pd(m[k], _mm256_set1_pd(0.5)), big[k]);
        // The all-ones lanes of big are -1 as integers.
        biased[k] = _mm256_sub_epi64(biased[k], _mm256_castpd_si256(big[k]));
    }
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        t[k] = _mm256_div_pd(_mm256_sub_pd(m[k], one), _mm256_add_pd(m[k], one));
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
    {
        const __m256i bits = _mm256_or_si256(biased[k], _mm256_castpd_si256(two52));
        e[k] = _mm256_sub_pd(_mm256_sub_pd(_mm256_castsi256_pd(bits), two52),
                             _mm256_set1_pd(1023.0));
    }
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
    {
        t2[k] = _mm256_mul_pd(t[k], t[k]);
        p[k] = _mm256_set1_pd(1.0 / 9.0);
    }
    const double terms[] = {1.0 / 7.0, 1.0 / 5.0, 1.0 / 3.0, 1.0};
    hornerEach<N>(p, t2, terms);
    // 2 / ln 2 t p: the logarithm of m to base 2.
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        x[k] = _mm256_fmadd_pd(_mm256_mul_pd(t[k], p[k]), _mm256_set1_pd(2.8853900817779268), e[k]);
}

IM_WIDE_MATH __m256d
log2(__m256d x)
{
    log2Each<1>(&x);
    return x;
}

// 2^y for y within [-1000, 1000]: 2^n e^(f ln 2) for the nearest whole n
// and |f| <= 1/2, the exponential from its series to the 8th power (the
// rest below 3e-10). In place, for y[0] to y[N - 1].
template <int N>
IM_WIDE_MATH void
exp2Each(__m256d *y)
{
    // y + 1.5 2^52 rounds y to the nearest whole number (ties to even) and
    // holds it in its low bits: n, and the integer for the scale.
    const __m256d magic = _mm256_set1_pd(6755399441055744.0);
    __m256d t[N], g[N], p[N];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
    {
        t[k] = _mm256_add_pd(y[k], magic);
        const __m256d n = _mm256_sub_pd(t[k], magic);
        g[k] = _mm256_mul_pd(_mm256_sub_pd(y[k], n), _mm256_set1_pd(0.69314718055994531));
        p[k] = _mm256_set1_pd(1.0 / 40320.0);
    }
    const double terms[] = {1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0,
                            1.0 / 6.0,    0.5,         1.0,         1.0};
    hornerEach<N>(p, g, terms);
    // The bits of t are those of 1.5 2^52 plus n, whose low twelve bits
    // are zero: shifted left by 52, (bits + 1023) leaves 2^n.
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
    {
        const __m256i bits = _mm256_add_epi64(_mm256_castpd_si256(t[k]), _mm256_set1_epi64x(1023));
        const __m256d scale = _mm256_castsi256_pd(_mm256_slli_epi64(bits, 52));
        y[k] = _mm256_mul_pd(p[k], scale);
    }
}

IM_WIDE_MATH __m256d
exp2(__m256d y)
{
    exp2Each<1>(&y);
    return y;
}

} // namespace IM_WideMath

#endif
