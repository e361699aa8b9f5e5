#include "IM_Scale.h"

#include "IM_BitDepth.h"
#include "IM_Filter.h"
#include "IM_Img.h"
#include "IM_ScaleBilinear.h"
#include "IM_ScaleFiltered.h"
#include "IM_ScalePointSample.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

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

template <typename T>
void
fillPixels(void *dst, const std::vector<float> &backing, int width, int channels)
{
    T *d = static_cast<T *>(dst);
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < channels; ++c)
            *d++ = IMfromFloat<T>(size_t(c) < backing.size() ? backing[size_t(c)] : 0.0f);
}

float
unitsOf(int depth)
{
    return depth == IM_BitDepth::UINT8 ? 255.0f : depth == IM_BitDepth::UINT16 ? 65535.0f : 1.0f;
}

} // namespace

IM_Scale::IM_Scale(int kind) : IM_FilterOp(kind)
{
}

IM_Scale::~IM_Scale() = default;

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
}

bool
IM_Scale::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.empty() ? nullptr : inputs[0];
    if (!checkNotNull("Input", input) || !checkNotNull("Result", result) ||
        !checkSameBitDepth("Input", "Result", input, result) ||
        !checkSameChannels("Input", "Result", input, result))
        return false;
    if (IM_BitDepth::getBytesPerChannel(result->getBitDepth()) == 0)
    {
        error(ERR_INVALID, "Bit depth");
        return false;
    }
    myInputDesc = *input;
    myResultDesc = *result;
    if (!initialize())
        return false;
    myMode = MODE_LINES;
    return runBands(result, input);
}

bool
IM_Scale::runTables(int mode)
{
    myMode = mode;
    bool ok = runThreaded(this);
    myMode = MODE_LINES;
    return ok;
}

bool
IM_Scale::threadedExecute(int threadIndex)
{
    int first = 0;
    int last = -1;
    switch (myMode)
    {
    case MODE_TABLE_X:
        last = getTableSizeX() - 1;
        if (!getThreadLines(threadIndex, last, first))
            return true;
        return buildTableX(first, last);
    case MODE_TABLE_Y:
        last = getTableSizeY() - 1;
        if (!getThreadLines(threadIndex, last, first))
            return true;
        return buildTableY(first, last);
    case MODE_LINES:
        return IM_FilterOp::threadedExecute(threadIndex);
    default:
        return true;
    }
}

bool
IM_Scale::tablesCurrent() const
{
    if (!myHaveKey || myKeyInput != myInputDesc.getWindow() ||
        myKeyResult != myResultDesc.getWindow() || myKeyChannels != myInputDesc.getChannels())
        return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (myKeyMatrix(r, c) != myMatrix(r, c))
                return false;
    return true;
}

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
    const float units = unitsOf(myInputDesc.getBitDepth());
    values.assign(size_t(myInputDesc.getChannels() > 0 ? myInputDesc.getChannels() : 0), 0.0f);
    for (size_t c = 0; c < values.size() && c < backing.size(); ++c)
        values[c] = backing[c] * units;
}

void
IM_Scale::backingLevels(std::vector<float> &values) const
{
    const std::vector<float> &backing = myInputDesc.getBackingColor();
    values.assign(size_t(myInputDesc.getChannels() > 0 ? myInputDesc.getChannels() : 0), 0.0f);
    for (size_t c = 0; c < values.size() && c < backing.size(); ++c)
    {
        switch (myInputDesc.getBitDepth())
        {
        case IM_BitDepth::UINT8:
            values[c] = float(IMquantize8(backing[c]));
            break;
        case IM_BitDepth::UINT16:
            values[c] = float(IMquantize16(backing[c]));
            break;
        default:
            values[c] = backing[c];
            break;
        }
    }
}

void
IM_Scale::addWeightedInputLine(float *accum, const void *src, int inRow, float w) const
{
    const IM_Region &in = myInputDesc.getWindow();
    const size_t channels = size_t(myInputDesc.getChannels());
    const size_t count = size_t(in.getWidth()) * channels;
    if (!src || inRow < in.getY() || inRow > in.getTopY())
    {
        std::vector<float> backing;
        backingUnits(backing);
        for (float &b : backing)
            b *= w;
        for (size_t i = 0; i < count; ++i)
            accum[i] += backing[i % channels];
        return;
    }
    switch (myInputDesc.getBitDepth())
    {
    case IM_BitDepth::UINT8:
        for (size_t i = 0; i < count; ++i)
            accum[i] += w * float(static_cast<const uint8_t *>(src)[i]);
        break;
    case IM_BitDepth::UINT16:
        for (size_t i = 0; i < count; ++i)
            accum[i] += w * float(static_cast<const uint16_t *>(src)[i]);
        break;
    case IM_BitDepth::FLOAT32:
        IMscaleAddWeighted(accum, static_cast<const float *>(src), w, count);
        break;
    default:
        OS_NOT_REACHED("Bad pel type");
    }
}

void
IM_Scale::addWeightedLine(float *accum, const float *src, float w) const
{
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
    switch (myResultDesc.getBitDepth())
    {
    case IM_BitDepth::UINT8:
        convertValues<uint8_t>(dst, src, count);
        break;
    case IM_BitDepth::UINT16:
        convertValues<uint16_t>(dst, src, count);
        break;
    case IM_BitDepth::FLOAT32:
        convertValues<float>(dst, src, count);
        break;
    default:
        OS_NOT_REACHED("Unknown pel type");
    }
}

int
IM_Scale::getCacheSlot(int inRow) const
{
    const int64_t y = myInputDesc.getWindow().getY();
    if (inRow < y || myCacheRows <= 0)
        return 0;
    return int((int64_t(inRow) - y) % myCacheRows);
}

