/*
 * Runs the shared part of resampling: checking, table passes, the choice of path and the row
 * loops, while subclasses supply the tables and the line arithmetic. execute checks the images,
 * records their descriptions, lets initialize prepare the tables and only then starts the pass
 * over the result's lines, which reads those tables. In that pass scaleLines sends each band to
 * point sampling or to one of two separable orders. The separable paths sum into float buffers
 * owned by the band, so bands share only the tables and the images.
 */
#include "IM_Scale.h"

#include "IM_DepthTable.h"
#include "IM_Filter.h"
#include "IM_Img.h"
#include "IM_ScaleBilinear.h"
#include "IM_ScaleFiltered.h"
#include "IM_ScalePointSample.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// A float in pixel units into a sample: integers clamped and rounded half
// up, NaN giving 0; floats unchanged.
template <typename T>
void
convertValues(void *dst, const float *src, size_t count)
{
    T *d = static_cast<T *>(dst);
    for (size_t i = 0; i < count; ++i)
        d[i] = IMscaleFromUnits<T>(src[i]);
}

// The backing colour is normalised and goes straight to the sample type here, without passing
// through pixel units. Channels beyond the colour's length become 0.
template <typename T>
void
fillPixels(void *dst, const std::vector<float> &backing, int width, int channels)
{
    T *d = static_cast<T *>(dst);
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < channels; ++c)
            *d++ = IMfromFloat<T>(size_t(c) < backing.size() ? backing[size_t(c)] : 0.0f);
}

// accum[i] += w * src[i] for i < count, the source's values of type T.
template <typename T>
void
addWeightedValues(float *accum, const void *src, float w, size_t count)
{
    // Float input can use the eight-at-a-time loop directly. Integer samples are converted one by
    // one and enter the sum at their own scale, which is already pixel units.
    if constexpr (std::is_same<T, float>::value)
        IMscaleAddWeighted(accum, static_cast<const float *>(src), w, count);
    else
        for (size_t i = 0; i < count; ++i)
            accum[i] += w * float(static_cast<const T *>(src)[i]);
}


} // namespace

IM_Scale::IM_Scale(int kind) : IM_FilterOp(kind)
{
}

IM_Scale::~IM_Scale() = default;

// The caller owns the returned object. The filter type is checked only for the filtered kinds, so
// kinds 0 and 1 accept any value there.
IM_Scale *
IM_Scale::create(int kind, int filterType, int windowType, float blur, float mitchellB,
                 float mitchellC, float kaiserAlpha)
{
    switch (kind)
    {
    case 0:
        return new IM_ScalePointSample;
    case 1:
        return new IM_ScaleBilinear;
    case 2:
    case 3:
    case 4:
        if (filterType < IM_Filter::BOX || filterType > IM_Filter::LANCZOS3)
        {
            error(ERR_INVALID, "Filter type");
            return nullptr;
        }
        return new IM_ScaleFiltered(kind, filterType, windowType, blur, mitchellB, mitchellC,
                                    kaiserAlpha);
    default:
        error(ERR_INVALID, "Resampling kind");
        return nullptr;
    }
}

void
IM_Scale::setDescs(const IM_ImgDesc &inputDesc, const IM_ImgDesc &resultDesc)
{
    myInputDesc = inputDesc;
    myResultDesc = resultDesc;
    // The line functions of the descriptions' pixel types, picked once.
    myConvert = IMwithPixelType(
        resultDesc.getBitDepth(),
        [](auto pixel) -> ConvertFn { return &convertValues<decltype(pixel)>; },
        []() -> ConvertFn { return nullptr; });
    // A result of undetermined depth is filled as float.
    myFill = IMwithPixelType(
        resultDesc.getBitDepth(), [](auto pixel) -> FillFn { return &fillPixels<decltype(pixel)>; },
        []() -> FillFn { return &fillPixels<float>; });
    // Chosen by the input's depth, since it reads input lines; the other two write result lines
    // and follow the result's depth.
    myAddWeighted = IMwithPixelType(
        inputDesc.getBitDepth(),
        [](auto pixel) -> AddFn { return &addWeightedValues<decltype(pixel)>; },
        []() -> AddFn { return nullptr; });
}

bool
IM_Scale::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.empty() ? nullptr : inputs[0];
    Rules rules = readAround("Result", "Input");
    rules.channelsNamedSourceFirst = true;
    rules.depthNamedSourceFirst = true;
    // No line function is passed, so this call serves for the checks. They must come first,
    // because the next step dereferences both images.
    if (!runLines(result, input, rules, static_cast<const Line *>(nullptr)))
        return false;
    setDescs(*input, *result);
    // The tables depend on the descriptions just set, so initialize cannot run before setDescs.
    if (!initialize())
        return false;
    // The lines read input rows of their own choosing, and an input
    // without pixels gives every line the backing colour: the lines are a
    // pass of their own after the tables'.
    return runPass(result, input, result->getTopY(), result->getY(), &linesPass);
}

