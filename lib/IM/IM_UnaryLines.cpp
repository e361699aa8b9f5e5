/*
 * Checks a result and a source against a set of rules, then runs a kernel chosen by the source's
 * bit depth over the result's lines. The runLines functions keep the kernel in myLine or myBand
 * while the bands run and clear it afterwards. startLines and processRun split the same work
 * around a run object, taking the kernel from getRunBands instead of the fields, and runPass runs
 * a further kernel on images given directly. The checks must come first, because the kernel tables
 * are indexed by depth without another test.
 */
#include "IM_UnaryLines.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_OpRun.h"
#include "IM_UtilImagePair.h"

#include <algorithm>
#include <cstring>

namespace {

// The source's rows copied as they are.
struct CopiedRows
{
    template <typename T>
    static bool band(const IM_UnaryLines &, IM_UnaryLines::Band &band)
    {
        // The length comes from the result alone, so the source must already match it in depth and
        // channels: 100 pixels of four uint16_t channels copy 800 bytes per row.
        const size_t bytes = size_t(band.getWidth()) * size_t(band.getChannels()) * sizeof(T);
        void *result;
        const void *source;
        while (band.next(result, source))
            memcpy(result, source, bytes);
        return true;
    }
};

} // namespace

IM_UnaryLines::~IM_UnaryLines() = default;

// A null result is allowed and gives width and channels of 0, which runPass needs for units that
// are not result lines. The position starts at the last line.
IM_UnaryLines::Band::Band(IM_Img *result, const IM_Img *source, int lastLine, int firstLine)
    : myResult(result), mySource(source), myLine(lastLine), myLastLine(lastLine),
      myFirstLine(firstLine),
      myWidth(result ? result->getWidth() : 0), myChannels(result ? result->getChannels() : 0)
{
}

bool
IM_UnaryLines::checkRun(const IM_Img &, const IM_Img &)
{
    return true;
}

// The source is passed by reference because checkImages may replace it with the result. checkRun
// is reached only when the rules hold and work remains, which is why it can take both images as
// references.
bool
IM_UnaryLines::prepareRun(IM_Img *result, IM_Img *&source, const Rules &rules, bool &done)
{
    return checkImages(result, source, rules, done) && (done || checkRun(*result, *source));
}

bool
IM_UnaryLines::checkImages(IM_Img *result, IM_Img *&source, const Rules &rules, bool &done)
{
    // A source left null here, because the rules require one, is rejected later by checkRules
    // instead of turning into an in-place run.
    if (rules.resultIsSource || (!source && !rules.sourceRequired))
        source = result;
    return checkRules(result, source, rules, done);
}

