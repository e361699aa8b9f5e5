#include "IM_TransformPerspectiveBilinear.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_QuadEdgeTable.h"
#include "IM_TransformBilinearPixel.h"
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
// Inside, each pixel is IMbilinearPixel at the mapped centre, as the
// affine bilinear kernels take it. False when the abort flag stopped it.
template <IM_TransformMode M, typename T, int N>
struct IM_PerspectiveBilinearKernel
{
    typedef IMtransformResult<M, T> R;

    static bool processRows(IM_UnaryLines::Band &band, const float corners[8],
                            const UT_Matrix3 &inverse, const IM_TransformFill<T> &fill)
    {
        IM_Img *result = band.getResult();
        const IM_Img *source = band.getSource();
        const int channels = N ? N : fill.myChannels;
        const double round = fill.myRounding;
        const double weight = fill.myWeight;
        const int width = result->getWidth();
        const int xa = result->getX();
        const T *b = fill.myFill.data();
        const IM_BilinearSource<T> src(source, channels, b);
        IM_QuadEdgeTable table;
        table.build(corners);
        for (int line; band.next(line);)
        {
            R *dst = static_cast<R *>(result->getLineAddr(line));
            int lead = 0, trail = 0;
            if (!IMperspectiveRowRuns(table, line, xa, width, 1, lead, trail))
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
                // Centres of source pixels lie at whole coordinates + 0.5.
                const double qx = row.x(i) / w - 0.5, qy = row.y(i) / w - 0.5;
                IMbilinearPixel<M, T, N>(dst, qx, qy, IMperspectiveFloor(qx),
                                         IMperspectiveFloor(qy), src, channels, round, weight);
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

const IM_UnaryLines::BandKernel *
IM_TransformPerspectiveBilinear::getTransformBands() const
{
    return IM_DepthBands<IM_PerspectiveBands<IM_PerspectiveBilinearKernel>>::theBands;
}
