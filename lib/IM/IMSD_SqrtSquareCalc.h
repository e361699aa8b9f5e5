#ifndef IMSD_SqrtSquareCalc_h
#define IMSD_SqrtSquareCalc_h

#include "IM_ConvolveBlastLine.h"

#include <cmath>
#include <cstddef>
#include <new>

// The local standard deviation of float samples about a given mean over
// an N x N window: each output sample holds the mean when called; the
// squared differences (x - mean)^2, each formed and squared in single
// precision, are summed from scratch in the window order of IMSD_Mean into
// a scratch entry, and once the whole run is summed every output becomes
// sqrt(sum), rounded to single precision, times 1 / N. The scratch line
// lives from beginLines to endLines.
class IMSD_SqrtSquareCalc : public IM_ConvolveBlastLine
{
public:
    explicit IMSD_SqrtSquareCalc(int size) : mySize(size), myScale(1.0f / float(size)) {}
    ~IMSD_SqrtSquareCalc() override { delete[] mySquareSums; }

    // False, and the band fails, when the scratch line cannot be had.
    bool beginLines(int width, int nch) override
    {
        delete[] mySquareSums;
        myCapacity = size_t(width > 0 ? width : 0) * size_t(nch > 0 ? nch : 0);
        mySquareSums = new (std::nothrow) float[myCapacity ? myCapacity : 1];
        return mySquareSums != nullptr;
    }
    void endLines() override
    {
        delete[] mySquareSums;
        mySquareSums = nullptr;
        myCapacity = 0;
    }

    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        run(static_cast<float *>(dst), lines, count, nch, nch);
    }
    void blastChannel(void *dst, const void **lines, int count, int nch, int) override
    {
        run(static_cast<float *>(dst), lines, count, nch, 1);
    }
    void blastPixel(void *dst, const void **lines, int nch) override
    {
        run(static_cast<float *>(dst), lines, 1, nch, nch);
    }

private:
    // Scratch entry i * nch + c for sample c of pixel i; a run longer than
    // the line given to beginLines is done in parts that fit.
    void run(float *out, const void **lines, int count, int nch, int perPixel)
    {
        const ptrdiff_t s = nch;
        const ptrdiff_t fit = s > 0 ? ptrdiff_t(myCapacity) / s : 0;
        while (count > 0 && fit > 0)
        {
            const int n = count < fit ? count : int(fit);
            chunk(out, lines, n, s, perPixel);
            out += ptrdiff_t(n) * s;
            count -= n;
        }
    }

    void chunk(float *out, const void **lines, int count, ptrdiff_t s, int perPixel)
    {
        const float *const *l = reinterpret_cast<const float *const *>(lines);
        const ptrdiff_t end = ptrdiff_t(count) * s;
        for (ptrdiff_t i = 0; i < end; i += s)
            for (int c = 0; c < perPixel; ++c)
            {
                const ptrdiff_t b = i + c;
                const float mean = out[b];
                float d = l[0][b] - mean;
                float sum = d * d;
                for (int j = 1; j < mySize; ++j)
                {
                    d = l[0][b + j * s] - mean;
                    sum += d * d;
                }
                for (int k = 1; k < mySize; ++k)
                    for (int j = 0; j < mySize; ++j)
                    {
                        d = l[k][b + j * s] - mean;
                        sum += d * d;
                    }
                mySquareSums[b] = sum;
            }
        for (ptrdiff_t i = 0; i < end; i += s)
            for (int c = 0; c < perPixel; ++c)
                out[i + c] = float(std::sqrt(mySquareSums[i + c])) * myScale;
        for (int k = 0; k < mySize; ++k)
            lines[k] = static_cast<const float *>(lines[k]) + end;
    }

    float *mySquareSums = nullptr;
    size_t myCapacity = 0;
    int mySize;
    float myScale;
};

#endif
