#include "IM_TransformPerspectivePointSample.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_QuadEdgeTable.h"
#include "IM_TransformPerspectiveKernels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// One band of a corner pin by point sampling in mode M on source pixels of
// type T with N channels (0: the record's count). Each row is clipped to
// the destination quad's span; the columns outside it are written as runs:
// the backing pixel (plain), 0 (store) or nothing (add). Inside, the
// source pixel under the mapped centre (its coordinates rounded down) is
// copied (plain), or weight x its value stored or added; a position that
// misses the source is written like the runs. False when the abort flag
// stopped it.
template <IM_TransformMode M, typename T, int N>
struct IM_PerspectivePointKernel
{
    typedef IMtransformResult<M, T> R;

    static bool processRows(IM_UnaryLines::Band &band, const float corners[8],
                            const UT_Matrix3 &inverse, const IM_TransformFill<T> &fill)
    {
        IM_Img *result = band.getResult();
        const IM_Img *source = band.getSource();
        const int channels = N ? N : fill.myChannels;
        const double weight = fill.myWeight;
        const IM_Region &s = source->getWindow();
        const int x0 = s.getX(), y0 = s.getY(), x1 = s.getLastX(), y1 = s.getTopY();
        const int width = result->getWidth();
        const int xa = result->getX();
        const T *b = fill.myFill.data();
        const T *top = static_cast<const T *>(source->getPixelAddr(x0, y1));
        const ptrdiff_t rowStep = ptrdiff_t(s.getWidth() + source->getPadding()) * channels;
        IM_QuadEdgeTable table;
        table.build(corners);
        for (int line; band.next(line);)
        {
            R *dst = static_cast<R *>(result->getLineAddr(line));
            int lead = 0, trail = 0;
            if (!IMperspectiveRowRuns(table, line, xa, width, 0, lead, trail))
            {
                IMperspectiveMissRun<M, T>(dst, width, channels, b);
                continue;
            }
            IMperspectiveMissRun<M, T>(dst, lead, channels, b);
            const IM_PerspectiveRow row(inverse, xa, line);
            dst += ptrdiff_t(lead) * channels;
            for (int i = lead; i < width - trail; ++i, dst += channels)
            {
                const double w = row.w(i);
                const int ix = IMperspectiveFloor(row.x(i) / w);
                const int iy = IMperspectiveFloor(row.y(i) / w);
                if (ix < x0 || ix > x1 || iy < y0 || iy > y1)
                {
                    IMperspectiveMissRun<M, T>(dst, 1, channels, b);
                    continue;
                }
                const T *src = top + ptrdiff_t(ix - x0) * channels + ptrdiff_t(y1 - iy) * rowStep;
                for (int c = 0; c < channels; ++c)
                {
                    if (M == IM_TransformMode::PLAIN)
                        dst[c] = R(src[c]);
                    else if (M == IM_TransformMode::STORE)
                        dst[c] = R(double(src[c]) * weight);
                    else
                        dst[c] = R(double(src[c]) * weight + double(dst[c]));
                }
            }
            IMperspectiveMissRun<M, T>(dst, trail, channels, b);
        }
        return true;
    }
};

} // namespace

IM_TransformPerspectivePointSample::IM_TransformPerspectivePointSample()
    : IM_TransformPerspective(0)
{
}

IM_TransformPerspectivePointSample::~IM_TransformPerspectivePointSample() = default;

bool
IM_TransformPerspectivePointSample::getFilterMargins(int &x, int &y) const
{
    x = 1;
    y = 1;
    return true;
}

const IM_UnaryLines::BandKernel *
IM_TransformPerspectivePointSample::getTransformBands() const
{
    return IM_DepthBands<IM_PerspectiveBands<IM_PerspectivePointKernel>>::theBands;
}
