#include "IM_TransformBilinear.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_TransformKernels.h"
#include "IM_TransformPointSample.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

// The blend of four neighbours (a neighbour outside the window is the
// backing pixel) with the weights of the left column and the lower row:
// nested for one channel, by four coefficients for more; integers rounded
// to the nearest level. False when the abort flag stopped the band.
template <typename T, int N>
bool
bilinearLines(IM_Img *result, const IM_Img *source, int lastLine, int firstLine,
              const UT_Matrix3 &inverse)
{
    const int channels = N ? N : source->getChannels();
    const double round = std::is_same<T, float>::value ? 0.0 : 0.5;
    const std::vector<T> backing = IMtransformBacking<T>(source, channels);
    const IM_Region &s = source->getWindow();
    const int x0 = s.getX(), y0 = s.getY(), x1 = s.getLastX(), y1 = s.getTopY();
    const int width = result->getWidth();
    const int rx = result->getX();
    const T *b = backing.data();
    for (int line = lastLine; line >= firstLine; --line)
    {
        if (IM_Op::isAborted())
            return false;
        T *dst = static_cast<T *>(result->getLineAddr(line));
        const IM_TransformRow row(inverse, rx, width, line);
        for (int i = 0; i < width; ++i, dst += channels)
        {
            // Centres of source pixels lie at whole coordinates + 0.5.
            const double qx = row.x(i) - 0.5, qy = row.y(i) - 0.5;
            const int ix = IMtransformFloor(qx), iy = IMtransformFloor(qy);
            if (ix + 1 < x0 || ix > x1 || iy + 1 < y0 || iy > y1)
            {
                for (int c = 0; c < channels; ++c)
                    dst[c] = b[c];
                continue;
            }
            const bool left = ix >= x0, right = ix + 1 <= x1;
            const bool low = iy >= y0, high = iy + 1 <= y1;
            const T *p00 = left && low ? static_cast<const T *>(source->getPixelAddr(ix, iy)) : b;
            const T *p10 = right && low ? static_cast<const T *>(source->getPixelAddr(ix + 1, iy)) : b;
            const T *p01 = left && high ? static_cast<const T *>(source->getPixelAddr(ix, iy + 1)) : b;
            const T *p11 = right && high ? static_cast<const T *>(source->getPixelAddr(ix + 1, iy + 1)) : b;
            const double wx = 1.0 - (qx - ix), wy = 1.0 - (qy - iy);
            if (N == 1)
            {
                const double bottom = p10[0] + wx * (double(p00[0]) - p10[0]);
                const double top = p11[0] + wx * (double(p01[0]) - p11[0]);
                dst[0] = T(top + wy * (bottom - top) + round);
                continue;
            }
            const double w00 = wx * wy, w10 = wy - wx * wy, w01 = wx - wx * wy;
            const double w11 = (1.0 - wx - wy) + wx * wy;
            for (int c = 0; c < channels; ++c)
                dst[c] = T(double(p00[c]) * w00 + round + double(p10[c]) * w10 +
                           double(p01[c]) * w01 + double(p11[c]) * w11);
        }
    }
    return true;
}

// The kernel in the form IMtransformRun calls.
struct BilinearLines
{
    template <typename T, int N>
    static bool
    lines(IM_Img *result, const IM_Img *source, int lastLine, int firstLine,
          const UT_Matrix3 &inverse)
    {
        return bilinearLines<T, N>(result, source, lastLine, firstLine, inverse);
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

bool
IM_TransformBilinear::processLines(int lastLine, int firstLine)
{
    return IMtransformRun<BilinearLines>(myResult, myInput, myMatrix, lastLine, firstLine);
}

int
IM_TransformBilinear::stepsToWindow(int px, int py, int x0, int y0, int x1, int y1, float dx,
                                    float dy)
{
    // The same count as the point-sampled walk's.
    return IM_TransformPointSample::stepsToWindow(px, py, x0, y0, x1, y1, dx, dy);
}