bool
IM_Scale::isXFirst(int inW, int inH, int resW, int resH, int tapsX, int tapsY)
{
    const int64_t xFirst = int64_t(resW) * (int64_t(inH) * tapsX + int64_t(resH) * tapsY);
    const int64_t yFirst = int64_t(resH) * (int64_t(resW) * tapsX + int64_t(inW) * tapsY);
    return xFirst < yFirst;
}

void
IM_Scale::fillBackingRow(void *dst) const
{
    const int width = myResultDesc.getWindow().getWidth();
    const int channels = myResultDesc.getChannels();
    const std::vector<float> &backing = myInputDesc.getBackingColor();
    switch (myResultDesc.getBitDepth())
    {
    case IM_BitDepth::UINT8:
        fillPixels<uint8_t>(dst, backing, width, channels);
        break;
    case IM_BitDepth::UINT16:
        fillPixels<uint16_t>(dst, backing, width, channels);
        break;
    default:
        fillPixels<float>(dst, backing, width, channels);
        break;
    }
}

bool
IM_Scale::processLines(int lastRow, int firstRow)
{
    if (!myResult || !myInput || !myResult->getData())
        return false;
    if (myResult->getWidth() <= 0 || myResult->getChannels() <= 0)
        return true;
    if (myInput->getWidth() <= 0 || myInput->getHeight() <= 0 || !myInput->getData())
    {
        // Nothing to sample: every row is the backing colour.
        for (int row = lastRow; row >= firstRow; --row)
        {
            if (isAborted())
                return false;
            fillBackingRow(myResult->getLineAddr(row));
        }
        return true;
    }
    const int tapsX = getTapsX();
    const int tapsY = getTapsY();
    if (tapsY < 2 && tapsX < 2)
    {
        return pointPath(lastRow, firstRow);
    }
    if (tapsY < 2 || isXFirst(myInput->getWidth(), myInput->getHeight(), myResult->getWidth(),
                              myResult->getHeight(), tapsX, tapsY))
        return scaleXFirst(lastRow, firstRow);
    return scaleYFirst(lastRow, firstRow);
}

bool
IM_Scale::pointPath(int lastRow, int firstRow)
{
    for (int row = lastRow; row >= firstRow; --row)
    {
        if (isAborted())
            return false;
        int top = 0, bottom = 0;
        void *dst = myResult->getLineAddr(row);
        if (!getInputRows(row, top, bottom) || top < myInput->getY() || top > myInput->getTopY())
            fillBackingRow(dst);
        else
            pointSampleLine(dst, myInput->getLineAddr(top));
    }
    return true;
}

template <typename ADD, typename FINISH>
bool
IM_Scale::separableRows(int lastRow, int firstRow, float *accum, size_t values, ADD addRow,
                        FINISH finish)
{
    for (int row = lastRow; row >= firstRow; --row)
    {
        if (isAborted())
            return false;
        int top = 0, bottom = 0;
        void *dst = myResult->getLineAddr(row);
        if (!getInputRows(row, top, bottom))
        {
            fillBackingRow(dst);
            continue;
        }
        memset(accum, 0, values * sizeof(float));
        for (int inRow = top; inRow >= bottom; --inRow)
            addRow(row, inRow);
        finish(dst, accum);
    }
    return true;
}

bool
IM_Scale::scaleXFirst(int lastRow, int firstRow)
{
    const size_t values = size_t(myResult->getWidth()) * size_t(myResult->getChannels());
    const int rows = getTapsY() > 0 ? getTapsY() : 1;
    std::unique_ptr<float[]> accum(new (std::nothrow) float[values]);
    std::unique_ptr<float[]> ring(new (std::nothrow) float[values * size_t(rows)]);
    std::unique_ptr<int[]> tags(new (std::nothrow) int[size_t(rows)]);
    if (!accum || !ring || !tags)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    for (int i = 0; i < rows; ++i)
        tags[size_t(i)] = INT_MAX;
    std::vector<float> backing;
    backingUnits(backing);
    const int inY = myInput->getY();
    const int inTop = myInput->getTopY();
    return separableRows(
        lastRow, firstRow, accum.get(), values,
        [&](int row, int inRow) {
            const int slot = getCacheSlot(inRow) % rows;
            float *line = ring.get() + size_t(slot) * values;
            if (tags[size_t(slot)] != inRow)
            {
                tags[size_t(slot)] = inRow;
                if (inRow < inY || inRow > inTop)
                {
                    const size_t channels = backing.size();
                    for (size_t i = 0; i < values; ++i)
                        line[i] = backing[i % channels];
                }
                else
                    resampleInputLineX(line, myInput->getLineAddr(inRow));
            }
            addLineY(accum.get(), line, row, inRow);
        },
        [&](void *dst, const float *sum) { convertLine(dst, sum); });
}

bool
IM_Scale::scaleYFirst(int lastRow, int firstRow)
{
    const size_t values = size_t(myInput->getWidth()) * size_t(myInput->getChannels());
    std::unique_ptr<float[]> accum(new (std::nothrow) float[values > 0 ? values : 1]);
    if (!accum)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    const int inY = myInput->getY();
    const int inTop = myInput->getTopY();
    return separableRows(
        lastRow, firstRow, accum.get(), values,
        [&](int row, int inRow) {
            const bool inside = inRow >= inY && inRow <= inTop;
            addInputLineY(accum.get(), inside ? myInput->getLineAddr(inRow) : nullptr, row, inRow);
        },
        [&](void *dst, const float *sum) { resampleLineX(dst, sum); });
}
