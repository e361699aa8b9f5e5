#include "IM_SkewH.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_SkewAccum.h"
#include "IM_SkewLines.h"
#include "UT_Matrix3.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// The row drivers, one per turn, record and pixel type. Each result row is
// one source line walked in one direction: walk position p is the source
// pixel
//   NO_TURN  (p, line)    line = Y,      q0 = X0 - kY
//   TURN_90  (line, -p)   line = Y,      q0 = X0 + 1 - kY
//   TURN_270 (line, p)    line = -Y - 1, q0 = X0 - kY
//   TURN_180 (-p, line)   line = -Y - 1, q0 = X0 + 1 - kY
// and the row's first pixel (X0) samples walk position q0, each further
// pixel the next one. The mapping is formed in double precision from the
// float skew; only the line resampler blends.
template <typename T, int TURN, bool RECORD>
bool
skewRows(IM_UnaryLines::Band &band, float skew, const IM_SkewAccum *record)
{
    IM_Img *result = band.getResult();
    const IM_Img *source = band.getSource();
    typedef typename std::conditional<RECORD, float, T>::type D;
    const int channels = result->getChannels();
    const int width = result->getWidth();
    const int64_t x0 = result->getX();
    const IM_Region &sw = source->getWindow();
    const int sx0 = sw.getX(), sxL = sw.getX() + sw.getWidth() - 1;
    const int sy0 = sw.getY(), syT = sw.getY() + sw.getHeight() - 1;
    const ptrdiff_t rowStep = ptrdiff_t(channels) * (ptrdiff_t(sw.getWidth()) + source->getPadding());
    const float *backing = source->getBackingColor().data();
    const double k = skew;

    int lineMin, lineMax, pmin, pmax;
    ptrdiff_t step;
    if (TURN == IM_SkewH::NO_TURN || TURN == IM_SkewH::TURN_180)
    {
        lineMin = sy0;
        lineMax = syT;
    }
    else
    {
        lineMin = sx0;
        lineMax = sxL;
    }
    switch (TURN)
    {
    case IM_SkewH::NO_TURN:
        pmin = sx0, pmax = sxL, step = channels;
        break;
    case IM_SkewH::TURN_90:
        pmin = -syT, pmax = -sy0, step = rowStep;
        break;
    case IM_SkewH::TURN_270:
        pmin = sy0, pmax = syT, step = -rowStep;
        break;
    default:
        pmin = -sxL, pmax = -sx0, step = -ptrdiff_t(channels);
        break;
    }
    const double firstPixel = double(x0) + ((TURN == IM_SkewH::TURN_90 || TURN == IM_SkewH::TURN_180) ? 1.0 : 0.0);

    // Rows of an unturned source sharing the result's memory are read
    // from a private copy, made before the row is written.
    std::vector<T> copy;
    const bool buffered = TURN == IM_SkewH::NO_TURN && IM_Op::sameData(source, result);
    if (buffered)
        copy.resize(size_t(channels) * size_t(width + 1));

    for (int y; band.next(y);)
    {
        D *dst = static_cast<D *>(result->getLineAddr(y));
        if (!dst)
            return false;
        const int64_t line = (TURN == IM_SkewH::NO_TURN || TURN == IM_SkewH::TURN_90)
                                 ? int64_t(y)
                                 : -int64_t(y) - 1;
        int start = 0, lead = 0;
        float offset = 0.0f;
        if (line < lineMin || line > lineMax ||
            !IM_SkewFindSpan(firstPixel - k * double(y), pmin, pmax, width, start, lead, offset))
        {
            IM_SkewUncovered<RECORD>(dst, width, channels, channels, backing, record);
            continue;
        }
        int col, row;
        switch (TURN)
        {
        case IM_SkewH::NO_TURN:
            col = start, row = int(line);
            break;
        case IM_SkewH::TURN_90:
            col = int(line), row = -start;
            break;
        case IM_SkewH::TURN_270:
            col = int(line), row = start;
            break;
        default:
            col = -start, row = int(line);
            break;
        }
        const int todo = width - lead;
        const T *src = static_cast<const T *>(source->getPixelAddr(col, row));
        if (!src)
            return false;
        int count = pmax - start + 1;
        ptrdiff_t srcStep = step;
        if (buffered)
        {
            // The line reads at most one pixel past the row's width.
            if (count > todo + 1)
                count = todo + 1;
            memcpy(copy.data(), src, size_t(count) * size_t(channels) * sizeof(T));
            src = copy.data();
            srcStep = channels;
        }
        // Result pixels before the source's first pixel are written once
        // the source line is in the copy.
        IM_SkewSpan<T, RECORD>(src, dst, lead, offset, count, todo, srcStep, channels, channels,
                               backing, record);
    }
    return true;
}

} // namespace

