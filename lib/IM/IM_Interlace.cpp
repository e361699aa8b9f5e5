/*
 * Weaves two images into one by copying whole lines, choosing the source by the parity of the
 * result's line number. The descriptor methods size the result and split a wanted region between
 * the inputs. execute checks the images, makes views of the parts to read and starts the band run,
 * in which processLines picks the copy loop for the mode. Each band works out its own starting
 * lines, so bands do not depend on one another's progress.
 */
#include "IM_Interlace.h"

#include "IM_BitDepth.h"
#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_UnaryLines.h"
#include "IM_UtilImagePair.h"
#include "OS_Printf.h"

#include <cstdint>
#include <cstring>

namespace {

// Testing the low bit also works below zero: -1 & 1 is 1, whereas -1 % 2 would be -1 and fail a
// comparison with 1.
inline bool
isOdd(int line)
{
    return (line & 1) != 0;
}

// Frames: result line y from A's or B's line y by its parity. Line y of
// an image run in place is its own source and stays.
template <typename T>
bool
IMinterlaceFrames(IM_Img *result, const IM_Img *a, const IM_Img *b, int lastLine, int firstLine,
                  bool oddLinesFromA)
{
    const size_t bytes = size_t(result->getWidth()) * size_t(result->getChannels()) * sizeof(T);
    IM_UnaryLines::Band lines(nullptr, nullptr, lastLine, firstLine);
    for (int y; lines.next(y);)
    {
        const void *from = (isOdd(y) == oddLinesFromA ? a : b)->getLineAddr(y);
        void *to = result->getLineAddr(y);
        // memcpy must not be given overlapping ranges, and a line run in place has the same
        // address on both sides.
        if (to != from)
            memcpy(to, from, bytes);
    }
    return !lines.aborted();
}

// Fields: the result's lines from its top down take the next line of A or
// B by their parity, each view read from its top line down. The lines
// above the band are counted first, so that a band starting anywhere reads
// the field lines the whole window's pass would.
template <typename T>
bool
IMinterlaceFields(IM_Img *result, const IM_Img *a, const IM_Img *b, int lastLine, int firstLine,
                  bool oddLinesFromA)
{
    const size_t bytes = size_t(result->getWidth()) * size_t(result->getChannels()) * sizeof(T);
    const int top = result->getTopY();
    // Counts the result lines that earlier bands cover; it is 0 for the band that starts at the
    // top.
    const int above = top - lastLine;
    // The lines above alternate from the top line's field on.
    const int aboveFromA = isOdd(top) == oddLinesFromA ? (above + 1) / 2 : above / 2;
    int lineA = a->getTopY() - aboveFromA;
    int lineB = b->getTopY() - (above - aboveFromA);
    IM_UnaryLines::Band lines(nullptr, nullptr, lastLine, firstLine);
    for (int y; lines.next(y);)
    {
        // Only the field that supplies the line moves down, so each field is used up without gaps
        // while y passes over both parities.
        const void *from = isOdd(y) == oddLinesFromA ? a->getLineAddr(lineA--)
                                                     : b->getLineAddr(lineB--);
        memcpy(result->getLineAddr(y), from, bytes);
    }
    return !lines.aborted();
}

} // namespace

IM_Interlace::~IM_Interlace() = default;

int
IM_Interlace::getNumInputs() const
{
    return 2;
}

bool
IM_Interlace::canRunInPlace(int) const
{
    // In the fields mode a line lands on a different line of the frame, so writing over an input
    // could destroy lines still to be read.
    return !myInputsAreFields;
}

bool
IM_Interlace::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    IM_ImgDesc desc;
    if (!IM_Op::computeResultDesc(inputDescs, desc))
        return false;
    if (myInputsAreFields)
    {
        IM_Region window = desc.getWindow();
        // Indexing both descriptors relies on the base call above having refused any other count.
        window.setHeight(inputDescs[0].getWindow().getHeight() +
                         inputDescs[1].getWindow().getHeight());
        desc.setWindow(window);
    }
    result = desc;
    return true;
}

bool
IM_Interlace::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    // The regions are appended, so entries the caller already has stay in front and A's region is
    // found at this index.
    const size_t first = needed.size();
    if (!IM_Op::computeInputDescs(wanted, needed))
        return false;
    if (!myInputsAreFields)
        return true;
    const int h = wanted.getHeight();
    const bool topFromA = isOdd(wanted.getTopY()) == myOddLinesFromA;
    // When the height is odd, the field that supplies the top line gives one more: of 5 lines
    // starting with A, A gives 3 and B 2. A height of 1 leaves the other field an empty region,
    // which makeFieldViews accepts.
    const int heightA = topFromA ? (h + 1) / 2 : h / 2;
    needed[first].setHeight(heightA);
    needed[first + 1].setHeight(h - heightA);
    return true;
}

