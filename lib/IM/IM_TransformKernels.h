#ifndef IM_TransformKernels_h
#define IM_TransformKernels_h

// What the sampling transforms' kernels share: the row walk (the centres
// of a row's first and last result pixel mapped back through the inverse,
// one constant step between them, each position formed from the row's
// start in double precision so that no drift accumulates along the row),
// the backing pixel and the choice of kernel for the source's depth and
// channel count.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UtilPixel.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <cstdint>
#include <vector>

struct IM_TransformRow
{
    double x0, y0, dx, dy;

    IM_TransformRow(const UT_Matrix3 &inverse, int firstColumn, int width, int line)
    {
        float ax = float(firstColumn) + 0.5f, ay = float(line) + 0.5f;
        float bx = float(firstColumn + width - 1) + 0.5f, by = ay;
        inverse.transform(ax, ay);
        inverse.transform(bx, by);
        x0 = ax;
        y0 = ay;
        dx = width > 1 ? (double(bx) - ax) / (width - 1) : 0.0;
        dy = width > 1 ? (double(by) - ay) / (width - 1) : 0.0;
    }
    double x(int i) const { return x0 + dx * i; }
    double y(int i) const { return y0 + dy * i; }
};

// floor within the range of int (positions far outside stay outside).
inline int
IMtransformFloor(double v)
{
    if (!(v > -2.0e9))
        return -2000000000;
    if (v > 2.0e9)
        return 2000000000;
    return int(std::floor(v));
}

// The source's backing colour as one pixel of channels values of T
// (values missing from the colour are 0); one value at least.
template <typename T>
std::vector<T>
IMtransformBacking(const IM_Img *source, int channels)
{
    const std::vector<float> &colour = source->getBackingColor();
    std::vector<T> backing(size_t(channels > 0 ? channels : 1));
    for (int c = 0; c < channels; ++c)
        backing[size_t(c)] = IMfromFloat<T>(size_t(c) < colour.size() ? colour[size_t(c)] : 0.0f);
    return backing;
}

// KERNEL::lines<T, N> for the source's channel count N (1, 3 or 4; 0 for
// any other count, read at run time); false when the abort flag stopped it.
template <typename KERNEL, typename T>
bool
IMtransformRunChannels(IM_Img *result, const IM_Img *source, int lastLine, int firstLine,
                       const UT_Matrix3 &inverse)
{
    switch (source->getChannels())
    {
    case 1:
        return KERNEL::template lines<T, 1>(result, source, lastLine, firstLine, inverse);
    case 3:
        return KERNEL::template lines<T, 3>(result, source, lastLine, firstLine, inverse);
    case 4:
        return KERNEL::template lines<T, 4>(result, source, lastLine, firstLine, inverse);
    default:
        return KERNEL::template lines<T, 0>(result, source, lastLine, firstLine, inverse);
    }
}

// Result lines lastLine down to firstLine by KERNEL::lines<T, N>(result,
// source, lastLine, firstLine, inverse of matrix) for the source's sample
// type T and channel count. False for a singular matrix, a missing image
// or data, or another depth, and when the abort flag stopped the lines.
template <typename KERNEL>
bool
IMtransformRun(IM_Img *result, const IM_Img *source, const UT_Matrix3 &matrix, int lastLine,
               int firstLine)
{
    UT_Matrix3 inverse = matrix;
    if (!inverse.invert() || !result || !source || !result->getData() || !source->getData())
        return false;
    switch (source->getBitDepth())
    {
    case IM_BitDepth::UINT8:
        return IMtransformRunChannels<KERNEL, uint8_t>(result, source, lastLine, firstLine, inverse);
    case IM_BitDepth::UINT16:
        return IMtransformRunChannels<KERNEL, uint16_t>(result, source, lastLine, firstLine, inverse);
    case IM_BitDepth::FLOAT32:
        return IMtransformRunChannels<KERNEL, float>(result, source, lastLine, firstLine, inverse);
    default:
        return false;
    }
}

#endif