bool
IM_Scale::runTables(int mode)
{
    // The units of a table pass are table entries, not image rows, so no images are passed and the
    // range runs from the last entry to 0.
    if (mode == MODE_TABLE_X)
        return runPass(nullptr, nullptr, getTableSizeX() - 1, 0, &tableXPass);
    if (mode == MODE_TABLE_Y)
        return runPass(nullptr, nullptr, getTableSizeY() - 1, 0, &tableYPass);
    return true;
}

// Each band builds the entries of its own units, which no other band
// writes; the tables are the operation's, built before any line runs.
bool
IM_Scale::tableXPass(const IM_UnaryLines &op, Band &band)
{
    // Passes receive the operation as const, but filling the tables changes it. The cast relies on
    // the object being non-const, which holds because runTables is itself a non-const method.
    IM_Scale &scale = const_cast<IM_Scale &>(static_cast<const IM_Scale &>(op));
    return scale.buildTableX(band.getFirstLine(), band.getLastLine());
}

bool
IM_Scale::tableYPass(const IM_UnaryLines &op, Band &band)
{
    IM_Scale &scale = const_cast<IM_Scale &>(static_cast<const IM_Scale &>(op));
    return scale.buildTableY(band.getFirstLine(), band.getLastLine());
}

bool
IM_Scale::linesPass(const IM_UnaryLines &op, Band &band)
{
    return static_cast<const IM_Scale &>(op).scaleLines(band);
}

bool
IM_Scale::tablesCurrent() const
{
    if (!myHaveKey || myKeyInput != myInputDesc.getWindow() ||
        myKeyResult != myResultDesc.getWindow() || myKeyChannels != myInputDesc.getChannels())
        return false;
    // Elements are compared exactly, so the slightest change of the matrix forces a rebuild. A NaN
    // element never equals itself and so makes the tables count as out of date each time.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (myKeyMatrix(r, c) != myMatrix(r, c))
                return false;
    return true;
}

// To be called only once both tables are complete. prepareTables drops the old key before it
// starts, so a build that fails midway is not mistaken for a current one.
void
IM_Scale::rememberTables()
{
    myHaveKey = true;
    myKeyInput = myInputDesc.getWindow();
    myKeyResult = myResultDesc.getWindow();
    myKeyChannels = myInputDesc.getChannels();
    myKeyMatrix = myMatrix;
}

void
IM_Scale::backingUnits(std::vector<float> &values) const
{
    const std::vector<float> &backing = myInputDesc.getBackingColor();
    // The product is not rounded: a backing value of 0.5 in an 8-bit image becomes 127.5.
    // backingLevels is the variant that goes through the sample type and yields whole levels for
    // integer depths.
    const float units = IMpixelUnits(myInputDesc.getBitDepth());
    values.assign(size_t(myInputDesc.getChannels() > 0 ? myInputDesc.getChannels() : 0), 0.0f);
    for (size_t c = 0; c < values.size() && c < backing.size(); ++c)
        values[c] = backing[c] * units;
}

void
IM_Scale::backingLevels(std::vector<float> &values) const
{
    const std::vector<float> &backing = myInputDesc.getBackingColor();
    values.assign(size_t(myInputDesc.getChannels() > 0 ? myInputDesc.getChannels() : 0), 0.0f);
    // Extra colour values are ignored, and channels without one keep the 0 from assign.
    const size_t count = std::min(values.size(), backing.size());
    IMwithPixelType(
        myInputDesc.getBitDepth(),
        [&](auto pixel) {
            using T = decltype(pixel);
            for (size_t c = 0; c < count; ++c)
                values[c] = float(IMfromFloat<T>(backing[c]));
        },
        [&] {
            // With an undetermined depth there are no levels to quantise to, so the values are
            // taken as they are.
            for (size_t c = 0; c < count; ++c)
                values[c] = backing[c];
        });
}

void
IM_Scale::addWeightedInputLine(float *accum, const void *src, int inRow, float w) const
{
    const IM_Region &in = myInputDesc.getWindow();
    const size_t channels = size_t(myInputDesc.getChannels());
    const size_t count = size_t(in.getWidth()) * channels;
    // Either sign of a missing row is enough: a null pointer or a row number outside the window.
    // The backing colour is still weighted, so rows beyond the edge count towards the filter's sum
    // like real ones.
    if (!src || inRow < in.getY() || inRow > in.getTopY())
    {
        std::vector<float> backing;
        backingUnits(backing);
        for (float &b : backing)
            b *= w;
        // Samples are interleaved, so the index modulo the channel count picks the channel. With
        // no channels count is 0 and the modulo is never evaluated.
        for (size_t i = 0; i < count; ++i)
            accum[i] += backing[i % channels];
        return;
    }
    if (!myAddWeighted)
        OS_NOT_REACHED("Bad pel type");
    myAddWeighted(accum, src, w, count);
}

