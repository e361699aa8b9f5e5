/*
 * Takes each result pixel from a single input pixel through two lookup tables, without any
 * weights. initialize() has the tables sized, and buildTableX() and buildTableY() fill them
 * through sampleIndex(), holding positions outside the input to its edge. The horizontal methods
 * share sampleLine() and differ just in the types and the conversion they choose. The vertical
 * ones copy a line where a weighted scale would add to it.
 */
#include "IM_ScalePointSample.h"

#include "IM_DepthTable.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace {

// D[p * c + k] = convert(S[T[p] + k]) over n pixels of c channels.
template <typename D, typename S, D (*CONVERT)(S)>
void
sampleLine(void *dst, const void *src, int n, int c, const int *table)
{
    // Table entries are offsets in values, already multiplied by the channel count, so they index
    // the source directly.
    D *d = static_cast<D *>(dst);
    const S *s = static_cast<const S *>(src);
    // The fixed counts give the same result as the default case, with the inner loop written out.
    switch (c)
    {
    case 1:
        for (int p = 0; p < n; ++p)
            d[p] = CONVERT(s[table[p]]);
        break;
    case 3:
        for (int p = 0; p < n; ++p, d += 3)
        {
            const S *q = s + table[p];
            d[0] = CONVERT(q[0]);
            d[1] = CONVERT(q[1]);
            d[2] = CONVERT(q[2]);
        }
        break;
    case 4:
        for (int p = 0; p < n; ++p, d += 4)
        {
            const S *q = s + table[p];
            d[0] = CONVERT(q[0]);
            d[1] = CONVERT(q[1]);
            d[2] = CONVERT(q[2]);
            d[3] = CONVERT(q[3]);
        }
        break;
    default:
        for (int p = 0; p < n; ++p, d += c)
        {
            const S *q = s + table[p];
            for (int k = 0; k < c; ++k)
                d[k] = CONVERT(q[k]);
        }
        break;
    }
}

using SampleFn = void (*)(void *, const void *, int, int, const int *);

// One line sampled through the table by the form of the line function
// for the depth.
void
sampleForDepth(int depth, void *dst, const void *src, int c, const std::vector<int> &table,
               SampleFn u8, SampleFn u16, SampleFn f32)
{
    // The table has one entry per result column, so its size is the number of pixels written.
    if (SampleFn f = IMscaleForDepth(depth, u8, u16, f32))
        f(dst, src, int(table.size()), c, table.data());
    else
        OS_NOT_REACHED("Unknown pel type");
}

template <typename T>
T
same(T v)
{
    return v;
}

template <typename T>
float
toUnits(T v)
{
    return float(v);
}

// floor((c + 0.5) * scale + offset) in double precision, within int.
int
sampleIndex(int c, float scale, float offset)
{
    // Samples at the pixel's centre: c = 3 with scale 0.5 and offset 0 gives floor(1.75) = 1.
    double v = std::floor((double(c) + 0.5) * double(scale) + double(offset));
    // Written as a negated comparison so that a NaN ends up here too; it would have no defined
    // value as an int.
    if (!(v > double(INT32_MIN)))
        return INT32_MIN;
    if (v > double(INT32_MAX))
        return INT32_MAX;
    return int(v);
}

} // namespace

IM_ScalePointSample::IM_ScalePointSample() : IM_Scale(0)
{
}

IM_ScalePointSample::~IM_ScalePointSample() = default;

bool
IM_ScalePointSample::getFilterMargins(int &x, int &y) const
{
    x = 1;
    y = 1;
    return true;
}

bool
IM_ScalePointSample::initialize()
{
    // Both tables get their full size before the build methods write into them by index.
    return prepareTables(1, myInverse, [this](size_t width, size_t height) {
        myColumnTable.assign(width, 0);
        myRowTable.assign(height, 0);
    });
}

bool
IM_ScalePointSample::buildTableX(int first, int last)
{
    const IM_Region &in = myInputDesc.getWindow();
    const int x0 = myResultDesc.getWindow().getX();
    const int channels = myInputDesc.getChannels();
    for (int i = first; i <= last; ++i)
    {
        // Widened to 64 bits because sampleIndex() can return the lowest int, and taking the
        // window's x from that could overflow.
        int64_t col = int64_t(sampleIndex(x0 + i, myInverse(0, 0), myInverse(2, 0))) - in.getX();
        // A column beyond the input repeats the edge and does not turn into backing colour: for
        // width 100, column 120 becomes 99.
        col = col > in.getWidth() - 1 ? in.getWidth() - 1 : col < 0 ? 0 : col;
        // Stored as a value offset, so column 5 of a four-channel input is 20.
        myColumnTable[size_t(i)] = int(col) * channels;
    }
    return true;
}

