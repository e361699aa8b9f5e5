#include "IM_TransformBilinear.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_TransformBilinearPixel.h"
#include "IM_TransformKernels.h"
#include "IM_TransformPointSample.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

// floor of a position, as IMtransformFloor gives it, without a call to the
// library: the conversion truncates and a negative fraction steps down.
inline int
floorPosition(double v)
{
    if (!(v > -2.0e9))
        return -2000000000;
    if (v > 2.0e9)
        return 2000000000;
    const int t = int(v);
    return t - (double(t) > v ? 1 : 0);
}


// One band of the affine transform, each pixel as IMbilinearPixel gives
// it. False when the abort flag stopped the band.
// Each instance stays a function of its own rather than being inlined
// into the dispatch, which holds all 36.
template <IM_TransformMode M, typename T, int N>
__attribute__((noinline)) bool
bilinearLines(IM_UnaryLines::Band &band, const UT_Matrix3 &inverse,
              const IM_TransformFill<T> &fill)
{
    IM_Img *result = band.getResult();
    const IM_Img *source = band.getSource();
    typedef IMtransformResult<M, T> R;
    const int channels = N ? N : fill.myChannels;
    const double round = fill.myRounding;
    const double weight = fill.myWeight;
    const int width = result->getWidth();
    const int rx = result->getX();
    const IM_BilinearSource<T> src(source, channels, fill.myFill.data());
    for (int line; band.next(line);)
    {
        R *dst = static_cast<R *>(result->getLineAddr(line));
        const IM_TransformRow row(inverse, rx, line);
        for (int i = 0; i < width; ++i, dst += channels)
        {
            // Centres of source pixels lie at whole coordinates + 0.5.
            const double qx = row.x(i) - 0.5, qy = row.y(i) - 0.5;
            IMbilinearPixel<M, T, N>(dst, qx, qy, floorPosition(qx), floorPosition(qy), src,
                                     channels, round, weight);
        }
    }
    return true;
}

// The kernel in the form IM_TransformBands calls.
struct BilinearLines
{
    template <IM_TransformMode M, typename T, int N>
    static bool lines(IM_UnaryLines::Band &band, const UT_Matrix3 &inverse,
                      const IM_TransformFill<T> &fill)
    {
        return bilinearLines<M, T, N>(band, inverse, fill);
    }
};

} // namespace

IM_TransformBilinear::IM_TransformBilinear() : IM_Transform(1)
{
}

IM_TransformBilinear::~IM_TransformBilinear() = default;

bool
IM_TransformBilinear::getFilterMargins(int &x, int &y) const
{
    x = 2;
    y = 2;
    return true;
}

const IM_UnaryLines::BandKernel *
IM_TransformBilinear::getTransformBands() const
{
    return IM_DepthBands<IM_TransformBands<BilinearLines>>::theBands;
}

int
IM_TransformBilinear::stepsToWindow(int px, int py, int x0, int y0, int x1, int y1, float dx,
                                    float dy)
{
    // The same count as the point-sampled walk's.
    return IM_TransformPointSample::stepsToWindow(px, py, x0, y0, x1, y1, dx, dy);
}
