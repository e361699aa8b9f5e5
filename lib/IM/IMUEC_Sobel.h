#ifndef IMUEC_Sobel_h
#define IMUEC_Sobel_h

#include "IMUEC_Trunc.h"
#include "IM_ConvolveBlastLine.h"

#include <cmath>
#include <cstddef>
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