void
IM_Scale::addWeightedLine(float *accum, const float *src, float w) const
{
    // Sized by the result's width, unlike addWeightedInputLine; this one serves lines that have
    // already been resampled horizontally.
    const size_t count =
        size_t(myResultDesc.getWindow().getWidth()) * size_t(myResultDesc.getChannels());
    IMscaleAddWeighted(accum, src, w, count);
}

bool
IM_Scale::transformRegion(IM_Region &region) const
{
    region.transform(myMatrix);
    return true;
}

bool
IM_Scale::inverseTransformRegion(IM_Region &region) const
{
    // The inversion works on a copy, so myMatrix keeps the forward transform.
    UT_Matrix3 inverse = myMatrix;
    if (!inverse.invert())
    {
        error(ERR_TEXT, "Couldn't invert scale matrix");
        return false;
    }
    region.transform(inverse);
    return true;
}

void
IM_Scale::convertLine(void *dst, const float *src) const
{
    const size_t count = size_t(myResultDesc.getWindow().getWidth()) *
                         size_t(myResultDesc.getChannels() > 0 ? myResultDesc.getChannels() : 0);
    if (!myConvert)
        OS_NOT_REACHED("Unknown pel type");
    myConvert(dst, src, count);
}

int
IM_Scale::getCacheSlot(int inRow) const
{
    // Consecutive rows take consecutive slots: with the lowest input row 10 and 4 cached rows,
    // rows 10 to 13 use slots 0 to 3 and row 14 reuses slot 0. Rows below the input all map to
    // slot 0, which also avoids a negative remainder. The 64-bit difference cannot overflow.
    const int64_t y = myInputDesc.getWindow().getY();
    if (inRow < y || myCacheRows <= 0)
        return 0;
    return int((int64_t(inRow) - y) % myCacheRows);
}

bool
IM_Scale::isXFirst(float scaleX, float scaleY, int tapsX, int tapsY)
{
    // A result row reads 1 / |scaleY| input rows and a result column
    // 1 / |scaleX| input columns. Horizontal first filters those rows at
    // the result's width and sums them: tapsX / |scaleY| + tapsY taps per
    // result pixel. Vertical first sums input lines at the input's width
    // and filters the sum: tapsY / |scaleX| + tapsX. Both sides times
    // |scaleX| |scaleY| keep the comparison free of divisions.
    const double sx = std::fabs(double(scaleX)), sy = std::fabs(double(scaleY));
    // Written as negated comparisons so that a NaN factor is caught as well as 0.
    if (!(sx > 0.0) || !(sy > 0.0) || !std::isfinite(sx) || !std::isfinite(sy))
        return false;
    // With factors 0.5 and 2 and 4 taps each way, xFirst is 0.5 * (4 + 4 * 2) = 6 and yFirst is 2
    // * (4 + 4 * 0.5) = 12, so the horizontal pass goes first. With both factors 0.5 each side is
    // 3, and the tie goes to vertical first.
    const double xFirst = sx * (double(tapsX) + double(tapsY) * sy);
    const double yFirst = sy * (double(tapsY) + double(tapsX) * sx);
    return xFirst < yFirst;
}

void
IM_Scale::fillBackingRow(void *dst) const
{
    const int width = myResultDesc.getWindow().getWidth();
    const int channels = myResultDesc.getChannels();
    myFill(dst, myInputDesc.getBackingColor(), width, channels);
}

bool
IM_Scale::scaleLines(Band &band) const
{
    IM_Img *result = band.getResult();
    const IM_Img *input = band.getSource();
    if (!result || !input || !result->getData())
        return false;
    // A result without columns or channels has nothing to write and counts as success, whereas
    // missing images or result data are a failure.
    if (result->getWidth() <= 0 || result->getChannels() <= 0)
        return true;
    if (input->getWidth() <= 0 || input->getHeight() <= 0 || !input->getData())
    {
        // Nothing to sample: every row is the backing colour.
        for (int row; band.next(row);)
            fillBackingRow(result->getLineAddr(row));
        return true;
    }
    const int tapsX = getTapsX();
    const int tapsY = getTapsY();
    // Fewer than two taps both ways means each result pixel comes from one input pixel, so no
    // float lines are needed.
    if (tapsY < 2 && tapsX < 2)
    {
        return pointPath(band);
    }
    // With a single vertical tap there is no column sum worth doing at the input's width, so
    // horizontal first is taken without comparing costs.
    if (tapsY < 2 || isXFirst(myMatrix(0, 0), myMatrix(1, 1), tapsX, tapsY))
        return scaleXFirst(band);
    return scaleYFirst(band);
}

