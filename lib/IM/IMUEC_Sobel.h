#ifndef IMUEC_Sobel_h
#define IMUEC_Sobel_h

#include "IMUEC_Trunc.h"
#include "IM_ConvolveBlastLine.h"

#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// A Sobel operator of odd size S (r = S / 2) over the whole window. With
// P(k, l) the sample at window line k, column l:
//   Gx = sum P(k, l) * h(l) * (2 on line r, else 1), h = +1 left of the
//        centre column, 0 on it, -1 right of it;
//   Gy = sum P(k, l) * v(k) * (2 on column r, else 1), v = -1 above the
//        centre line, 0 on it, +1 below it.
// The sums are kept in Acc (64-bit integers for integer samples, so they
// never overflow; floats for float samples). The magnitude
// sqrt(Gx^2 + Gy^2) is rounded to single precision, multiplied by the
// scale 1 / (r (2r + 2)) (the weight of one side of Gx, so a straight step
// of height M gives M) and converted by C. A size of 1 has no weights and
// gives 0.
template <typename T, typename Acc, typename C> class IMUEC_Sobel : public IM_ConvolveBlastLine
{
public:
    IMUEC_Sobel(int size, int channels)
        : mySize(size), myGradX(size_t(channels > 0 ? channels : 0)),
          myGradY(size_t(channels > 0 ? channels : 0))
    {
        int r = size / 2;
        int weight = r * (2 * r + 2);
        myScale = weight > 0 ? float(1.0 / double(weight)) : 0.0f;
    }
    ~IMUEC_Sobel() override = default;

    float getScale() const { return myScale; }

    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        switch (nch)
        {
        case 1: runN<1>(dst, lines, count); break;
        case 2: runN<2>(dst, lines, count); break;
        case 3: runN<3>(dst, lines, count); break;
        case 4: runN<4>(dst, lines, count); break;
        default: runGeneral(dst, lines, count, nch); break;
        }
        advance(lines, size_t(count) * size_t(nch));
    }

    void blastChannel(void *dst, const void **lines, int count, int nch, int) override
    {
        T *out = static_cast<T *>(dst);
        const T *const *in = reinterpret_cast<const T *const *>(lines);
        const size_t step = size_t(nch), n = size_t(count) * step;
        for (size_t i = 0; i < n; i += step)
        {
            Acc gx = 0, gy = 0;
            sums(in, i, step, gx, gy);
            out[i] = convert(gx, gy);
        }
        advance(lines, n);
    }

    void blastPixel(void *dst, const void **lines, int nch) override
    {
        pixelGeneral(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), 0,
                     size_t(nch));
        advance(lines, size_t(nch));
    }

private:
    // The two sums of one channel whose window column 0 is at offset off
    // of every line, samples step apart. Each line is split into its left
    // half, centre and right half: Gx takes (left - right), doubled on the
    // centre line; Gy takes (left + right + 2 centre) signed by the line.
    void sums(const T *const *in, size_t off, size_t step, Acc &gx, Acc &gy) const
    {
        const int r = mySize / 2;
        for (int k = 0; k < mySize; ++k)
        {
            const T *p = in[k] + off;
            Acc left = 0, right = 0;
            for (int l = 0; l < r; ++l)
            {
                left += Acc(p[size_t(l) * step]);
                right += Acc(p[size_t(mySize - 1 - l) * step]);
            }
            Acc centre = Acc(p[size_t(r) * step]);
            if (k == r)
                gx += 2 * (left - right);
            else
            {
                gx += left - right;
                Acc col = left + right + 2 * centre;
                if (k < r)
                    gy -= col;
                else
                    gy += col;
            }
        }
    }

    T convert(Acc gx, Acc gy) const
    {
        double x = double(gx), y = double(gy);
        float m = float(std::sqrt(x * x + y * y));
        return C::apply(double(m) * double(myScale));
    }

    // 1 to 4 channels: the sums live in locals, all channels of a pixel
    // side by side so that the loops over them vectorise; size 3 unrolled.
    // Each channel's sums are formed in the same order as in sums().
    template <int N> void runN(void *dst, const void **lines, int count)
    {
        if (mySize == 3)
            runNS<N, 3>(dst, lines, count);
        else
            runNS<N, 0>(dst, lines, count);
    }

    template <int N, int FIXED> void runNS(void *dst, const void **lines, int count)
    {
        T *out = static_cast<T *>(dst);
        const T *const *in = reinterpret_cast<const T *const *>(lines);
#ifdef __SSE2__
        if constexpr (FIXED == 3 && N == 4 && std::is_same<T, float>::value &&
                      std::is_same<Acc, float>::value)
        {
            run3x3Float4(out, in, count);
            return;
        }
#endif
        const int size = FIXED ? FIXED : mySize, r = size / 2;
        for (size_t i = 0, n = size_t(count) * N; i < n; i += N)
        {
            Acc gx[N] = {}, gy[N] = {};
            for (int k = 0; k < size; ++k)
            {
                const T *p = in[k] + i;
                Acc left[N] = {}, right[N] = {};
                for (int l = 0; l < r; ++l)
                    for (int c = 0; c < N; ++c)
                    {
                        left[c] += Acc(p[size_t(l) * N + size_t(c)]);
                        right[c] += Acc(p[size_t(size - 1 - l) * N + size_t(c)]);
                    }
                if (k == r)
                {
                    for (int c = 0; c < N; ++c)
                        gx[c] += 2 * (left[c] - right[c]);
                    continue;
                }
                for (int c = 0; c < N; ++c)
                {
                    gx[c] += left[c] - right[c];
                    Acc col = left[c] + right[c] + 2 * Acc(p[size_t(r) * N + size_t(c)]);
                    if (k < r)
                        gy[c] -= col;
                    else
                        gy[c] += col;
                }
            }
            convertN<N>(out + i, gx, gy);
        }
    }