// The first broken rule adds its error and ends the checks, so their order decides which error a
// call with several faults gets. Moving a check also risks reading an image before its null test.
bool
IM_UnaryLines::checkRules(const IM_Img *result, const IM_Img *source, const Rules &rules,
                          bool &done)
{
    done = false;
    const char *r = rules.resultName;
    const char *s = rules.sourceName;
    // This runs before the null test, so a missing result is reported as lacking channels, not as
    // a null image.
    if (rules.channelsOfResultOnly &&
        (!result || result->getChannels() != rules.channels))
    {
        error(ERR_NEEDS_CHANNELS, r, rules.channels);
        return false;
    }
    // The count both images must have, 0 for any.
    const int channels = rules.channelsOfResultOnly ? 0 : rules.channels;
    if (rules.sourceCheckedFirst && !checkNotNull(s, source))
        return false;
    if (!checkNotNull(r, result))
        return false;
    // A missing source has none of the channels asked for.
    if (rules.sourceChannels > 0 &&
        !(rules.sourceChannelsOr > 0
              ? checkChannelsEither(s, source, rules.sourceChannels, rules.sourceChannelsOr)
              : checkChannels(s, source, rules.sourceChannels)))
        return false;
    if (rules.minChannelsFirst && rules.minChannels > 0 &&
        (!source || source->getChannels() < rules.minChannels))
    {
        error(ERR_NEEDS_CHANNELS, s, rules.minChannels);
        return false;
    }
    if (!checkNotNull(s, source))
        return false;
    // Ends the checks with success, so the window, depth and channel rules below are not applied
    // to images that share their data.
    if (rules.sharedDataDone && sameData(result, source))
    {
        done = true;
        return true;
    }
    if (rules.emptyWindowDone && result->getWindow().isEmpty())
    {
        done = true;
        return true;
    }
    // An image holds its own window, even an empty one.
    const bool inside = source == result || source->getWindow().contains(result->getWindow());
    if (rules.notInsideText && !inside)
    {
        error(ERR_TEXT, rules.notInsideText);
        return false;
    }
    if ((rules.sameSize && !checkSameSize(r, s, result, source)) ||
        (rules.sameOffset && !checkSameOffset(r, s, result, source)))
        return false;
    const char *dr = rules.depthResultName ? rules.depthResultName : r;
    const char *ds = rules.depthSourceName ? rules.depthSourceName : s;
    if (!rules.anyDepth)
    {
        // A fixed result depth replaces the comparison of the two depths, unless sourceDepthToo
        // asks for both.
        if (rules.resultDepth >= 0 && !checkBitDepth(r, result, rules.resultDepth))
            return false;
        if ((rules.resultDepth < 0 || rules.sourceDepthToo) &&
            (rules.depthNamedSourceFirst ? !checkSameBitDepth(ds, dr, source, result)
                                         : !checkSameBitDepth(dr, ds, result, source)))
            return false;
    }
    const char *cr = rules.channelsResultName ? rules.channelsResultName : r;
    const char *cs = rules.channelsSourceName ? rules.channelsSourceName : s;
    if (channels > 0)
    {
        // The kernels read the source as pixels of the same channels.
        if (!checkChannels(cr, result, channels) || !checkChannels(cs, source, channels))
            return false;
    }
    else if (rules.sameChannels)
    {
        if (rules.channelsNamedSourceFirst ? !checkSameChannels(cs, cr, source, result)
                                           : !checkSameChannels(cr, cs, result, source))
            return false;
    }
    // A fixed channel count has already settled this, so the minimum matters only when channels is
    // 0, which includes the case where only the result's count was prescribed.
    if (!rules.minChannelsFirst && channels <= 0 && source->getChannels() < rules.minChannels)
    {
        error(ERR_NEEDS_CHANNELS, cs, rules.minChannels);
        return false;
    }
    if (channels <= 0 && result->getChannels() < rules.resultMinChannels)
    {
        error(ERR_NEEDS_CHANNELS, cr, rules.resultMinChannels);
        return false;
    }
    const int rc = result->getChannels();
    const int sc = source->getChannels();
    // With sourceChannelsPast at 4, a result of 5 channels needs a source of at least 5, while a
    // result of 3 accepts a source of 1. With sameChannelsFrom at 3, a source of 1 needs a result
    // of exactly 3 and a source of 4 a result of 4.
    if ((rules.sourceChannelsPast > 0 && rc > rules.sourceChannelsPast && sc < rc) ||
        (rules.sameChannelsFrom > 0 && rc != std::max(sc, rules.sameChannelsFrom)))
    {
        if (rules.channelsNamedSourceFirst)
            error(ERR_NOT_SAME_CHANNELS, cs, cr);
        else
            error(ERR_NOT_SAME_CHANNELS, cr, cs);
        return false;
    }
    if (rules.sourceDepth >= 0 && !checkBitDepth(s, source, rules.sourceDepth))
        return false;
    if (rules.sourceCoversResult && !inside)
    {
        error(ERR_NOT_INSIDE, r, s);
        return false;
    }
    const IM_Region &extent = rules.sourceExtent ? *rules.sourceExtent : source->getWindow();
    if (rules.sourceHolds && !extent.contains(*rules.sourceHolds))
    {
        error(ERR_NOT_INSIDE, r, s);
        return false;
    }
    // The source's depth later indexes the kernel table, so an unknown code must stop here. The
    // result's depth needs its own test only under anyDepth; otherwise a rule above has tied it to
    // the source or to a fixed depth.
    if (IM_BitDepth::getBytesPerChannel(source->getBitDepth()) == 0 ||
        (rules.anyDepth && IM_BitDepth::getBytesPerChannel(result->getBitDepth()) == 0))
    {
        error(ERR_INVALID, "Bit depth");
        return false;
    }
    return true;
}

bool
IM_UnaryLines::checkImage(const char *name, const IM_Img *image, int channels, int depth)
{
    if (!checkChannels(name, image, channels))
        return false;
    // A negative depth accepts any depth that has a size in bytes.
    if (depth >= 0)
        return checkBitDepth(name, image, depth);
    if (IM_BitDepth::getBytesPerChannel(image->getBitDepth()) == 0)
    {
        error(ERR_INVALID, "Bit depth");
        return false;
    }
    return true;
}

bool
IM_UnaryLines::checkChannelCount(const char *name, const IM_Img *image, int least, int most)
{
    if (image && image->getChannels() >= least && image->getChannels() <= most)
        return true;
    // The error names the bound that was missed: for 3 to 4 channels, an image of 5 reports 4,
    // while an image of 2 or a missing one reports 3.
    error(ERR_NEEDS_CHANNELS, name, image && image->getChannels() > most ? most : least);
    return false;
}

bool
IM_UnaryLines::checkChannelPicked(const char *name, const IM_Img *image, int channel)
{
    if (channel < 0)
    {
        error(ERR_NEEDS_CHANNELS, name, 1);
        return false;
    }
    // Channel numbers start at 0, so picking channel 3 needs at least 4 channels.
    return checkChannelCount(name, image, channel + 1);
}