// The row kernels of a turn, with or without a record.
template <int TURN, bool RECORD>
struct IM_SkewH::Rows
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, IM_UnaryLines::Band &band)
    {
        const auto &skew = static_cast<const IM_SkewH &>(op);
        return skewRows<T, TURN, RECORD>(band, skew.mySkew, skew.myAccum);
    }
};

namespace {

// [turn][record], each by depth of the source.
const IM_UnaryLines::BandKernel *const theRowBands[4][2] = {
    {IM_DepthBands<IM_SkewH::Rows<IM_SkewH::NO_TURN, false>>::theBands,
     IM_DepthBands<IM_SkewH::Rows<IM_SkewH::NO_TURN, true>>::theBands},
    {IM_DepthBands<IM_SkewH::Rows<IM_SkewH::TURN_90, false>>::theBands,
     IM_DepthBands<IM_SkewH::Rows<IM_SkewH::TURN_90, true>>::theBands},
    {IM_DepthBands<IM_SkewH::Rows<IM_SkewH::TURN_270, false>>::theBands,
     IM_DepthBands<IM_SkewH::Rows<IM_SkewH::TURN_270, true>>::theBands},
    {IM_DepthBands<IM_SkewH::Rows<IM_SkewH::TURN_180, false>>::theBands,
     IM_DepthBands<IM_SkewH::Rows<IM_SkewH::TURN_180, true>>::theBands},
};

} // namespace

IM_SkewH::~IM_SkewH() = default;

UT_Matrix3
IM_SkewH::getMatrix(int turn, float skew)
{
    UT_Matrix3 m;
    switch (turn)
    {
    case TURN_90:
        m(0, 0) = 0.0f, m(0, 1) = 1.0f, m(1, 0) = -1.0f, m(1, 1) = 0.0f;
        break;
    case TURN_270:
        m(0, 0) = 0.0f, m(0, 1) = -1.0f, m(1, 0) = 1.0f, m(1, 1) = 0.0f;
        break;
    case TURN_180:
        m(0, 0) = -1.0f, m(1, 1) = -1.0f;
        break;
    default:
        break;
    }
    m.shear(skew, 0.0f);
    return m;
}

UT_Matrix3
IM_SkewH::getSkewMatrix() const
{
    return getMatrix(myTurn, mySkew);
}

bool
IM_SkewH::checkSettings() const
{
    if (myTurn >= NO_TURN && myTurn <= TURN_180)
        return true;
    error(ERR_INVALID, "Turn");
    return false;
}

bool
IM_SkewH::copiesSharedSource() const
{
    // A turned row reads a whole source column or another row.
    return myTurn != NO_TURN;
}

const IM_UnaryLines::BandKernel *
IM_SkewH::getBands() const
{
    // An unknown turn is refused by checkSettings before a kernel runs.
    const int turn = myTurn >= NO_TURN && myTurn <= TURN_180 ? myTurn : NO_TURN;
    return theRowBands[turn][myAccum ? 1 : 0];
}