bool
IM_Interlace::checkFieldsFit(const char *resultName, const char *inputsName, const IM_Img *result,
                             const IM_Img *a, const IM_Img *b)
{
    if (!result || !a || !b)
        return false;
    // Only the height changes, so the result must also keep within A's columns. Fields of 240
    // lines each allow a result anywhere in a box of 480.
    IM_Region stacked = a->getWindow();
    stacked.setHeight(a->getHeight() + b->getHeight());
    Rules fit = inputRules(inputsName);
    fit.resultName = resultName;
    fit.sourceHolds = &result->getWindow();
    fit.sourceExtent = &stacked;
    bool done = false;
    return IM_UnaryLines::checkRules(result, a, fit, done);
}

bool
IM_Interlace::makeFieldViews(const IM_Img *result, const std::vector<IM_Img *> &inputs,
                             std::vector<IM_Img *> &views)
{
    static const char *const names[2] = {"SourceA", "SourceB"};
    std::vector<IM_Region> regions;
    // Using the same split as the descriptor pass gives each view just as many lines as the weave
    // takes from it.
    computeInputDescs(result->getWindow(), regions);
    views.assign(2, nullptr);
    for (int k = 0; k < 2; ++k)
    {
        IM_Img *field = inputs[size_t(k)];
        const IM_Region &region = regions[size_t(k)];
        // A field that gives no line is never read.
        if (region.isEmpty() || field->getWindow() == region)
        {
            // The input itself serves as the view here, so a view is not necessarily a new image.
            views[size_t(k)] = field;
            continue;
        }
        Rules held = inputRules(names[k]);
        held.resultName = "Result";
        held.sourceHolds = &region;
        bool done = false;
        // The field must hold its region before a sub-image of it is requested.
        if (!IM_UnaryLines::checkRules(result, field, held, done))
            return false;
        views[size_t(k)] = field->getSubImage(region);
        if (!views[size_t(k)])
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
    }
    return true;
}

bool
IM_Interlace::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *a = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *b = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!a || !b)
        return false;
    // A and B at one place, of one depth and channel count; frames of one
    // size too.
    Rules pair;
    pair.resultName = "SourceA";
    pair.sourceName = "SourceB";
    pair.sourceCoversResult = false;
    // Fields may differ in height, as the 3 and 2 lines that make a frame of 5.
    pair.sameSize = !myInputsAreFields;
    pair.sameOffset = true;
    if (!checkInput(a, b, pair) || !result)
        return false;
    if (!myInputsAreFields)
    {
        // The result inside both frames.
        Rules inside = inputRules("SourceA");
        inside.resultName = "Result";
        inside.sourceCoversResult = true;
        if (!checkInput(result, a, inside))
            return false;
        inside.sourceName = "SourceB";
        if (!checkInput(result, b, inside))
            return false;
    }
    else if (!checkFieldsFit("Result", "Sources", result, a, b))
        return false;
    // The result of the sources' depth and channel count.
    Rules like;
    like.resultName = "Result";
    like.sourceName = "Sources";
    like.sourceCoversResult = false;
    if (!checkInput(result, a, like))
        return false;

    const std::vector<IM_Img *> sources = {a, b};
    std::vector<IM_Img *> views;
    bool ok;
    if (myInputsAreFields)
        ok = makeFieldViews(result, sources, views);
    else
    {
        IM_UtilImagePair::matchRegions(result, sources, views);
        ok = views[0] && views[1];
    }
    if (ok)
        ok = runBands(result, views[0], views[1]);
    // Runs after a failure too, since A's view may exist when B's could not be made. The sources
    // go along because a view can be the input itself.
    IM_UtilImagePair::releaseRegions(sources, views);
    return ok;
}

bool
IM_Interlace::processLines(int lastLine, int firstLine)
{
    IM_Img *r = myResult;
    const IM_Img *a = myInputA;
    const IM_Img *b = myInputB;
    const bool fields = myInputsAreFields;
    const bool fromA = myOddLinesFromA;
    // The result's depth can stand for all three images because execute refuses a run in which
    // they differ. The type matters only through its size, as no sample is interpreted.
    return IMwithPixelType(
        r->getBitDepth(),
        [&](auto sample) {
            using T = decltype(sample);
            return fields ? IMinterlaceFields<T>(r, a, b, lastLine, firstLine, fromA)
                          : IMinterlaceFrames<T>(r, a, b, lastLine, firstLine, fromA);
        },
        []() -> bool { OSnotReached(__FILE__, __LINE__, "Unknown bit depth"); });
}
