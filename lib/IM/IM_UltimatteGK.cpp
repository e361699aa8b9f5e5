#include "IM_UltimatteGK.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UltimatteGKRows.h"
#include "IM_UltimatteUtil.h"
#include "OS_Printf.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

typedef IM_UltimatteGKRows Rows;

template <typename T>
void
classifyLines(const UltGKControls &k, IM_Img *source, IM_Img *classes, int last, int first)
{
    const int w = source->getWidth(), ch = source->getChannels();
    for (int y = last; y >= first; --y)
        Rows::classifyLine<T>(k, w, ch, static_cast<const T *>(source->getLineAddr(y)),
                              static_cast<uint8_t *>(classes->getLineAddr(y)));
}

template <typename T>
bool
filterLines(const UltGKControls &k, IM_Img *result, IM_Img *source, IM_Img *classes, IM_Img *view,
            int last, int first)
{
    if (view)
    {
        for (int y = last; y >= first; --y)
            Rows::showFilterArea<T>(k, view->getWidth(), static_cast<const uint8_t *>(classes->getLineAddr(y)),
                                    view->getChannels(), static_cast<T *>(view->getLineAddr(y)));
        return true;
    }
    const IM_Region &sw = source->getWindow(), &rw = result->getWindow();
    const int y0 = sw.getY(), y1 = sw.getTopY();
    const bool nearLeft = rw.getX() - 2 < sw.getX();
    const bool nearRight = sw.getLastX() < rw.getLastX() + 2;
    const int resultX = rw.getX() - sw.getX();
    const size_t scratchSize = Rows::getScratchSize(sw.getWidth());
    std::unique_ptr<double[]> scratch(new (std::nothrow) double[(scratchSize + sizeof(double) - 1) / sizeof(double)]);
    if (!scratch)
        return false;
    for (int y = last; y >= first; --y)
    {
        if (IM_Op::isAborted())
            return false;
        // Lines +2 to -2, folded back at the source's top and bottom lines
        // and kept inside its window.
        int lines[5];
        lines[0] = y == y1 ? y - 1 : y == y1 - 1 ? y : y + 2;
        lines[1] = y == y1 ? y : y + 1;
        lines[2] = y;
        lines[3] = y == y0 ? y : y - 1;
        lines[4] = y == y0 ? y + 1 : y == y0 + 1 ? y : y - 2;
        const T *src[5];
        const uint8_t *cls[5];
        for (int r = 0; r < 5; ++r)
        {
            const int line = std::min(std::max(lines[r], y0), y1);
            src[r] = static_cast<const T *>(source->getLineAddr(line));
            cls[r] = static_cast<const uint8_t *>(classes->getLineAddr(line));
        }
        Rows::filterLine<T>(k, rw.getWidth(), resultX, sw.getWidth(), source->getChannels(), src, cls,
                            static_cast<T *>(result->getLineAddr(y)), nearLeft, nearRight, scratch.get());
    }
    return true;
}

typedef void (*ClassifyFn)(const UltGKControls &, IM_Img *, IM_Img *, int, int);
typedef bool (*FilterFn)(const UltGKControls &, IM_Img *, IM_Img *, IM_Img *, IM_Img *, int, int);
const ClassifyFn theClassify[3] = {classifyLines<uint8_t>, classifyLines<uint16_t>, classifyLines<float>};
const FilterFn theFilter[3] = {filterLines<uint8_t>, filterLines<uint16_t>, filterLines<float>};

} // namespace

IM_UltimatteGK::~IM_UltimatteGK() { IM_UltimatteGKRows::freeControls(myControls); }

bool
IM_UltimatteGK::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_Op::computeResultDesc(inputDescs, result))
        return false;
    if (myShowFilterArea)
        result.setChannels(4);
    IM_Region w = result.getWindow();
    w.intersect(myRegion);
    result.setWindow(w);
    return true;
}

bool
IM_UltimatteGK::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    IM_Region r = wanted;
    if (!myShowFilterArea)
        r.expand(2, 2);
    needed.push_back(r);
    return true;
}

int
IM_UltimatteGK::getMaxValue() const
{
    return mySource ? IM_UltimatteUtil::getMaxValue(mySource->getBitDepth()) : 0;
}

