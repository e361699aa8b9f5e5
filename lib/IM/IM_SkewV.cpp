#include "IM_SkewV.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_SkewAccum.h"
#include "IM_SkewLines.h"
#include "UT_Matrix3.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

typedef bool (*ColumnDriver)(IM_Img *result, const IM_Img *source, bool copyColumns,
                             int firstColumn, int lastColumn, float skew,
                             const IM_SkewAccum *record);

// The column drivers. Result column x walks source column x downwards:
// walk position p is source row -p, and the column's top pixel (row yTop)
// samples walk position kx - yTop, each pixel below it the next one.
template <typename T, bool RECORD>
bool
skewColumns(IM_Img *result, const IM_Img *source, bool copyColumns, int firstColumn,
            int lastColumn, float skew, const IM_SkewAccum *record)
{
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

    const bool buffered = copyColumns || IM_Op::sameData(source, result);
    std::vector<T> copy;
    if (buffered)
        copy.resize(size_t(channels) * size_t(height + 1));

    for (int x = firstColumn; x <= lastColumn; ++x)
    {
        if (IM_Op::isAborted())
            return false;
        D *dst = static_cast<D *>(result->getPixelAddr(x, yTop));
        if (!dst)
            return false;
        int start = 0, lead = 0;
        float offset = 0.0f;
        if (x < sx0 || x > sxL ||
            !IM_SkewFindSpan(k * double(x) - double(yTop), -syT, -sy0, height, start, lead, offset))
        {
            if constexpr (RECORD)
            {
                if (record->fillBacking)
                    IM_SkewBackingFill<float>(dst, height, dstRow, channels, backing);
            }
            else
                IM_SkewBackingFill<T>(dst, height, dstRow, channels, backing);
            continue;
        }
        const int todo = height - lead;
        const T *src = static_cast<const T *>(source->getPixelAddr(x, -start));
        if (!src)
            return false;
        int count = -sy0 - start + 1;
        ptrdiff_t srcStep = srcRow;
        if (buffered)
        {
            // The column reads at most one pixel past the result's height.
            if (count > todo + 1)
                count = todo + 1;
            T *to = copy.data();
            for (int j = 0; j < count; ++j, to += channels, src += srcRow)
                for (int i = 0; i < channels; ++i)
                    to[i] = src[i];
            src = copy.data();
            srcStep = channels;
        }
        if (lead > 0)
        {
            // Result pixels before the source's first pixel, written once the
            // source line is in the copy.
            if constexpr (RECORD)
            {
                if (record->fillBacking)
                    IM_SkewBackingFill<float>(dst, lead, dstRow, channels, backing);
            }
            else
                IM_SkewBackingFill<T>(dst, lead, dstRow, channels, backing);
            dst += ptrdiff_t(lead) * dstRow;
        }
        if constexpr (RECORD)
            IM_SkewStrideAccumLine<T>(src, dst, offset, count, todo, srcStep, dstRow, channels,
                                      record->fillBacking, record->accumulate, record->weight,
                                      backing);
        else
            IM_SkewStrideLine<T>(src, dst, offset, count, todo, srcStep, dstRow, channels,
                                 backing);
    }
    return true;
}

// [record][depth of the source]
const ColumnDriver theColumnDrivers[2][3] = {
    {skewColumns<uint8_t, false>, skewColumns<uint16_t, false>, skewColumns<float, false>},
    {skewColumns<uint8_t, true>, skewColumns<uint16_t, true>, skewColumns<float, true>},
};

} // namespace

IM_SkewV::~IM_SkewV()
{
    myAccum = nullptr;
}

UT_Matrix3
IM_SkewV::getMatrix(float skew)
{
    UT_Matrix3 m;
    m.shear(0.0f, skew);
    return m;
}

bool
IM_SkewV::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.empty())
        return false;
    result = inputDescs[0];
    IM_Region window = result.getWindow();
    window.transform(getMatrix(mySkew));
    result.setWindow(window);
    return true;
}

bool
IM_SkewV::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    if (!IM_Op::computeInputDescs(wanted, needed))
        return false;
    UT_Matrix3 inverse = getMatrix(mySkew);
    if (!inverse.invert())
        return false;
    needed.back().transform(inverse);
    return true;
}

bool
IM_SkewV::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!checkNotNull("Result", result) || !checkNotNull("Source", source))
        return false;
    if (myAccum ? !checkBitDepth("Result", result, IM_BitDepth::FLOAT32)
                : !checkSameBitDepth("Result", "Source", result, source))
        return false;
    if (!checkSameChannels("Result", "Source", result, source))
        return false;
    if (result->getWidth() <= 0 || result->getHeight() <= 0)
        return true;
    return runBands(result, source);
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
    const int depth = myInput->getBitDepth();
    if (depth < IM_BitDepth::UINT8 || depth > IM_BitDepth::FLOAT32)
        return false;
    return theColumnDrivers[myAccum ? 1 : 0][depth](myResult, myInput, myCopyColumns, firstColumn,
                                                     lastColumn, mySkew, myAccum);
}
