#ifndef IM_TransformKernels_h
#define IM_TransformKernels_h

// What the sampling transforms' kernels share: the row walk (the centre
// of each result pixel mapped back through the inverse in double
// precision, from its own column: a pixel samples the same position
// whichever window of the result a run computes, so that a viewer's
// region, a frame clipped to its output or a tile gives the bytes the
// whole result gives there),
// the record of constants every kernel call receives, and the choice of
// kernel for the mode and the source's channel count (the operations' base
// picks the source's pixel type).
//
// Modes: plain writes the sample in the source's pixel type and the
// backing colour where the source is missed; weighted store writes
// weight x sample into a float result and 0 where the source is missed;
// weighted add adds weight x sample to the float result and leaves missed
// pixels as they are. Weighted values are the source's code values (0 to
// 255, 0 to 65535, or the float as stored) times the weight, never
// rounded, clamped or rescaled.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Transform.h"
#include "IM_UnaryLines.h"
#include "IM_UtilPixel.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

struct IM_TransformRow
{
    // The source position of result column c's centre on the line is
    // (dx c + x0, dy c + y0): the steps are the inverse's first row, the
    // origins what the line and the translation add.
    double x0, y0, dx, dy;
    int first;

    IM_TransformRow(const UT_Matrix3 &inverse, int firstColumn, int line)
        : x0(0.5 * double(inverse(0, 0)) + (double(line) + 0.5) * double(inverse(1, 0)) +
             double(inverse(2, 0))),
          y0(0.5 * double(inverse(0, 1)) + (double(line) + 0.5) * double(inverse(1, 1)) +
             double(inverse(2, 1))),
          dx(inverse(0, 0)), dy(inverse(0, 1)), first(firstColumn)
    {
    }
    // Pixel i of the row, counted from its first column.
    double x(int i) const { return dx * double(first + i) + x0; }
    double y(int i) const { return dy * double(first + i) + y0; }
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

// The three modes of the sampling kernels.
enum class IM_TransformMode
{
    PLAIN,
    STORE,
    ADD
};

// The result pixel type of a kernel of mode M on source pixels of type T.
template <IM_TransformMode M, typename T>
using IMtransformResult = typename std::conditional<M == IM_TransformMode::PLAIN, T, float>::type;

// The mode of the weighting settings of a transform.
inline IM_TransformMode
IMtransformMode(bool weighted, bool accumulate)
{
    if (!weighted)
        return IM_TransformMode::PLAIN;
    return accumulate ? IM_TransformMode::ADD : IM_TransformMode::STORE;
}

// The constants of one kernel call, built once per band on the worker's
// stack: the source's channel count, the rounding addend of the plain
// bilinear blend (0.5 for integer pixels, 0 for float), the weight of the
// weighted modes, the source's backing colour as given and converted once
// to T (the plain kernels' fill, the bilinear kernels' stand-in for a
// neighbour outside the source; values missing from the colour are 0).
template <typename T>
struct IM_TransformFill
{
    int myChannels;
    float myRounding;
    float myWeight;
    std::vector<float> myBacking;
    // myChannels values, one at least.
    std::vector<T> myFill;

    IM_TransformFill(const IM_Img *source, float weight)
        : myChannels(source->getChannels()),
          myRounding(std::is_same<T, float>::value ? 0.0f : 0.5f), myWeight(weight),
          myBacking(source->getBackingColor()),
          myFill(size_t(myChannels > 0 ? myChannels : 1))
    {
        for (int c = 0; c < myChannels; ++c)
            myFill[size_t(c)] =
                IMfromFloat<T>(size_t(c) < myBacking.size() ? myBacking[size_t(c)] : 0.0f);
    }
};

// The band's lines by KERNEL::lines<M, T, N>(band, inverse, record) for
// the source's channel count N (1, 3 or 4; 0 for any other count, read
// from the record).
template <typename KERNEL, IM_TransformMode M, typename T>
bool
IMtransformRunChannels(IM_UnaryLines::Band &band, const UT_Matrix3 &inverse, float weight)
{
    const IM_TransformFill<T> fill(band.getSource(), weight);
    switch (fill.myChannels)
    {
    case 1:
        return KERNEL::template lines<M, T, 1>(band, inverse, fill);
    case 3:
        return KERNEL::template lines<M, T, 3>(band, inverse, fill);
    case 4:
        return KERNEL::template lines<M, T, 4>(band, inverse, fill);
    default:
        return KERNEL::template lines<M, T, 0>(band, inverse, fill);
    }
}

// A band of a transform by KERNEL::lines<M, T, N> for the transform's mode,
// the source's pixel type T (the base's table picks it) and its channel
// count: the one list of a family's 36 instances, chosen once per band,
// the inverse made once per band. A weighted mode needs a float result
// with the source's channel count (the operation checks). False for a
// singular matrix.
template <typename KERNEL>
struct IM_TransformBands
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, IM_UnaryLines::Band &band)
    {
        const IM_Transform &transform = static_cast<const IM_Transform &>(op);
        UT_Matrix3 inverse = transform.getMatrix();
        if (!inverse.invert())
            return false;
        const float weight = transform.getWeight();
        switch (IMtransformMode(transform.isWeighted(), transform.isAccumulating()))
        {
        case IM_TransformMode::STORE:
            return IMtransformRunChannels<KERNEL, IM_TransformMode::STORE, T>(band, inverse,
                                                                             weight);
        case IM_TransformMode::ADD:
            return IMtransformRunChannels<KERNEL, IM_TransformMode::ADD, T>(band, inverse, weight);
        default:
            return IMtransformRunChannels<KERNEL, IM_TransformMode::PLAIN, T>(band, inverse,
                                                                             weight);
        }
    }
};

#endif