bool
IM_UltimatteGK::prepareControls()
{
    IM_UltimatteGKRows::freeControls(myControls);
    myControls = IM_UltimatteGKRows::createControls(getMaxValue());
    if (!myControls)
        return false;
    for (int c = 0; c < 3; ++c)
        myControls->mySampleColor[c] = IM_UltimatteUtil::clampBacking(mySampleColor[c]);
    myControls->myBackingColor = IM_UltimatteUtil::getBackingIndex(
        myControls->mySampleColor[0], myControls->mySampleColor[1], myControls->mySampleColor[2]);
    IM_UltimatteGKRows::setControl(myControls, Rows::DENSITY, myMatteDensity);
    IM_UltimatteGKRows::setControl(myControls, Rows::GLOSS, myBlackGloss);
    IM_UltimatteGKRows::setControl(myControls, Rows::FILTER_RED, myScreenFilter[0]);
    IM_UltimatteGKRows::setControl(myControls, Rows::FILTER_GREEN, myScreenFilter[1]);
    IM_UltimatteGKRows::setControl(myControls, Rows::FILTER_BLUE, myScreenFilter[2]);
    IM_UltimatteGKRows::setControl(myControls, Rows::FILTER_ORPHANS, myFilterOrphans ? 1.0f : 0.0f);
    IM_UltimatteGKRows::setControl(myControls, Rows::MATTE_GAIN, 50); // a matte gain of 1
    IM_UltimatteGKRows::updateGains(myControls);
    return true;
}

bool
IM_UltimatteGK::run(IM_Img *result, IM_Img *source, IM_Img *view)
{
    mySource = source;
    myAreaView = view;
    myFilterArea = IM_Img::create(IM_ImgDesc(source->getWindow(), IM_BitDepth::UINT8, 1), "Filter Area");
    bool ok = myFilterArea && prepareControls();
    if (ok)
    {
        // Every class line the second phase reads: the result's lines and
        // two beyond them, inside the source.
        const IM_Region &sw = source->getWindow(), &rw = result->getWindow();
        myClassFirst = std::max(sw.getY(), rw.getY() - 2);
        myClassLast = std::min(sw.getTopY(), rw.getTopY() + 2);
        myResult = result;
        myClassifying = true;
        ok = runThreaded(this);
        myClassifying = false;
        ok = ok && runThreaded(this);
    }
    delete myFilterArea;
    myFilterArea = nullptr;
    myAreaView = nullptr;
    mySource = nullptr;
    myResult = nullptr;
    return ok;
}

bool
IM_UltimatteGK::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    if (!myShowFilterArea)
    {
        if (!result || !source)
            return false;
        if (!checkSameChannels("Result", "Source", result, source) ||
            !checkSameBitDepth("Result", "Source", result, source))
            return false;
        if (!source->getWindow().contains(result->getWindow()))
        {
            error(ERR_NOT_INSIDE, "Result", "Source");
            return false;
        }
        // The classes read red, green and blue of every pixel.
        if (source->getChannels() < 3)
        {
            error(ERR_NEEDS_CHANNELS, "Source", 3);
            return false;
        }
        return run(result, source, nullptr);
    }
    if (!result || result->getChannels() != 4)
    {
        error(ERR_NEEDS_CHANNELS, "Filter Area", 4);
        return false;
    }
    if (!source)
        return false;
    if (!checkSameBitDepth("Filter Area", "Source", result, source))
        return false;
    if (result->getWidth() != source->getWidth() || result->getHeight() != source->getHeight())
    {
        error(ERR_NOT_SAME_SIZE, "Filter Area", "Source");
        return false;
    }
    if (source->getChannels() < 3)
    {
        error(ERR_NEEDS_CHANNELS, "Source", 3);
        return false;
    }
    // The view is drawn line by line from the source's lines.
    if (!(result->getWindow() == source->getWindow()))
    {
        error(ERR_NOT_INSIDE, "Filter Area", "Source");
        return false;
    }
    return run(result, source, result);
}

bool
IM_UltimatteGK::threadedExecute(int threadIndex)
{
    if (!myClassifying)
        return IM_BandOp::threadedExecute(threadIndex);
    int last = myClassLast, first = myClassFirst;
    if (last < first || !getThreadLines(threadIndex, last, first))
        return true;
    const int depth = mySource->getBitDepth();
    if (depth < IM_BitDepth::UINT8 || depth > IM_BitDepth::FLOAT32)
        OS_NOT_REACHED("Unknown bit depth"); // images have one of the three depths
    theClassify[depth](*myControls, mySource, myFilterArea, last, first);
    return true;
}

bool
IM_UltimatteGK::processLines(int lastLine, int firstLine)
{
    const int depth = myResult->getBitDepth();
    if (depth < IM_BitDepth::UINT8 || depth > IM_BitDepth::FLOAT32)
        OS_NOT_REACHED("Unknown bit depth"); // images have one of the three depths
    return theFilter[depth](*myControls, myResult, mySource, myFilterArea, myAreaView, lastLine, firstLine);
}