IM_UnaryLines::Rules
IM_UnaryLines::inputRules(const char *name, bool required)
{
    Rules rules;
    rules.sourceName = name;
    rules.sourceRequired = required;
    rules.sourceCoversResult = false;
    rules.sameChannels = false;
    rules.anyDepth = true;
    return rules;
}

// Turning off sourceCoversResult makes runKernel pass the source through sourcePart instead of
// cutting it to the result's window, so the kernel can reach pixels around each position.
IM_UnaryLines::Rules
IM_UnaryLines::readAround(const char *resultName, const char *sourceName)
{
    Rules rules;
    rules.sourceRequired = true;
    rules.sourceCoversResult = false;
    rules.resultName = resultName;
    rules.sourceName = sourceName;
    return rules;
}

// By default the kernel reads the source as it is. An override can leave a new image in the last
// argument, which runKernel keeps alive until its bands have ended.
IM_Img *
IM_UnaryLines::sourcePart(IM_Img *, IM_Img *source, std::unique_ptr<IM_Img> &)
{
    return source;
}

bool
IM_UnaryLines::runKernel(IM_Img *result, IM_Img *source, const Rules &rules)
{
    if (!rules.sourceCoversResult)
    {
        std::unique_ptr<IM_Img> made;
        IM_Img *input = sourcePart(result, source, made);
        bool ok = input != nullptr;
        if (ok && rules.backingOutsideSource)
        {
            IM_Region overlap = result->getWindow();
            // Worked out separately because cropToOverlap also fails when the windows do overlap,
            // and the two cases need opposite results.
            const bool overlaps = overlap.intersect(source->getWindow());
            IM_Img *inside = nullptr, *insideSource = nullptr;
            if (IM_UtilImagePair::cropToOverlap(result, source, inside, insideSource))
            {
                ok = runKernelBands(inside, input, rules);
                IM_UtilImagePair::releaseOverlap(result, source, inside, insideSource);
            }
            else
            {
                // Without an overlap the whole result is the backing
                // colour; with one, the fill or the part failed.
                ok = !overlaps;
            }
        }
        else if (ok)
            ok = runKernelBands(result, input, rules);
        // processLines prefers myBand to myLine, so a band kernel left behind would be run in
        // place of the line kernel of a later call.
        myLine = nullptr;
        myBand = nullptr;
        return ok;
    }
    IM_Img *input = nullptr;
    // input is the image to read and made the one to release afterwards; a null input means the
    // part could not be had, and the run fails.
    IM_Img *made = IM_UtilImagePair::matchRegion(result, source, input);
    bool ok = false;
    if (input)
        ok = runKernelBands(result, input, rules);
    myLine = nullptr;
    myBand = nullptr;
    IM_UtilImagePair::release(made);
    return ok;
}

bool
IM_UnaryLines::runKernelBands(IM_Img *result, IM_Img *input, const Rules &rules)
{
    if (!rules.callingThread)
        return runBands(result, input);
    // Does what runBands does, but handles all lines as one band on the calling thread.
    myResult = result;
    myInput = input;
    const bool ok = processLines(result->getTopY(), result->getY());
    myResult = nullptr;
    myInput = nullptr;
    return ok;
}

bool
IM_UnaryLines::runLines(IM_Img *result, IM_Img *source, const Rules &rules, const Line *lines)
{
    bool done = false;
    if (!prepareRun(result, source, rules, done))
        return false;
    // A null table still goes through all the checks and then succeeds without touching a pixel.
    if (done || !lines)
        return true;
    myLine = lines[source->getBitDepth()];
    return runKernel(result, source, rules);
}

bool
IM_UnaryLines::runLines(IM_Img *result, IM_Img *source, const Rules &rules,
                        const BandKernel *bands)
{
    bool done = false;
    if (!prepareRun(result, source, rules, done))
        return false;
    if (done || !bands)
        return true;
    myBand = bands[source->getBitDepth()];
    return runKernel(result, source, rules);
}

bool
IM_UnaryLines::runLines(IM_Img *result, IM_Img *source, int channels, const Line *lines)
{
    Rules rules;
    rules.channels = channels;
    return runLines(result, source, rules, lines);
}

bool
IM_UnaryLines::copyBox(IM_Img *result, IM_Img *source, const IM_Region &box, const Rules &rules)
{
    // A null result is passed on, so that the rules report it rather than this function.
    IM_Img *part = result ? result->getSubImage(box) : nullptr;
    if (result && !part)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    Rules boxRules = rules;
    // The box's source must be cut to the same window, since the copy pairs rows by position.
    boxRules.sourceCoversResult = true;
    const bool ok = runLines(part, source, boxRules, IM_DepthBands<CopiedRows>::theBands);
    delete part;
    return ok;
}

