#ifndef IM_TransformPerspectiveKernels_h
#define IM_TransformPerspectiveKernels_h

// What the corner-pin kernels share: the homogeneous row walk and the
// choice of one of a family's 36 instances for the mode and the source's
// channel count, made once per band (the operations' base picks the
// source's pixel type).
//
// Each result pixel's centre is mapped back through the inverse without
// division, its X, Y and W formed in double precision from its own column;
// the source position is X / W, Y / W. A position whose W is 0, or that is
// not finite or beyond the range of int, misses the source. Each row is
// clipped to the destination quad's span (IM_QuadEdgeTable), and the
// columns outside it are written as runs without sampling. Positions and
// spans depend on a pixel's own column, never on the window a run
// computes: a viewer's region, a frame clipped to its output or a tile
// gives the bytes the whole result gives there.

#include "IM_QuadEdgeTable.h"
#include "IM_TransformKernels.h"
#include "IM_TransformPerspective.h"

#include <algorithm>
#include <cstddef>

// Writes a run of result pixels that miss the source in mode M: the
// backing pixel (plain), 0 (store) or nothing (add).
template <IM_TransformMode M, typename T>
inline void
IMperspectiveMissRun(IMtransformResult<M, T> *dst, int pixels, int channels, const T *backing)
{
    typedef IMtransformResult<M, T> R;
    if (M == IM_TransformMode::PLAIN)
    {
        for (int i = 0; i < pixels; ++i, dst += channels)
            for (int c = 0; c < channels; ++c)
                dst[c] = R(backing[c]);
    }
    else if (M == IM_TransformMode::STORE)
        std::fill(dst, dst + ptrdiff_t(pixels) * channels, R(0));
}

struct IM_PerspectiveRow
{
    // Result column c's centre on the line maps to (dx c + x0, dy c + y0,
    // dw c + w0): the steps are the inverse's first row, the origins what
    // the line and the last row add.
    double x0, y0, w0, dx, dy, dw;
    int first;

    IM_PerspectiveRow(const UT_Matrix3 &inverse, int firstColumn, int line)
        : x0(origin(inverse, 0, line)), y0(origin(inverse, 1, line)),
          w0(origin(inverse, 2, line)), dx(inverse(0, 0)), dy(inverse(0, 1)),
          dw(inverse(0, 2)), first(firstColumn)
    {
    }
    // Pixel i of the row, counted from its first column.
    double x(int i) const { return dx * double(first + i) + x0; }
    double y(int i) const { return dy * double(first + i) + y0; }
    double w(int i) const { return dw * double(first + i) + w0; }

private:
    static double origin(const UT_Matrix3 &inverse, int column, int line)
    {
        return 0.5 * double(inverse(0, column)) +
               (double(line) + 0.5) * double(inverse(1, column)) + double(inverse(2, column));
    }
};

// The runs of result row `line` (columns xa to xa + width - 1) before and
// after the columns that sample the source: the quad's span of the row
// and margin columns more on each side (0 for the point sample, 1 for the
// bilinear one). False when no column of the row samples. The span is
// found over the window widened by margin + 1 columns, so that a column
// near the window's edge samples or misses as it does in any wider window.
inline bool
IMperspectiveRowRuns(IM_QuadEdgeTable &table, int line, int xa, int width, int margin, int &lead,
                     int &trail)
{
    const int pad = margin + 1;
    const int xb = xa + width - 1;
    int leading = 0, trailing = 0;
    if (!table.getRowSpan(line, xa - pad, xb + pad, leading, trailing))
        return false;
    const int wide = width + 2 * pad;
    const int before = leading > 0 ? std::min(leading - margin, wide) : 0;
    const int after = trailing > 0 ? std::min(trailing - margin, wide - before) : 0;
    const int first = std::max(xa, xa - pad + before);
    const int last = std::min(xb, xb + pad - after);
    if (first > last)
        return false;
    lead = first - xa;
    trail = xb - last;
    return true;
}

// floor within the range of int; NaN and positions far outside map to a
// value far outside every window.
inline int
IMperspectiveFloor(double v)
{
    if (!(v > -2.0e9))
        return -2000000000;
    if (v > 2.0e9)
        return 2000000000;
    const int t = int(v);
    return t - (double(t) > v ? 1 : 0);
}

// The band's lines by KERNEL<M, T, N>::processRows(band, corners,
// inverse, record), N being 1, 3, 4 or 0 for any other channel count.
template <template <IM_TransformMode, typename, int> class KERNEL, IM_TransformMode M,
          typename T>
bool
IMperspectiveRunChannels(IM_UnaryLines::Band &band, const float corners[8],
                         const UT_Matrix3 &inverse, float weight)
{
    const IM_TransformFill<T> fill(band.getSource(), weight);
    switch (fill.myChannels)
    {
    case 1:
        return KERNEL<M, T, 1>::processRows(band, corners, inverse, fill);
    case 3:
        return KERNEL<M, T, 3>::processRows(band, corners, inverse, fill);
    case 4:
        return KERNEL<M, T, 4>::processRows(band, corners, inverse, fill);
    default:
        return KERNEL<M, T, 0>::processRows(band, corners, inverse, fill);
    }
}

// A band of a corner pin by the family's instance for the transform's mode,
// the source's pixel type T (the base's table picks it) and its channel
// count: the one list of the family's 36 instances, chosen once per band.
// False for a singular matrix.
template <template <IM_TransformMode, typename, int> class KERNEL>
struct IM_PerspectiveBands
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, IM_UnaryLines::Band &band)
    {
        const IM_TransformPerspective &pin = static_cast<const IM_TransformPerspective &>(op);
        UT_Matrix3 inverse = pin.getMatrix();
        if (!inverse.invert())
            return false;
        const float *corners = pin.getCorners();
        const float weight = pin.getWeight();
        switch (IMtransformMode(pin.isWeighted(), pin.isAccumulating()))
        {
        case IM_TransformMode::STORE:
            return IMperspectiveRunChannels<KERNEL, IM_TransformMode::STORE, T>(band, corners,
                                                                               inverse, weight);
        case IM_TransformMode::ADD:
            return IMperspectiveRunChannels<KERNEL, IM_TransformMode::ADD, T>(band, corners,
                                                                             inverse, weight);
        default:
            return IMperspectiveRunChannels<KERNEL, IM_TransformMode::PLAIN, T>(band, corners,
                                                                               inverse, weight);
        }
    }
};

#endif
