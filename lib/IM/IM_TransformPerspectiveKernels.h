#ifndef IM_TransformPerspectiveKernels_h
#define IM_TransformPerspectiveKernels_h

// What the corner-pin kernels share: the homogeneous row walk and the
// choice of one of a family's 36 instances for the mode and the source's
// channel count, made once per band (the operations' base picks the
// source's pixel type).
//
// A row's first and last result pixel centres are mapped back through the
// inverse without division, and every pixel's X, Y and W are formed from
// the row's start in double precision (no drift along the row); the
// source position is X / W, Y / W. A position whose W is 0, or that is not
// finite or beyond the range of int, misses the source. Each row is
// clipped to the destination quad's span (IM_QuadEdgeTable), and the
// columns outside it are written as runs without sampling.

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
    double x0, y0, w0, dx, dy, dw;

    IM_PerspectiveRow(const UT_Matrix3 &inverse, int firstColumn, int width, int line)
    {
        float ax = float(firstColumn) + 0.5f, ay = float(line) + 0.5f, aw = 1.0f;
        float bx = float(firstColumn + width - 1) + 0.5f, by = ay, bw = 1.0f;
        inverse.transform(ax, ay, aw);
        inverse.transform(bx, by, bw);
        x0 = ax;
        y0 = ay;
        w0 = aw;
        const double steps = width > 1 ? double(width - 1) : 0.0;
        dx = width > 1 ? (double(bx) - ax) / steps : 0.0;
        dy = width > 1 ? (double(by) - ay) / steps : 0.0;
        dw = width > 1 ? (double(bw) - aw) / steps : 0.0;
    }
    double x(int i) const { return x0 + dx * i; }
    double y(int i) const { return y0 + dy * i; }
    double w(int i) const { return w0 + dw * i; }
};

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
