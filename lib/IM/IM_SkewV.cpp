#include "IM_SkewV.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_SkewAccum.h"
#include "IM_SkewLines.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// The column drivers. Result column x walks source column x downwards:
// walk position p is source row -p, and the column's top pixel (row yTop)
// samples walk position kx - yTop, each pixel below it the next one. The
// columns of a band are resampled a block of rows at a time (each block
// of a column is a line of its own, with the same fraction), so that the
// rows in use stay in the caches instead of every pixel of a column
// touching another page.
const int theRowBlock = 64;

template <typename T, bool RECORD>
bool
skewColumns(IM_UnaryLines::Band &band, float skew, const IM_SkewAccum *record)
{
    IM_Img *result = band.getResult();
    const IM_Img *source = band.getSource();
    typedef typename std::conditional<RECORD, float, T>::type D;
    const int channels = result->getChannels();
    const int height = result->getHeight();
    const int yTop = result->getTopY();
    const IM_Region &sw = source->getWindow();
    const int sx0 = sw.getX(), sxL = sw.getX() + sw.getWidth() - 1;
    const int sy0 = sw.getY(), syT = sw.getY() + sw.getHeight() - 1;
    const ptrdiff_t srcRow = ptrdiff_t(channels) * (ptrdiff_t(sw.getWidth()) + source->getPadding());
    const ptrdiff_t dstRow =
        ptrdiff_t(channels) * (ptrdiff_t(result->getWidth()) + result->getPadding());
    const float *backing = source->getBackingColor().data();
    const double k = skew;

    for (int top = 0; top < height; top += theRowBlock)
    {
        const int rows = height - top < theRowBlock ? height - top : theRowBlock;
        band.restart();
        for (int x; band.next(x);)
        {
            D *dst = static_cast<D *>(result->getPixelAddr(x, yTop - top));
            if (!dst)
                return false;
            int start = 0, lead = 0;
            float offset = 0.0f;
            if (x < sx0 || x > sxL ||
                !IM_SkewFindSpan(k * double(x) - double(yTop) + double(top), -syT, -sy0, rows,
                                 start, lead, offset))
            {
                IM_SkewUncovered<RECORD>(dst, rows, dstRow, channels, backing, record);
                continue;
            }
            const T *src = static_cast<const T *>(source->getPixelAddr(x, -start));
            if (!src)
                return false;
            int count = -sy0 - start + 1;
            // The line reads at most one pixel past its last row.
            if (count > rows - lead + 1)
                count = rows - lead + 1;
            IM_SkewSpan<T, RECORD>(src, dst, lead, offset, count, rows - lead, srcRow, dstRow,
                                   channels, backing, record);
        }
        if (band.aborted())
            return false;
    }
    return true;
}

} // namespace

// The column kernels, with or without a record.
template <bool RECORD>
struct IM_SkewV::Columns
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, IM_UnaryLines::Band &band)
    {
        const auto &skew = static_cast<const IM_SkewV &>(op);
        return skewColumns<T, RECORD>(band, skew.mySkew, skew.myAccum);
    }
};

IM_SkewV::~IM_SkewV() = default;

const IM_UnaryLines::BandKernel *
IM_SkewV::getBands() const
{
    return myAccum ? IM_DepthBands<Columns<true>>::theBands : IM_DepthBands<Columns<false>>::theBands;
}

UT_Matrix3
IM_SkewV::getMatrix(float skew)
{
    UT_Matrix3 m;
    m.shear(0.0f, skew);
    return m;
}

UT_Matrix3
IM_SkewV::getSkewMatrix() const
{
    return getMatrix(mySkew);
}

bool
IM_SkewV::copiesSharedSource() const
{
    // Columns are resampled a block of rows at a time, so a column may
    // read rows that an earlier block of it wrote.
    return true;
}

bool
IM_SkewV::threadedExecute(int threadIndex)
{
    if (!myResult)
        return false;
    int first = myResult->getX();
    int last = myResult->getLastX();
    if (!getThreadLines(threadIndex, last, first))
        return true;
    return processColumns(first, last);
}

bool
IM_SkewV::processLines(int, int)
{
    return false;
}

bool
IM_SkewV::processColumns(int firstColumn, int lastColumn)
{
    return runBand(lastColumn, firstColumn);
}
