/*
 * Reduces a bilinear scale to two tables, one entry per result column and one per result row, and
 * then makes lines from them. initialize() gives prepareTables() the step that sizes both tables,
 * and buildTableX() and buildTableY() fill bands of them from myInverse. The line methods
 * afterwards just read the tables, so they need the tables filled first. Horizontal work goes
 * through interpolateForDepth(), vertical work through rowWeight() into the base class's weighted
 * adders.
 */
#include "IM_ScaleBilinear.h"

#include "IM_BitDepth.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace {

// One line interpolated horizontally: result column i mixes input
// columns left and left + 1 by the column's weight; a column outside
// [0, width) takes the backing value (levels of the input's type). With
// ROUND_EDGES an integer value mixed with the backing colour is rounded
// to a whole level.
template <typename D, typename S, bool ROUND_EDGES, D (*OUT)(float)>
void
interpolateLine(void *dstLine, const void *srcLine, const IM_ScaleBilinear::Column *columns, int n,
                int c, int width, const float *backing)
{
    D *dst = static_cast<D *>(dstLine);
    const S *src = static_cast<const S *>(srcLine);
    for (int i = 0; i < n; ++i, dst += c)
    {
        // The column is held in 64 bits so that left + 1 and the product with c do not overflow.
        const int64_t left = columns[i].left;
        const double w = columns[i].weight;
        // The two taps are tested apart because a column can straddle an edge: with left = -1 the
        // right tap is input column 0 while the left one is backing.
        const bool leftIn = left >= 0 && left < width;
        const bool rightIn = left + 1 >= 0 && left + 1 < width;
        const S *pl = leftIn ? src + left * c : nullptr;
        const S *pr = rightIn ? src + (left + 1) * c : nullptr;
        for (int k = 0; k < c; ++k)
        {
            const double l = pl ? double(pl[k]) : double(backing[k]);
            const double r = pr ? double(pr[k]) : double(backing[k]);
            // The weight belongs to the left tap: l = 100, r = 200 and w = 0.75 give 200 + 0.75 *
            // -100 = 125.
            double v = r + w * (l - r);
            // Backing 0 mixed evenly with level 255 gives 127.5, which becomes 128 here. Mixes of
            // two real pixels keep their fraction.
            if (ROUND_EDGES && (!pl || !pr))
                v = std::trunc(v + 0.5);
            dst[k] = OUT(float(v));
        }
    }
}

float
keep(float v)
{
    return v;
}

} // namespace

IM_ScaleBilinear::IM_ScaleBilinear() : IM_Scale(1)
{
}

IM_ScaleBilinear::~IM_ScaleBilinear() = default;

bool
IM_ScaleBilinear::getFilterMargins(int &x, int &y) const
{
    x = 1;
    y = 1;
    return true;
}

bool
IM_ScaleBilinear::initialize()
{
    // The zeros just give the tables their full size, since the build methods write by index and
    // never append.
    return prepareTables(2, myInverse, [this](size_t width, size_t height) {
        myColumns.assign(width, Column{0, 0.0f});
        myRowSources.assign(height, 0.0);
    });
}

bool
IM_ScaleBilinear::buildTableX(int first, int last)
{
    const int x0 = myResultDesc.getWindow().getX();
    const int inX = myInputDesc.getWindow().getX();
    for (int i = first; i <= last; ++i)
    {
        // The half pixels map centre to centre. With an inverse scale of 0.5 and no offset, column
        // 3 gives 0.5 * 3.5 - 0.5 = 1.25, so the left tap is column 1 with weight 0.75.
        const double sx = double(myInverse(2, 0)) + double(myInverse(0, 0)) * (double(x0 + i) + 0.5) - 0.5;
        const double tx = std::floor(sx);
        Column &column = myColumns[size_t(i)];
        column.weight = float(1.0 - (sx - tx));
        // Far outside the input every tap is the backing colour anyway.
        const double left = tx - inX;
        // Limited before the cast, as a double beyond the integer's range has no defined
        // conversion. At -2 both taps, -2 and -1, still lie outside, and 4.0e9 is beyond any int
        // width.
        column.left = left < -2.0 ? -2 : left > 4.0e9 ? int64_t(4.0e9) : int64_t(left);
    }
    return true;
}

bool
IM_ScaleBilinear::buildTableY(int first, int last)
{
    // Entry 0 is the top row, so readers index with top - row. The position is stored unsplit;
    // getInputRows() takes its floor and rowWeight() its fraction.
    const int top = myResultDesc.getWindow().getTopY();
    for (int i = first; i <= last; ++i)
        myRowSources[size_t(i)] =
            double(myInverse(2, 1)) + double(myInverse(1, 1)) * (double(top - i) + 0.5) - 0.5;
    return true;
}

