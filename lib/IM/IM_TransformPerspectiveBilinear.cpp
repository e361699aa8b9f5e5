#include "IM_TransformPerspectiveBilinear.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_QuadEdgeTable.h"
#include "IM_TransformPerspectiveKernels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// One band of a corner pin by bilinear interpolation in mode M on source
// pixels of type T with N channels (0: the record's count). Each row is
// clipped to the destination quad; the column just before and just after
// the quad's span are still sampled, every other column outside it is
// written as a run: the backing pixel (plain), 0 (store) or nothing (add).
// Inside, the mapped centre less half a pixel gives the four neighbours
// and their weights, as the affine bilinear kernels take them; a
// neighbour outside the source's window is the record's backing pixel,
// and a position whose four neighbours all lie outside is written like
// the runs. Plain mode rounds integers to the nearest level; the weighted
// modes fold the weight into the blend and store it or add it to the
// result, rounded once to float. False when the abort flag stopped it.
template <IM_TransformMode M, typename T, int N>
struct IM_PerspectiveBilinearKernel
{
    typedef IMtransformResult<M, T> R;

    static bool processRows(IM_Img *result, const IM_Img *source, int lastLine, int firstLine,
                            const float corners[8], const UT_Matrix3 &inverse,
                            const IM_TransformFill<T> &fill)
    {
        const bool plain = M == IM_TransformMode::PLAIN;
        const int channels = N ? N : fill.myChannels;
        const double round = fill.myRounding;
        const double weight = fill.myWeight;
        const IM_Region &s = source->getWindow();
        const int x0 = s.getX(), y0 = s.getY(), x1 = s.getLastX(), y1 = s.getTopY();
        const int width = result->getWidth();
        const int xa = result->getX(), xb = xa + width - 1;
        const T *b = fill.myFill.data();
        const T *top = static_cast<const T *>(source->getPixelAddr(x0, y1));
        const ptrdiff_t rowStep = ptrdiff_t(s.getWidth() + source->getPadding()) * channels;
        IM_QuadEdgeTable table;
        table.build(corners);
        for (int line = lastLine; line >= firstLine; --line)
        {
            if (IM_Op::isAborted())
                return false;
            R *dst = static_cast<R *>(result->getLineAddr(line));
            int leading = 0, trailing = 0;
            if (!table.getRowSpan(line, xa, xb, leading, trailing))
            {
                IMperspectiveMissRun<M, T>(dst, width, channels, b);
                continue;
            }
            const int lead = leading > 0 ? std::min(leading - 1, width) : 0;
            const int trail = trailing > 0 ? std::min(trailing - 1, width - lead) : 0;
            IMperspectiveMissRun<M, T>(dst, lead, channels, b);
            const IM_PerspectiveRow row(inverse, xa, width, line);
            dst += ptrdiff_t(lead) * channels;
            for (int i = lead; i < width - trail; ++i, dst += channels)
            {
                const double w = row.w(i);
                // Centres of source pixels lie at whole coordinates + 0.5.
                const double qx = row.x(i) / w - 0.5, qy = row.y(i) / w - 0.5;
                const int ix = IMperspectiveFloor(qx), iy = IMperspectiveFloor(qy);
                const T *p00, *p10, *p01, *p11;
                if (ix >= x0 && ix < x1 && iy >= y0 && iy < y1)
                {
                    p00 = top + ptrdiff_t(ix - x0) * channels + ptrdiff_t(y1 - iy) * rowStep;
                    p10 = p00 + channels;
                    p01 = p00 - rowStep;
                    p11 = p01 + channels;
                }
                else
                {
                    if (ix < x0 - 1 || ix > x1 || iy < y0 - 1 || iy > y1)
                    {
                        IMperspectiveMissRun<M, T>(dst, 1, channels, b);
                        continue;
                    }
                    const bool left = ix >= x0, right = ix + 1 <= x1;
                    const bool low = iy >= y0, high = iy + 1 <= y1;
                    const T *at =
                        top + ptrdiff_t(ix - x0) * channels + ptrdiff_t(y1 - iy) * rowStep;
                    p00 = left && low ? at : b;
                    p10 = right && low ? at + channels : b;
                    p01 = left && high ? at - rowStep : b;
                    p11 = right && high ? at - rowStep + channels : b;
                }
                const double wx = 1.0 - (qx - ix), wy = 1.0 - (qy - iy);
                if (N == 1)
                {
                    const double bottom = p10[0] + wx * (double(p00[0]) - p10[0]);
                    const double upper = p11[0] + wx * (double(p01[0]) - p11[0]);
                    const double v = upper + wy * (bottom - upper);
                    if (plain)
                        dst[0] = R(v + round);
                    else if (M == IM_TransformMode::STORE)
                        dst[0] = R(v * weight);
                    else
                        dst[0] = R(v * weight + double(dst[0]));
                    continue;
                }
                if (plain)
                {
                    const double w00 = wx * wy, w10 = wy - wx * wy, w01 = wx - wx * wy;
                    const double w11 = (1.0 - wx - wy) + wx * wy;
                    for (int c = 0; c < channels; ++c)
                        dst[c] = R(double(p00[c]) * w00 + round + double(p10[c]) * w10 +
                                   double(p01[c]) * w01 + double(p11[c]) * w11);
                    continue;
                }
                const double k00 = (wx * wy) * weight, wxw = wx * weight, wyw = wy * weight;
                const double k10 = wyw - k00, k01 = wxw - k00, k11 = ((weight - wyw) - wxw) + k00;
                for (int c = 0; c < channels; ++c)
                {
                    const double p = ((double(p00[c]) * k00 + double(p10[c]) * k10) +
                                      double(p01[c]) * k01) +
                                     double(p11[c]) * k11;
                    if (M == IM_TransformMode::STORE)
                        dst[c] = R(p);
                    else
                        dst[c] = R(p + double(dst[c]));
                }
            }
            IMperspectiveMissRun<M, T>(dst, trail, channels, b);
        }
        return true;
    }
};

} // namespace

IM_TransformPerspectiveBilinear::IM_TransformPerspectiveBilinear() : IM_TransformPerspective(1)
{
}

IM_TransformPerspectiveBilinear::~IM_TransformPerspectiveBilinear() = default;

bool
IM_TransformPerspectiveBilinear::getFilterMargins(int &x, int &y) const
{
    x = 2;
    y = 2;
    return true;
}

bool
IM_TransformPerspectiveBilinear::processLines(int lastLine, int firstLine)
{
    return IMperspectiveRun<IM_PerspectiveBilinearKernel>(
        myResult, myInput, myMatrix, myCorners, lastLine, firstLine,
        IMtransformMode(myWeighted, myAccumulate), myWeight);
}