bool
IM_Scale::pointPath(Band &band) const
{
    IM_Img *result = band.getResult();
    const IM_Img *input = band.getSource();
    for (int row; band.next(row);)
    {
        int top = 0, bottom = 0;
        void *dst = result->getLineAddr(row);
        // Only the top row counts here; bottom is filled in but not used. The range test is needed
        // because getInputRows may name rows outside the input.
        if (!getInputRows(row, top, bottom) || top < input->getY() || top > input->getTopY())
            fillBackingRow(dst);
        else
            pointSampleLine(dst, input->getLineAddr(top));
    }
    return true;
}

template <typename ADD, typename FINISH>
bool
IM_Scale::separableRows(Band &band, float *accum, size_t values, ADD addRow, FINISH finish) const
{
    IM_Img *result = band.getResult();
    for (int row; band.next(row);)
    {
        int top = 0, bottom = 0;
        void *dst = result->getLineAddr(row);
        if (!getInputRows(row, top, bottom))
        {
            fillBackingRow(dst);
            continue;
        }
        // The accumulator is reused for each row of the band, and addRow only adds to it, so it
        // must be cleared or the previous row would show through.
        memset(accum, 0, values * sizeof(float));
        for (int inRow = top; inRow >= bottom; --inRow)
            addRow(row, inRow);
        finish(dst, accum);
    }
    return true;
}

bool
IM_Scale::scaleXFirst(Band &band) const
{
    const IM_Img *result = band.getResult();
    const IM_Img *input = band.getSource();
    const size_t values = size_t(result->getWidth()) * size_t(result->getChannels());
    // One ring line per vertical tap, so the rows one result row reads can stay cached together.
    // Neighbouring result rows mostly read the same input rows, and each then needs its horizontal
    // filtering only once while it stays in the ring.
    const int rows = getTapsY() > 0 ? getTapsY() : 1;
    std::unique_ptr<float[]> accum(new (std::nothrow) float[values]);
    std::unique_ptr<float[]> ring(new (std::nothrow) float[values * size_t(rows)]);
    std::unique_ptr<int[]> tags(new (std::nothrow) int[size_t(rows)]);
    if (!accum || !ring || !tags)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    // INT_MAX marks a slot as empty, since no line has been computed for it yet.
    for (int i = 0; i < rows; ++i)
        tags[size_t(i)] = INT_MAX;
    std::vector<float> backing;
    backingUnits(backing);
    const int inY = input->getY();
    const int inTop = input->getTopY();
    return separableRows(
        band, accum.get(), values,
        [&](int row, int inRow) {
            // The slot is counted modulo myCacheRows, which the subclass sets separately from the
            // tap count; the second modulo keeps it inside this ring.
            const int slot = getCacheSlot(inRow) % rows;
            float *line = ring.get() + size_t(slot) * values;
            // The tag tells which input row the slot holds. Two rows that share a slot therefore
            // cost a recomputation but never mix, because the line is used right after this test.
            if (tags[size_t(slot)] != inRow)
            {
                tags[size_t(slot)] = inRow;
                if (inRow < inY || inRow > inTop)
                {
                    // The line is already at the result's width and a constant colour needs no
                    // filtering, so the backing colour is written directly. The channel count is
                    // the input's, which the checks in execute require to match the result's.
                    const size_t channels = backing.size();
                    for (size_t i = 0; i < values; ++i)
                        line[i] = backing[i % channels];
                }
                else
                    resampleInputLineX(line, input->getLineAddr(inRow));
            }
            // The vertical weight is applied only while adding, so the cached line stays
            // unweighted and can serve other result rows with different weights.
            addLineY(accum.get(), line, row, inRow);
        },
        [&](void *dst, const float *sum) { convertLine(dst, sum); });
}

bool
IM_Scale::scaleYFirst(Band &band) const
{
    const IM_Img *input = band.getSource();
    // The sum is kept at the input's width, because the horizontal filter runs only once per
    // result row, on the finished sum. No ring is needed: input lines are added straight from the
    // image.
    const size_t values = size_t(input->getWidth()) * size_t(input->getChannels());
    std::unique_ptr<float[]> accum(new (std::nothrow) float[values > 0 ? values : 1]);
    if (!accum)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    const int inY = input->getY();
    const int inTop = input->getTopY();
    return separableRows(
        band, accum.get(), values,
        [&](int row, int inRow) {
            const bool inside = inRow >= inY && inRow <= inTop;
            // A null line stands for a row outside the input, and addInputLineY then uses the
            // backing colour. getLineAddr is called only for rows the input has.
            addInputLineY(accum.get(), inside ? input->getLineAddr(inRow) : nullptr, row, inRow);
        },
        [&](void *dst, const float *sum) { resampleLineX(dst, sum); });
}