void
IM_ScaleBilinear::getInputColumns(int firstCol, int lastCol, int &firstIn, int &lastIn) const
{
    const IM_Region &in = myInputDesc.getWindow();
    const int x0 = myResultDesc.getWindow().getX();
    int64_t a = myColumns[size_t(firstCol - x0)].left;
    int64_t b = myColumns[size_t(lastCol - x0)].left + 1;
    // Backing taps have no input column, so the range is held to real ones: for width 100, -1
    // becomes 0 and 100 becomes 99.
    a = a < 0 ? 0 : a >= in.getWidth() ? in.getWidth() - 1 : a;
    b = b < 0 ? 0 : b >= in.getWidth() ? in.getWidth() - 1 : b;
    firstIn = int(a) + in.getX();
    lastIn = int(b) + in.getX();
}

bool
IM_ScaleBilinear::getInputRows(int row, int &topRow, int &bottomRow) const
{
    const double sy = myRowSources[size_t(myResultDesc.getWindow().getTopY() - row)];
    const IM_Region &in = myInputDesc.getWindow();
    double ty = std::floor(sy);
    // Rows far outside the input read the backing colour alike.
    if (ty < double(in.getY()) - 2.0)
        ty = double(in.getY()) - 2.0;
    // At this limit the pair is the two rows just above the window, as the lower limit gives the
    // two just below it. Both limits also keep the cast to int in range.
    if (ty > double(in.getTopY()) + 1.0)
        ty = double(in.getTopY()) + 1.0;
    bottomRow = int(ty);
    topRow = bottomRow + 1;
    return true;
}

float
IM_ScaleBilinear::rowWeight(int row, int inRow) const
{
    const double sy = myRowSources[size_t(myResultDesc.getWindow().getTopY() - row)];
    // For sy = 4.3 the rows are 4 and 5; the top one weighs 0.3 and the bottom one 0.7.
    const double f = sy - std::floor(sy);
    int top = 0, bottom = 0;
    getInputRows(row, top, bottom);
    // A floor that differs from the row returned shows that getInputRows() limited it. The two
    // halves still add up to one, so the backing colour comes out at full strength.
    if (double(bottom) != std::floor(sy))
        return 0.5f; // clamped: both rows are backing rows
    return float(inRow == top ? f : 1.0 - f);
}

void
IM_ScaleBilinear::pointSampleLine(void *, const void *) const
{
}

void
IM_ScaleBilinear::addInputLineY(float *accum, const void *src, int row, int inRow) const
{
    addWeightedInputLine(accum, src, inRow, rowWeight(row, inRow));
}

void
IM_ScaleBilinear::addLineY(float *accum, const float *src, int row, int inRow) const
{
    addWeightedLine(accum, src, rowWeight(row, inRow));
}

void
IM_ScaleBilinear::interpolateForDepth(void *dst, const void *src, LineFn u8, LineFn u16,
                                      LineFn f32) const
{
    // The levels live in this local vector, so the line function may use the pointer during the
    // call but not keep it.
    std::vector<float> backing;
    backingLevels(backing);
    if (LineFn f = IMscaleForDepth(myInputDesc.getBitDepth(), u8, u16, f32))
        f(dst, src, myColumns.data(), int(myColumns.size()), myInputDesc.getChannels(),
          myInputDesc.getWindow().getWidth(), backing.data());
    else
        OS_NOT_REACHED("Bad pel type");
}

void
IM_ScaleBilinear::resampleInputLineX(float *dst, const void *src) const
{
    // The input's depth selects the source type here, and the output stays float.
    interpolateForDepth(dst, src, interpolateLine<float, uint8_t, true, keep>,
                        interpolateLine<float, uint16_t, true, keep>,
                        interpolateLine<float, float, false, keep>);
}

void
IM_ScaleBilinear::resampleLineX(void *dst, const float *src) const
{
    // The input's depth selects the output type here. Edge mixes need no rounding of their own
    // because the conversion to the pixel type ends each value.
    interpolateForDepth(dst, src, interpolateLine<uint8_t, float, false, IMscaleFromUnits<uint8_t>>,
                        interpolateLine<uint16_t, float, false, IMscaleFromUnits<uint16_t>>,
                        interpolateLine<float, float, false, keep>);
}