#ifdef __SSE2__
    // The float Sobel of size 3 on four channels: the sums and the
    // conversion of runNS and convertN, every step in the same order, four
    // channels (two for the double steps) a register.
    void run3x3Float4(float *out, const float *const *in, int count) const
    {
        const __m128 zero = _mm_setzero_ps(), two = _mm_set1_ps(2.0f);
        const __m128d scale = _mm_set1_pd(double(myScale));
        for (size_t i = 0, n = size_t(count) * 4; i < n; i += 4)
        {
            const float *p0 = in[0] + i, *p1 = in[1] + i, *p2 = in[2] + i;
            const __m128 l0 = _mm_add_ps(zero, _mm_loadu_ps(p0));
            const __m128 r0 = _mm_add_ps(zero, _mm_loadu_ps(p0 + 8));
            const __m128 l1 = _mm_add_ps(zero, _mm_loadu_ps(p1));
            const __m128 r1 = _mm_add_ps(zero, _mm_loadu_ps(p1 + 8));
            const __m128 l2 = _mm_add_ps(zero, _mm_loadu_ps(p2));
            const __m128 r2 = _mm_add_ps(zero, _mm_loadu_ps(p2 + 8));
            __m128 gx = _mm_add_ps(zero, _mm_sub_ps(l0, r0));
            __m128 gy = _mm_sub_ps(zero, _mm_add_ps(_mm_add_ps(l0, r0),
                                                    _mm_mul_ps(two, _mm_loadu_ps(p0 + 4))));
            gx = _mm_add_ps(gx, _mm_mul_ps(two, _mm_sub_ps(l1, r1)));
            gx = _mm_add_ps(gx, _mm_sub_ps(l2, r2));
            gy = _mm_add_ps(gy, _mm_add_ps(_mm_add_ps(l2, r2), _mm_mul_ps(two, _mm_loadu_ps(p2 + 4))));
            const __m128d xl = _mm_cvtps_pd(gx), xh = _mm_cvtps_pd(_mm_movehl_ps(gx, gx));
            const __m128d yl = _mm_cvtps_pd(gy), yh = _mm_cvtps_pd(_mm_movehl_ps(gy, gy));
            const __m128d ml = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(xl, xl), _mm_mul_pd(yl, yl)));
            const __m128d mh = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(xh, xh), _mm_mul_pd(yh, yh)));
            // The magnitude rounded to single precision, then scaled.
            const __m128d sl = _mm_mul_pd(_mm_cvtps_pd(_mm_cvtpd_ps(ml)), scale);
            const __m128d sh = _mm_mul_pd(_mm_cvtps_pd(_mm_cvtpd_ps(mh)), scale);
            _mm_storeu_ps(out + i, _mm_movelh_ps(_mm_cvtpd_ps(sl), _mm_cvtpd_ps(sh)));
        }
    }
#endif

    // convert() for N channels at once: the square roots two at a time
    // (the sums of squares are never negative, so the library's error
    // handling has nothing to do).
    template <int N> void convertN(T *out, const Acc *gx, const Acc *gy) const
    {
#ifdef __SSE2__
        double sq[N + 1];
        for (int c = 0; c < N; ++c)
        {
            double x = double(gx[c]), y = double(gy[c]);
            sq[c] = x * x + y * y;
        }
        sq[N] = 0.0;
        for (int c = 0; c < N; c += 2)
        {
            double root[2];
            _mm_storeu_pd(root, _mm_sqrt_pd(_mm_loadu_pd(sq + c)));
            out[c] = C::apply(double(float(root[0])) * double(myScale));
            if (c + 1 < N)
                out[c + 1] = C::apply(double(float(root[1])) * double(myScale));
        }
#else
        for (int c = 0; c < N; ++c)
            out[c] = convert(gx[c], gy[c]);
#endif
    }

    void runGeneral(void *dst, const void **lines, int count, int nch)
    {
        T *out = static_cast<T *>(dst);
        const T *const *in = reinterpret_cast<const T *const *>(lines);
        const size_t step = size_t(nch);
        for (size_t i = 0, n = size_t(count) * step; i < n; i += step)
            pixelGeneral(out + i, in, i, step);
    }

    // All channels of one pixel through the worker's arrays.
    void pixelGeneral(T *out, const T *const *in, size_t off, size_t nch)
    {
        // More channels than the worker was made for: grow once.
        if (nch > myGradX.size())
        {
            myGradX.resize(nch);
            myGradY.resize(nch);
        }
        for (size_t c = 0; c < nch; ++c)
        {
            myGradX[c] = 0;
            myGradY[c] = 0;
            sums(in, off + c, nch, myGradX[c], myGradY[c]);
        }
        for (size_t c = 0; c < nch; ++c)
            out[c] = convert(myGradX[c], myGradY[c]);
    }

    void advance(const void **lines, size_t n) const
    {
        for (int k = 0; k < mySize; ++k)
            lines[k] = static_cast<const T *>(lines[k]) + n;
    }

    int mySize;
    std::vector<Acc> myGradX;
    std::vector<Acc> myGradY;
    float myScale = 0.0f;
};

#endif
