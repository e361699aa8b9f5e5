/*
 * Maps each result pixel back through the inverse matrix and takes the one source pixel its
 * rounded-down position falls in, without blending neighbours. getTransformBands returns a kernel
 * table chosen by depth; PointSampleLines passes its calls on to pointSampleLines, whose mode,
 * type and channel count are fixed at compile time. The bands only read the source and the fill
 * record, and each writes just the rows that band.next gives it. stepsToWindow stands apart as
 * plain arithmetic that touches no image.
 */
#include "IM_TransformPointSample.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_TransformKernels.h"
#include "IM_UtilPixel.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// N channels (0: the record's count) of type T in mode M; false when the
// abort flag stopped the band.
// Each instance stays a function of its own rather than being inlined
// into the dispatch, which holds all 36.
template <IM_TransformMode M, typename T, int N>
__attribute__((noinline)) bool
pointSampleLines(IM_UnaryLines::Band &band, const UT_Matrix3 &inverse,
                 const IM_TransformFill<T> &fill)
{
    IM_Img *result = band.getResult();
    const IM_Img *source = band.getSource();
    typedef IMtransformResult<M, T> R;
    // A non-zero N makes the count a compile-time constant for the inner loops; N of 0 falls back
    // to the count known at run time.
    const int channels = N ? N : fill.myChannels;
    const double weight = fill.myWeight;
    const T *backing = fill.myFill.data();
    const IM_Region &s = source->getWindow();
    const int sx = s.getX(), sy = s.getY(), sxMax = s.getLastX(), syMax = s.getTopY();
    const int width = result->getWidth();
    const int x0 = result->getX();
    for (int line; band.next(line);)
    {
        R *dst = static_cast<R *>(result->getLineAddr(line));
        const IM_TransformRow row(inverse, x0, line);
        for (int i = 0; i < width; ++i, dst += channels)
        {
            const int ix = IMtransformFloor(row.x(i));
            const int iy = IMtransformFloor(row.y(i));
            // Both ends are inclusive: a window from 0 to 99 accepts 99 and rejects 100 and -1.
            // getPixelAddr is called only after this test has passed.
            const bool inside = ix >= sx && ix <= sxMax && iy >= sy && iy <= syMax;
            if (M == IM_TransformMode::PLAIN)
            {
                // A miss reads the backing pixel through the same loop, so the backing must hold
                // at least as many values as there are channels. The weight is not applied in this
                // mode.
                const T *src =
                    inside ? static_cast<const T *>(source->getPixelAddr(ix, iy)) : backing;
                for (int c = 0; c < channels; ++c)
                    dst[c] = R(src[c]);
            }
            else if (inside)
            {
                const T *src = static_cast<const T *>(source->getPixelAddr(ix, iy));
                for (int c = 0; c < channels; ++c)
                {
                    if (M == IM_TransformMode::STORE)
                        dst[c] = R(double(src[c]) * weight);
                    else
                        dst[c] = R(double(src[c]) * weight + double(dst[c]));
                }
            }
            else if (M == IM_TransformMode::STORE)
            {
                // A miss in store mode must overwrite what the row held before; in add mode
                // nothing is written, since adding 0 would change nothing.
                for (int c = 0; c < channels; ++c)
                    dst[c] = R(0);
            }
        }
    }
    return true;
}

// The kernel in the form IM_TransformBands calls.
struct PointSampleLines
{
    template <IM_TransformMode M, typename T, int N>
    static bool lines(IM_UnaryLines::Band &band, const UT_Matrix3 &inverse,
                      const IM_TransformFill<T> &fill)
    {
        return pointSampleLines<M, T, N>(band, inverse, fill);
    }
};

} // namespace

IM_TransformPointSample::IM_TransformPointSample() : IM_Transform(0)
{
}

IM_TransformPointSample::~IM_TransformPointSample() = default;

bool
IM_TransformPointSample::getFilterMargins(int &x, int &y) const
{
    x = 1;
    y = 1;
    return true;
}

const IM_UnaryLines::BandKernel *
IM_TransformPointSample::getTransformBands() const
{
    return IM_DepthBands<IM_TransformBands<PointSampleLines>>::theBands;
}

int
IM_TransformPointSample::stepsToWindow(int x, int y, int windowX, int windowY, int windowMaxX,
                                       int windowMaxY, float stepX, float stepY)
{
    // ex and ey are distances to the nearest window edge, taken in double so that far-apart int
    // coordinates cannot overflow the subtraction.
    bool outX = true, outY = true;
    double ex = 0.0, ey = 0.0;
    if (x < windowX)
        ex = double(windowX) - x;
    else if (x > windowMaxX)
        ex = double(x) - windowMaxX;
    else
        outX = false;
    if (y < windowY)
        ey = double(windowY) - y;
    else if (y > windowMaxY)
        ey = double(y) - windowMaxY;
    else
        outY = false;
    if (!outX && !outY)
        return 0;
    double q = 0.0;
    if (outX)
        q = std::fabs(ex / double(stepX));
    if (outY)
        q = std::max(q, std::fabs(ey / double(stepY)));
    // The axis needing more steps decides, rounded half up: 5 pixels outside at step 2 gives 2.5
    // and so 3, while 4 outside at step 1 on the other axis raises the answer to 4.
    q = std::floor(q + 0.5);
    // Written as a negated comparison so that NaN is caught as well as infinity from a zero step;
    // converting either to int would be undefined.
    if (!(q <= double(INT_MAX)))
        return 0;
    return int(q);
}