bool
IM_ScalePointSample::buildTableY(int first, int last)
{
    const IM_Region &in = myInputDesc.getWindow();
    const int top = myResultDesc.getWindow().getTopY();
    for (int i = first; i <= last; ++i)
    {
        // Row entries are absolute input rows counted from the top of the result, whereas column
        // entries are relative to the input's x.
        int row = sampleIndex(top - i, myInverse(1, 1), myInverse(2, 1));
        row = row > in.getTopY() ? in.getTopY() : row < in.getY() ? in.getY() : row;
        myRowTable[size_t(i)] = row;
    }
    return true;
}

void
IM_ScalePointSample::getInputColumns(int firstCol, int lastCol, int &firstIn, int &lastIn) const
{
    const int x0 = myResultDesc.getWindow().getX();
    // Dividing undoes the multiplication in buildTableX(): 20 / 4 is column 5 again. The fallback
    // to 1 avoids a division by zero.
    const int channels = myInputDesc.getChannels() > 0 ? myInputDesc.getChannels() : 1;
    firstIn = myColumnTable[size_t(firstCol - x0)] / channels + myInputDesc.getWindow().getX();
    lastIn = myColumnTable[size_t(lastCol - x0)] / channels + myInputDesc.getWindow().getX();
}

bool
IM_ScalePointSample::getInputRows(int row, int &topRow, int &bottomRow) const
{
    // Both ends are the same row, which the table has already held to the input window.
    topRow = bottomRow = myRowTable[size_t(myResultDesc.getWindow().getTopY() - row)];
    return true;
}

void
IM_ScalePointSample::pointSampleLine(void *dst, const void *src) const
{
    // Source and destination have the same type here, so the result's depth stands for both lines.
    sampleForDepth(myResultDesc.getBitDepth(), dst, src, myInputDesc.getChannels(), myColumnTable,
                   sampleLine<uint8_t, uint8_t, same<uint8_t>>,
                   sampleLine<uint16_t, uint16_t, same<uint16_t>>,
                   sampleLine<float, float, same<float>>);
}

void
IM_ScalePointSample::resampleLineX(void *dst, const float *src) const
{
    // The float line is converted to the result's pixel type as it is sampled.
    sampleForDepth(myResultDesc.getBitDepth(), dst, src, myResultDesc.getChannels(), myColumnTable,
                   sampleLine<uint8_t, float, IMscaleFromUnits<uint8_t>>,
                   sampleLine<uint16_t, float, IMscaleFromUnits<uint16_t>>,
                   sampleLine<float, float, same<float>>);
}

void
IM_ScalePointSample::resampleInputLineX(float *dst, const void *src) const
{
    // Integer levels keep their number as floats, so 200 becomes 200.0 and is not brought to a
    // range of 0 to 1.
    sampleForDepth(myResultDesc.getBitDepth(), dst, src, myInputDesc.getChannels(), myColumnTable,
                   sampleLine<float, uint8_t, toUnits<uint8_t>>,
                   sampleLine<float, uint16_t, toUnits<uint16_t>>,
                   sampleLine<float, float, same<float>>);
}

void
IM_ScalePointSample::addInputLineY(float *accum, const void *src, int, int inRow) const
{
    // The line is assigned and not added, so accum needs no clearing. That works because a result
    // row has exactly one input row, and so the result row and a weight play no part.
    const IM_Region &in = myInputDesc.getWindow();
    const size_t channels = size_t(myInputDesc.getChannels());
    const size_t count = size_t(in.getWidth()) * channels;
    if (!src || inRow < in.getY() || inRow > in.getTopY())
    {
        std::vector<float> backing;
        backingUnits(backing);
        // The remainder steps through the channels pixel by pixel. With no channels count is 0, so
        // the division is never reached.
        for (size_t i = 0; i < count; ++i)
            accum[i] = backing[i % channels];
        return;
    }
    IMwithPixelType(
        myInputDesc.getBitDepth(),
        [&](auto pixel) {
            using T = decltype(pixel);
            // The pixel argument serves just to name the type; its value is not used.
            for (size_t i = 0; i < count; ++i)
                accum[i] = static_cast<const T *>(src)[i];
        },
        [] { OS_NOT_REACHED("Unknown pel type"); });
}

void
IM_ScalePointSample::addLineY(float *accum, const float *src, int, int) const
{
    // The count uses the result's width, since src here is a line that already has the result's
    // columns.
    const size_t count =
        size_t(myResultDesc.getWindow().getWidth()) * size_t(myResultDesc.getChannels());
    for (size_t i = 0; i < count; ++i)
        accum[i] = src[i];
}
