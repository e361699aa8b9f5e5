#ifndef IM_TransformBilinearPixel_h
#define IM_TransformBilinearPixel_h

// The pixel both bilinear transforms compute (the affine and the corner
// pin): the blend of the four source neighbours of a position with the
// weights wx of the left column and wy of the lower row, all in double
// precision: nested for one channel, by four coefficients for more. A
// neighbour outside the source's window is the record's backing pixel.
// Plain mode rounds integers to the nearest level; the weighted modes fold
// the weight into the blend (p = weight x blend) and store p, or add it to
// the result's value, rounded once to float. Positions wholly outside
// write the backing pixel (plain), 0 (store) or nothing (add). The
// neighbours are addressed from the source's first stored row (its top
// one): one row up is one row step back in memory.

#include "IM_TransformKernels.h"

#include <cstddef>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// What a band knows of its source.
template <typename T>
struct IM_BilinearSource
{
    int x0, y0, x1, y1; // the window's first and last columns and rows
    const T *top;       // pixel (x0, y1)
    ptrdiff_t rowStep;  // samples from one stored row to the next
    const T *backing;   // the record's backing pixel

    IM_BilinearSource(const IM_Img *source, int channels, const T *fill)
    {
        const IM_Region &s = source->getWindow();
        x0 = s.getX(), y0 = s.getY(), x1 = s.getLastX(), y1 = s.getTopY();
        top = static_cast<const T *>(source->getPixelAddr(x0, y1));
        rowStep = ptrdiff_t(s.getWidth() + source->getPadding()) * channels;
        backing = fill;
    }
};

// A position the source does not reach.
template <IM_TransformMode M, typename T>
inline void
IMbilinearMiss(IMtransformResult<M, T> *dst, int channels, const T *backing)
{
    typedef IMtransformResult<M, T> R;
    if (M == IM_TransformMode::PLAIN)
        for (int c = 0; c < channels; ++c)
            dst[c] = R(backing[c]);
    else if (M == IM_TransformMode::STORE)
        for (int c = 0; c < channels; ++c)
            dst[c] = R(0);
}

#if defined(__SSE2__)
// One four-channel float pixel of the blend below, in double precision.
inline void
IMbilinearBlend4(float *dst, const float *p00, const float *p10, const float *p01, const float *p11, double w00,
       double w10, double w01, double w11)
{
    const __m128d a = _mm_set1_pd(w00), b = _mm_set1_pd(w10), c = _mm_set1_pd(w01),
                  d = _mm_set1_pd(w11), zero = _mm_setzero_pd();
    const __m128 q00 = _mm_loadu_ps(p00), q10 = _mm_loadu_ps(p10), q01 = _mm_loadu_ps(p01),
                 q11 = _mm_loadu_ps(p11);
    __m128d lo = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(q00), a), zero);
    __m128d hi = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(q00, q00)), a), zero);
    lo = _mm_add_pd(lo, _mm_mul_pd(_mm_cvtps_pd(q10), b));
    hi = _mm_add_pd(hi, _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(q10, q10)), b));
    lo = _mm_add_pd(lo, _mm_mul_pd(_mm_cvtps_pd(q01), c));
    hi = _mm_add_pd(hi, _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(q01, q01)), c));
    lo = _mm_add_pd(lo, _mm_mul_pd(_mm_cvtps_pd(q11), d));
    hi = _mm_add_pd(hi, _mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(q11, q11)), d));
    _mm_storeu_ps(dst, _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)));
}
#endif

// The pixel at source position (qx, qy), the mapped centre less half a
// pixel, whose floor is (ix, iy).
template <IM_TransformMode M, typename T, int N>
inline void
IMbilinearPixel(IMtransformResult<M, T> *dst, double qx, double qy, int ix, int iy,
                const IM_BilinearSource<T> &s, int channels, double round, double weight)
{
    typedef IMtransformResult<M, T> R;
    const bool plain = M == IM_TransformMode::PLAIN;
    const T *p00, *p10, *p01, *p11;
    const int x0 = s.x0, y0 = s.y0, x1 = s.x1, y1 = s.y1;
    const ptrdiff_t rowStep = s.rowStep;
    const T *const top = s.top, *const b = s.backing;
    if (ix >= x0 && ix < x1 && iy >= y0 && iy < y1)
    {
        p00 = top + ptrdiff_t(ix - x0) * channels + ptrdiff_t(y1 - iy) * rowStep;
        p10 = p00 + channels;
        p01 = p00 - rowStep;
        p11 = p01 + channels;
    }
    else
    {
        if (ix + 1 < x0 || ix > x1 || iy + 1 < y0 || iy > y1)
        {
            IMbilinearMiss<M, T>(dst, channels, b);
            return;
        }
        const bool left = ix >= x0, right = ix + 1 <= x1;
        const bool low = iy >= y0, high = iy + 1 <= y1;
        const T *at = top + ptrdiff_t(ix - x0) * channels + ptrdiff_t(y1 - iy) * rowStep;
        p00 = left && low ? at : b;
        p10 = right && low ? at + channels : b;
        p01 = left && high ? at - rowStep : b;
        p11 = right && high ? at - rowStep + channels : b;
    }
    const double wx = 1.0 - (qx - ix), wy = 1.0 - (qy - iy);
    if (N == 1)
    {
        const double bottom = p10[0] + wx * (double(p00[0]) - p10[0]);
        const double upper = p11[0] + wx * (double(p01[0]) - p11[0]);
        const double v = upper + wy * (bottom - upper);
        if (plain)
            dst[0] = R(v + round);
        else if (M == IM_TransformMode::STORE)
            dst[0] = R(v * weight);
        else
            dst[0] = R(v * weight + double(dst[0]));
        return;
    }
    if (plain)
    {
        const double w00 = wx * wy, w10 = wy - wx * wy, w01 = wx - wx * wy;
        const double w11 = (1.0 - wx - wy) + wx * wy;
#if defined(__SSE2__)
        if (std::is_same<T, float>::value && N == 4)
        {
            // Two channels a register, the same operations in the same
            // order as below: the same values to the bit.
            IMbilinearBlend4(reinterpret_cast<float *>(dst),
                             reinterpret_cast<const float *>(p00),
                             reinterpret_cast<const float *>(p10),
                             reinterpret_cast<const float *>(p01),
                             reinterpret_cast<const float *>(p11), w00, w10, w01, w11);
            return;
        }
#endif
        for (int c = 0; c < channels; ++c)
            dst[c] = R(double(p00[c]) * w00 + round + double(p10[c]) * w10 +
                       double(p01[c]) * w01 + double(p11[c]) * w11);
        return;
    }
    // The weight folded into the four coefficients once per pixel.
    const double k00 = (wx * wy) * weight, wxw = wx * weight, wyw = wy * weight;
    const double k10 = wyw - k00, k01 = wxw - k00, k11 = ((weight - wyw) - wxw) + k00;
    for (int c = 0; c < channels; ++c)
    {
        const double p = ((double(p00[c]) * k00 + double(p10[c]) * k10) +
                          double(p01[c]) * k01) +
                         double(p11[c]) * k11;
        if (M == IM_TransformMode::STORE)
            dst[c] = R(p);
        else
            dst[c] = R(p + double(dst[c]));
    }
}

#endif