bool
IM_UnaryLines::matchBeside(const IM_Img &result, IM_Img *image, const char *resultName,
                           const char *name, IM_Img *&beside)
{
    beside = nullptr;
    // A missing image is no error here: beside stays null and the caller must allow for that.
    if (!image)
        return true;
    if (!checkInside(resultName, name, &result, image) ||
        !checkSameBitDepth(resultName, name, &result, image))
        return false;
    // A sub-image that cannot be made adds its error.
    IM_UtilImagePair::matchRegion(&result, image, beside);
    return beside != nullptr;
}

void
IM_UnaryLines::releaseBeside(const IM_Img *image, IM_Img *&beside)
{
    if (beside != image)
        IM_UtilImagePair::release(beside);
    beside = nullptr;
}

bool
IM_UnaryLines::checkBesideDepth(const IM_Img &first, const char *firstName, const IM_Img &second,
                                const char *secondName)
{
    return checkSameBitDepth(firstName, secondName, &first, &second);
}

// Unless this is overridden, startRun fails before looking at any image.
bool
IM_UnaryLines::getRunRules(Rules &) const
{
    return false;
}

const IM_UnaryLines::BandKernel *
IM_UnaryLines::getRunBands() const
{
    return nullptr;
}

bool
IM_UnaryLines::startRun(IM_OpRun &run)
{
    Rules rules;
    return getRunRules(rules) && startLines(run, rules);
}

bool
IM_UnaryLines::startLines(IM_OpRun &run, const Rules &rules)
{
    IM_Img *result = run.getResult();
    IM_Img *source = run.getInput(0);
    bool done = false;
    if (!prepareRun(result, source, rules, done))
        return false;
    if (done)
    {
        run.setDone();
        return true;
    }
    IM_Img *input = nullptr;
    IM_Img *made = IM_UtilImagePair::matchRegion(result, source, input);
    if (!input)
        return false;
    // The run takes over the cut sub-image, so that processRun finds a source lined up with the
    // result under input 0.
    if (made)
        run.replaceInput(0, made);
    return true;
}

bool
IM_UnaryLines::processRun(const IM_OpRun &run, int lastLine, int firstLine)
{
    const BandKernel *bands = getRunBands();
    Rules rules;
    getRunRules(rules);
    IM_Img *result = run.getResult();
    const IM_Img *source = rules.resultIsSource ? result : run.getInput(0);
    if (!bands || !result || !source)
        return false;
    // Tested before the data pointers, so an empty result succeeds even if it has no pixels.
    if (result->getWidth() <= 0)
        return true;
    if (!result->getData() || !source->getData())
    {
        error(ERR_NULL_IMAGE, !result->getData() ? "result data" : "source data");
        return false;
    }
    Band band(result, source, lastLine, firstLine);
    // A kernel may return true after its lines were cut short, as CopiedRows does whenever next
    // ends, so an abort has to be asked for separately.
    return bands[source->getBitDepth()](*this, band) && !band.aborted();
}

// Takes units rather than lines and serves band kernels only; a run that set just myLine fails
// here.
bool
IM_UnaryLines::runBand(int lastUnit, int firstUnit)
{
    if (!myBand || !myResult->getData() || !myInput->getData())
        return false;
    Band band(myResult, myInput, lastUnit, firstUnit);
    return myBand(*this, band) && !band.aborted();
}

bool
IM_UnaryLines::processLines(int lastLine, int firstLine)
{
    const int width = myResult->getWidth();
    if (width <= 0)
        return true;
    if (!myResult->getData() || !myInput->getData())
        return false;
    if (myBand)
    {
        Band band(myResult, myInput, lastLine, firstLine);
        return myBand(*this, band) && !band.aborted();
    }
    const Line line = myLine;
    if (!line)
        return false;
    for (int y = lastLine; y >= firstLine; --y)
    {
        if (isAborted())
            return false;
        // Both images are addressed with the same y, which relies on the source having been
        // matched to the result's window.
        line(myResult->getLineAddr(y), myInput->getLineAddr(y), width);
    }
    return true;
}

// The images go straight into each Band, leaving myResult, myInput and myBand untouched.
bool
IM_UnaryLines::runPass(IM_Img *result, const IM_Img *source, int lastUnit, int firstUnit,
                       BandKernel pass)
{
    if (!pass)
        return false;
    // Result lines are cut as the run's lines are, one band per worker,
    // whose kernel keeps what it prepares across its lines; units that
    // are no result lines in pieces whose edges depend on the range alone.
    return runUnitBands(lastUnit, firstUnit, result ? UnitCut::THREADS : UnitCut::PIECES,
                        [&](int last, int first) {
                            Band band(result, source, last, first);
                            return pass(*this, band) && !band.aborted();
                        });
}
