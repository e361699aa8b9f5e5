/*
 * Runs the screen smoothing as two threaded passes. The first writes one class byte per source
 * pixel into a temporary image; the second reads source and classes together and writes the
 * filtered lines or a picture of the classes. execute calls runLines once for each pass with the
 * same rules, and checkRun builds the class image and the controls for the first pass and keeps
 * them for the second. The passes stay apart because a filtered line needs the classes of lines up
 * to two away, which may belong to another thread's band.
 */
#include "IM_UltimatteGK.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UltimatteGKRows.h"
#include "IM_UltimatteUtil.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

typedef IM_UltimatteGKRows Rows;

} // namespace

// The classes of the band's lines of the source.
struct IM_UltimatteGK::Classified
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        const auto &gk = static_cast<const IM_UltimatteGK &>(op);
        const IM_Img *source = band.getSource();
        IM_Img *classes = gk.myFilterArea;
        if (!gk.myControls || !classes)
            return false;
        // The class image has the source's window, so the same y addresses the same line in both,
        // and both lines start at the source's left edge.
        const int w = source->getWidth(), ch = source->getChannels();
        int y;
        while (band.next(y))
            Rows::classifyLine<T>(*gk.myControls, w, ch, static_cast<const T *>(source->getLineAddr(y)),
                                  static_cast<uint8_t *>(classes->getLineAddr(y)));
        return true;
    }
};

// The band's result lines filtered from the source's lines and classes
// around them, or the classes drawn.
struct IM_UltimatteGK::Filtered
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        const auto &gk = static_cast<const IM_UltimatteGK &>(op);
        const UltGKControls *controls = gk.myControls;
        const IM_Img *source = band.getSource(), *classes = gk.myFilterArea;
        IM_Img *result = band.getResult();
        if (!controls || !classes)
            return false;
        const UltGKControls &k = *controls;
        int y;
        if (gk.myShowFilterArea)
        {
            // Class and view lines are walked from column 0 together. That is right only because
            // execute demands a view of the source's size and window.
            while (band.next(y))
                Rows::showFilterArea<T>(k, result->getWidth(), static_cast<const uint8_t *>(classes->getLineAddr(y)),
                                        result->getChannels(), static_cast<T *>(result->getLineAddr(y)));
            return true;
        }
        const IM_Region &sw = source->getWindow(), &rw = result->getWindow();
        const int y0 = sw.getY(), y1 = sw.getTopY();
        // True when the result starts in the source's first two columns, where a window reaching
        // two columns left would leave the source; filterLine then folds its columns. With a
        // source from x 0 and a result from x 10 there is no fold on the left, and resultX is 10.
        const bool nearLeft = rw.getX() - 2 < sw.getX();
        const bool nearRight = sw.getLastX() < rw.getLastX() + 2;
        const int resultX = rw.getX() - sw.getX();
        const size_t scratchSize = Rows::getScratchSize(sw.getWidth());
        // Allocated as doubles, with the byte count rounded up, so that the column sums kept in it
        // are aligned. Each band has its own, as filterLine overwrites it for every line.
        std::unique_ptr<double[]> scratch(new (std::nothrow) double[(scratchSize + sizeof(double) - 1) / sizeof(double)]);
        if (!scratch)
            return false;
        while (band.next(y))
        {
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
                // Needed for very low sources: with a single line the folds above give y - 1 and y
                // + 1, and both must come back to y.
                const int line = std::min(std::max(lines[r], y0), y1);
                src[r] = static_cast<const T *>(source->getLineAddr(line));
                cls[r] = static_cast<const uint8_t *>(classes->getLineAddr(line));
            }
            Rows::filterLine<T>(k, rw.getWidth(), resultX, sw.getWidth(), source->getChannels(), src, cls,
                                static_cast<T *>(result->getLineAddr(y)), nearLeft, nearRight, scratch.get());
        }
        return true;
    }
};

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
    // The view draws each pixel from its own class alone, so it needs no margin.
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

// Builds fresh controls for the run, dropping those of the run before. The sample colour, backing
// index, density, gloss and matte gain must all be in place before updateGains, which derives the
// gains from them.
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
IM_UltimatteGK::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *source = inputs.empty() ? nullptr : inputs[0];
    Rules rules;
    rules.sourceRequired = true;
    rules.sourceName = "Source";
    // The filter reads two lines and columns around the result's pixels:
    // the bands read the whole source, which holds the result window.
    rules.sourceCoversResult = false;
    if (!myShowFilterArea)
    {
        if (!result || !source)
            return false;
        rules.resultName = "Result";
        // The classes read red, green and blue of every pixel.
        rules.minChannels = 3;
        rules.sourceHolds = &result->getWindow();
    }
    else
    {
        // The view's four channels, drawn line by line from the source's
        // lines: the source of its size, holding its window (of one size,
        // the same window), with red, green and blue.
        if (!checkImage("Filter Area", result, 4))
            return false;
        if (!source)
            return false;
        rules.resultName = "Filter Area";
        rules.sameChannels = false;
        rules.sameSize = true;
        rules.minChannels = 3;
        rules.minChannelsFirst = true;
        if (!result->getWindow().isEmpty())
            rules.sourceHolds = &result->getWindow();
    }
    // Makes threadedExecute hand out the class lines instead of the result's lines. It must be
    // false again before the second runLines.
    myClassifying = true;
    bool ok = runLines(result, source, rules, IM_DepthBands<Classified>::theBands);
    myClassifying = false;
    ok = ok && runLines(result, source, rules, IM_DepthBands<Filtered>::theBands);
    // Done on failure as well as success. The pointer must return to null, because checkRun takes
    // a class image that exists as the sign of the second pass. The controls stay until the next
    // run or the destructor.
    delete myFilterArea;
    myFilterArea = nullptr;
    mySource = nullptr;
    return ok;
}

bool
IM_UltimatteGK::checkRun(const IM_Img &result, const IM_Img &source)
{
    const IM_Region &sw = source.getWindow(), &rw = result.getWindow();
    // The filter phase runs with the classes of the classing phase.
    if (myFilterArea)
        return true;
    // Set before prepareControls, which sizes the value table by this image's bit depth.
    mySource = &source;
    // Covers the whole source window for simple addressing, though only the lines from
    // myClassFirst to myClassLast are filled. If the controls then fail, execute deletes it.
    myFilterArea = IM_Img::create(IM_ImgDesc(sw, IM_BitDepth::UINT8, 1), "Filter Area");
    if (!myFilterArea || !prepareControls())
        return false;
    // Every class line the filter phase reads: the result's lines and two
    // beyond them, inside the source.
    myClassFirst = std::max(sw.getY(), rw.getY() - 2);
    myClassLast = std::min(sw.getTopY(), rw.getTopY() + 2);
    return true;
}

bool
IM_UltimatteGK::threadedExecute(int threadIndex)
{
    if (!myClassifying)
        return IM_UnaryLines::threadedExecute(threadIndex);
    // The first pass covers more lines than the result has, so it shares out its own range. Copies
    // are passed because getThreadLines narrows them to this thread's part; an empty range or no
    // part counts as success.
    int last = myClassLast, first = myClassFirst;
    if (last < first || !getThreadLines(threadIndex, last, first))
        return true;
    return runBand(last, first);
}
