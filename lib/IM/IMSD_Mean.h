#ifndef IMSD_Mean_h
#define IMSD_Mean_h

#include "IM_ConvolveBlastLine.h"

#include <cstddef>

// The local mean of float samples over an N x N window: for each output
// sample the window's values are summed from scratch in single precision,
// row by row from window row 0 and left to right within a row (the first
// value copied, not added to 0), and the sum is multiplied by 1 / (N N).
class IMSD_Mean : public IM_ConvolveBlastLine
{
public:
    explicit IMSD_Mean(int size) : mySize(size), myScale(1.0f / float(size * size)) {}
    ~IMSD_Mean() override = default;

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
    // count pixels nch samples apart, perPixel consecutive samples each
    // (one for a single channel). Every line pointer moves count pixels on.
    void run(float *out, const void **lines, int count, int nch, int perPixel) const
    {
        const float *const *l = reinterpret_cast<const float *const *>(lines);
        const ptrdiff_t s = nch;
        for (ptrdiff_t i = 0, end = ptrdiff_t(count) * s; i < end; i += s)
            for (int c = 0; c < perPixel; ++c)
            {
                const ptrdiff_t b = i + c;
                float sum = l[0][b];
                for (int j = 1; j < mySize; ++j)
                    sum += l[0][b + j * s];
                for (int k = 1; k < mySize; ++k)
                    for (int j = 0; j < mySize; ++j)
                        sum += l[k][b + j * s];
                out[b] = sum * myScale;
            }
        for (int k = 0; k < mySize; ++k)
            lines[k] = static_cast<const float *>(lines[k]) + ptrdiff_t(count) * s;
    }

    int mySize;
    float myScale;
};

#endif
