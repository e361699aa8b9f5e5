#ifndef LO_ColorMath_h
#define LO_ColorMath_h

#include "UT_Color.h"

#include <cmath>
#include <emmintrin.h>

// HSV (hue in degrees) to RGB through the colour class, for the odd pixels
// the four-pixel passes leave.
inline void
LOhsvToRgb(float hue, float saturation, float value, float *rgb)
{
    UT_Color c(UT_Color::HSV, hue, saturation, value);
    c.setType(UT_Color::RGB);
    rgb[0] = c[0];
    rgb[1] = c[1];
    rgb[2] = c[2];
}

// Four pixels at once, for the row passes of the colour fields: HSV (hue in
// degrees, any range; saturation up to 1) to RGB by the branch-free form
// of the same sectors, c = v - v s clamp(min(k, 4 - k), 0, 1) with
// k = (n + h / 60) mod 6 and n = 5, 3, 1 for red, green and blue. The
// results agree with the scalar conversion to within float rounding.
inline __m128
LOfloor4(__m128 x)
{
    __m128 t = _mm_cvtepi32_ps(_mm_cvttps_epi32(x));
    return _mm_sub_ps(t, _mm_and_ps(_mm_cmpgt_ps(t, x), _mm_set1_ps(1.0f)));
}

inline void
LOhsvToRgb4(__m128 hue, __m128 saturation, __m128 value, __m128 &r, __m128 &g, __m128 &b)
{
    const __m128 six = _mm_set1_ps(6.0f), one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
    __m128 h = _mm_mul_ps(hue, _mm_set1_ps(1.0f / 60.0f));
    h = _mm_sub_ps(h, _mm_mul_ps(six, LOfloor4(_mm_mul_ps(h, _mm_set1_ps(1.0f / 6.0f)))));
    __m128 vs = _mm_mul_ps(value, _mm_min_ps(saturation, one));
    auto channel = [&](float n) {
        __m128 k = _mm_add_ps(h, _mm_set1_ps(n));
        k = _mm_sub_ps(k, _mm_and_ps(_mm_cmpge_ps(k, six), six));
        __m128 x = _mm_min_ps(k, _mm_sub_ps(_mm_set1_ps(4.0f), k));
        x = _mm_max_ps(zero, _mm_min_ps(x, one));
        return _mm_sub_ps(value, _mm_mul_ps(vs, x));
    };
    r = channel(5.0f);
    g = channel(3.0f);
    b = channel(1.0f);
}

// Lanes i0, i1 of a and i2, i3 of b.
#define LO_SHUFFLE(a, b, i0, i1, i2, i3) _mm_shuffle_ps(a, b, _MM_SHUFFLE(i3, i2, i1, i0))

// atan2 (y, x) of four points in radians, within 0.00001 of the exact
// angle (0 at the origin).
inline __m128
LOatan24(__m128 y, __m128 x)
{
    const __m128 signMask = _mm_set1_ps(-0.0f);
    __m128 ax = _mm_andnot_ps(signMask, x), ay = _mm_andnot_ps(signMask, y);
    __m128 big = _mm_max_ps(ax, ay), small = _mm_min_ps(ax, ay);
    __m128 nonzero = _mm_cmpgt_ps(big, _mm_setzero_ps());
    __m128 a = _mm_and_ps(nonzero, _mm_div_ps(small, _mm_or_ps(big, _mm_andnot_ps(nonzero,
                                                                        _mm_set1_ps(1.0f)))));
    __m128 s = _mm_mul_ps(a, a);
    __m128 p = _mm_set1_ps(-0.01172120f);
    p = _mm_add_ps(_mm_mul_ps(p, s), _mm_set1_ps(0.05265332f));
    p = _mm_add_ps(_mm_mul_ps(p, s), _mm_set1_ps(-0.11643287f));
    p = _mm_add_ps(_mm_mul_ps(p, s), _mm_set1_ps(0.19354346f));
    p = _mm_add_ps(_mm_mul_ps(p, s), _mm_set1_ps(-0.33262347f));
    p = _mm_add_ps(_mm_mul_ps(p, s), _mm_set1_ps(0.99997726f));
    __m128 r = _mm_mul_ps(p, a);
    // Steeper than 45 degrees, left of the axis, below it.
    __m128 steep = _mm_cmpgt_ps(ay, ax);
    r = _mm_or_ps(_mm_and_ps(steep, _mm_sub_ps(_mm_set1_ps(1.57079633f), r)),
                  _mm_andnot_ps(steep, r));
    __m128 left = _mm_cmplt_ps(x, _mm_setzero_ps());
    r = _mm_or_ps(_mm_and_ps(left, _mm_sub_ps(_mm_set1_ps(3.14159265f), r)),
                  _mm_andnot_ps(left, r));
    return _mm_or_ps(r, _mm_and_ps(signMask, y));
}

// Four pixels' components into a buffer of RGB triples, and back.
inline void
LOstoreTriples4(float *rgb, __m128 r, __m128 g, __m128 b)
{
    __m128 rgLow = _mm_unpacklo_ps(r, g);   // r0 g0 r1 g1
    __m128 rgHigh = _mm_unpackhi_ps(r, g);  // r2 g2 r3 g3
    __m128 b0r1 = LO_SHUFFLE(b, rgLow, 0, 0, 2, 2);
    _mm_storeu_ps(rgb, LO_SHUFFLE(rgLow, b0r1, 0, 1, 0, 2));
    __m128 g1b1 = LO_SHUFFLE(rgLow, b, 3, 3, 1, 1);
    _mm_storeu_ps(rgb + 4, LO_SHUFFLE(g1b1, rgHigh, 0, 2, 0, 1));
    __m128 b2r3 = LO_SHUFFLE(b, rgHigh, 2, 2, 2, 2);
    __m128 g3b3 = LO_SHUFFLE(rgHigh, b, 3, 3, 3, 3);
    _mm_storeu_ps(rgb + 8, LO_SHUFFLE(b2r3, g3b3, 0, 2, 0, 2));
}

inline void
LOloadTriples4(const float *rgb, __m128 &r, __m128 &g, __m128 &b)
{
    __m128 a = _mm_loadu_ps(rgb);       // r0 g0 b0 r1
    __m128 m = _mm_loadu_ps(rgb + 4);   // g1 b1 r2 g2
    __m128 c = _mm_loadu_ps(rgb + 8);   // b2 r3 g3 b3
    r = LO_SHUFFLE(LO_SHUFFLE(a, m, 0, 3, 2, 2), LO_SHUFFLE(m, c, 2, 2, 1, 1), 0, 1, 0, 2);
    g = LO_SHUFFLE(LO_SHUFFLE(a, m, 1, 1, 0, 0), LO_SHUFFLE(m, c, 3, 3, 2, 2), 0, 2, 0, 2);
    b = LO_SHUFFLE(LO_SHUFFLE(a, m, 2, 2, 1, 1), LO_SHUFFLE(c, c, 0, 0, 3, 3), 0, 2, 0, 2);
}

#undef LO_SHUFFLE

#endif
