/*
 * Runs a two-input blend: execute checks both inputs, runParts makes one worker and cuts the
 * result window by which inputs cover it, runPart carries out the mode word of each part, and
 * processLines computes a band of lines. The worker, the mode word and the images of the run are
 * fields, set before the bands start and only read by them. One object can therefore serve only
 * one run at a time.
 */
#include "IM_BinaryOp.h"

#include "IM_BinaryLine.h"
#include "IM_BinaryOpLine.h"
#include "IM_BitDepth.h"
#include "IM_GetLineBackingColor.h"
#include "IM_Img.h"
#include "IM_UtilParts.h"

#include <cstddef>
#include <memory>
#include <new>

namespace {

// Of two depth codes, the lower or higher; an undetermined depth yields to
// a known one.
int
chooseDepth(int a, int b, bool higher)
{
    // Settled before the comparison, because the unknown code 3 would otherwise win as the higher
    // depth.
    if (a == IM_BitDepth::UNKNOWN)
        return b;
    if (b == IM_BitDepth::UNKNOWN)
        return a;
    // For codes 0 and 2 this gives 2 when the higher is wanted and 0 when the lower is.
    return (a < b) == higher ? b : a;
}

// Line y of an input; null for an absent input or a line outside its
// window (an input handed on whole to a worker that does not read it).
const void *
lineOf(const IM_Img *image, int y)
{
    if (!image || y < image->getY() || y > image->getTopY())
        return nullptr;
    return image->getLineAddr(y);
}

} // namespace

IM_BinaryOp::~IM_BinaryOp()
{
    delete myLine;
    myLine = nullptr;
}

int
IM_BinaryOp::getNumInputs() const
{
    return 2;
}

bool
IM_BinaryOp::canRunInPlace(int) const
{
    return true;
}

int
IM_BinaryOp::refineMode(int mode, const std::vector<float> &, const std::vector<float> &)
{
    return mode;
}

bool
IM_BinaryOp::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 2)
        return false;
    const IM_ImgDesc &a = inputDescs[0];
    const IM_ImgDesc &b = inputDescs[1];
    IM_ImgDesc desc = a;
    IM_Region window = a.getWindow();
    window.unionWith(b.getWindow());
    desc.setWindow(window);
    if (myDepthRule == DEPTH_B)
        desc.setBitDepth(b.getBitDepth());
    else if (myDepthRule == DEPTH_LOWER || myDepthRule == DEPTH_HIGHER)
        desc.setBitDepth(
            chooseDepth(a.getBitDepth(), b.getBitDepth(), myDepthRule == DEPTH_HIGHER));
    result = desc;
    return true;
}

bool
IM_BinaryOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *a = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *b = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!result || !a)
        return false;
    // Each input of the result's channel count, of any depth and window.
    Rules rules = inputRules("sourceA");
    // The channel count is enforced here for both inputs, as the same rules are reused for B; the
    // checks in runPart leave it free.
    rules.sameChannels = true;
    if (!checkInput(result, a, rules))
        return false;
    // Tested only after A's check, so an unsuitable A reports its error even when B is missing.
    if (!b)
        return false;
    rules.sourceName = "sourceB";
    if (!checkInput(result, b, rules))
        return false;
    return runParts(result, a, b);
}

bool
IM_BinaryOp::runParts(IM_Img *result, IM_Img *a, IM_Img *b)
{
    if (!result)
        return false;
    // Stored before the first refineMode call, which may read them through getRunDepthA and
    // getRunDepthB.
    myRunDepthA = a ? a->getBitDepth() : int(IM_BitDepth::UNKNOWN);
    myRunDepthB = b ? b->getBitDepth() : int(IM_BitDepth::UNKNOWN);
    delete myLine;
    myLine = createLine(result->getBitDepth(), myRunDepthA, myRunDepthB);
    if (!myLine)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }

    const std::vector<float> backingA = a ? a->getBackingColor() : std::vector<float>();
    const std::vector<float> backingB = b ? b->getBackingColor() : std::vector<float>();
    const IM_Region &r = result->getWindow();
    // An absent input has an empty window: it covers nothing.
    std::vector<IM_Region> windows(2);
    if (a)
        windows[0] = a->getWindow();
    if (b)
        windows[1] = b->getWindow();

    std::vector<IM_Region> parts;
    IM_UtilParts::getOutside(r, windows, parts);
    // Not skipped when parts is empty, unlike the cells below, so refineMode sees PART_NONE even
    // when the inputs cover the whole result.
    bool ok = runPart(refineMode(PART_NONE, backingA, backingB), parts, result, a, b);

    // The A-only, B-only and both parts: the cells of the two windows.
    const struct
    {
        // Bit 0 stands for A's window and bit 1 for B's. In a result of columns 0 to 9, with A on
        // 0 to 5 and B on 4 to 9, cell 1 is 0 to 3, cell 2 is 6 to 9 and cell 3 is 4 to 5.
        unsigned cell;
        int word;
    } cells[3] = {{1u, PART_A_ONLY}, {2u, PART_B_ONLY}, {3u, PART_BOTH}};
    for (const auto &cell : cells)
    {
        if (!ok)
            break;
        IM_UtilParts::getCell(r, windows, cell.cell, parts);
        if (parts.empty())
            continue;
        ok = runPart(refineMode(cell.word, backingA, backingB), parts, result, a, b);
    }

    // The loop breaks instead of returning on a failure, so that the worker is freed here either
    // way.
    delete myLine;
    myLine = nullptr;
    return ok;
}

bool
IM_BinaryOp::runPart(int mode, const std::vector<IM_Region> &parts, IM_Img *result, IM_Img *a,
                     IM_Img *b)
{
    switch (mode & MODE_ACTION)
    {
    case MODE_FILL:
        return IM_UtilParts::fill(result, parts, result->getBackingColor());
    case MODE_COPY_A:
    case MODE_COPY_B:
    {
        const bool copyA = (mode & MODE_ACTION) == MODE_COPY_A;
        IM_Img *source = copyA ? a : b;
        // A blend may call runParts with an absent input, so the source is checked again: copying
        // from a null one fails the run.
        if (!checkInput(result, source, inputRules(copyA ? "sourceA" : "sourceB")))
            return false;
        return IM_UtilParts::copy(result, source, parts);
    }
    case MODE_PROCESS:
        break;
    default:
        // Counts as success, so a blend can leave a part alone by refining its word to action 0.
        return true;
    }

    // A word that reads an absent input cannot be run.
    const bool readsA = (mode & (MODE_A_PART | MODE_A_BACKING)) != 0;
    const bool readsB = (mode & (MODE_B_PART | MODE_B_BACKING)) != 0;
    if ((readsA && !checkInput(result, a, inputRules("sourceA"))) ||
        (readsB && !checkInput(result, b, inputRules("sourceB"))))
        return false;

    bool ok = true;
    for (const IM_Region &part : parts)
    {
        if (part.isEmpty())
            continue;
        // Each box is run on its own, with the result and the flagged inputs cut to the same box,
        // so that a given pixel index means the same place in all their lines.
        std::unique_ptr<IM_Img> subResult(IM_UtilParts::getSubImage(result, part, "result"));
        std::unique_ptr<IM_Img> subA, subB;
        ok = subResult != nullptr;
        if (ok && (mode & MODE_A_PART))
        {
            subA.reset(IM_UtilParts::getSubImage(a, part, "sourceA"));
            ok = subA != nullptr;
        }
        if (ok && (mode & MODE_B_PART))
        {
            subB.reset(IM_UtilParts::getSubImage(b, part, "sourceB"));
            ok = subB != nullptr;
        }
        if (ok)
        {
            // Must be set before runBands, since processLines reads it to choose between an
            // input's own lines and its backing colour.
            myMode = mode;
            // An input that was not cut goes in whole; for a backing part only its depth, channel
            // count and colour are needed, not its lines.
            ok = runBands(subResult.get(), subA ? subA.get() : a, subB ? subB.get() : b);
        }
        if (!ok)
            break;
    }
    return ok;
}

bool
IM_BinaryOp::processLines(int lastLine, int firstLine)
{
    // Several threads may be in here at once, so the backing line and the scratch storage below
    // are locals of each band.
    const IM_BinaryOpLine *line = myLine;
    IM_Img *result = myResult;
    const IM_Img *a = myInputA;
    const IM_Img *b = myInputB;
    if (!line || !result)
        return false;
    const int width = result->getWidth();
    const int channels = result->getChannels();
    const int channelsA = a ? a->getChannels() : 0;
    const int channelsB = b ? b->getChannels() : 0;

    // A line of the backing colour of the input that has no data here, in
    // its own depth and channel count, made for this band.
    const bool backingA = (myMode & MODE_A_BACKING) != 0;
    const bool backingB = !backingA && (myMode & MODE_B_BACKING) != 0;
    std::unique_ptr<IM_GetLineBackingColor> backing;
    const void *backingLine = nullptr;
    if (backingA || backingB)
    {
        const IM_Img *image = backingA ? a : b;
        if (!image)
            return false;
        backing.reset(new (std::nothrow) IM_GetLineBackingColor(image, width));
        // One line serves the whole band, since the colour is the same at every y.
        backingLine = backing ? backing->getLine(0) : nullptr;
        if (!backingLine)
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
    }

    // The worker's scratch storage of this band.
    std::unique_ptr<std::max_align_t[]> scratch;
    const size_t scratchSize = line->getScratchSize(width, channels);
    if (scratchSize > 0)
    {
        // Rounds up to whole units, so the block is never smaller than asked: with 32-byte units,
        // 100 bytes take 4. Allocating in this type also keeps the storage aligned for ordinary
        // types.
        const size_t units = (scratchSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
        scratch.reset(new (std::nothrow) std::max_align_t[units]);
        if (!scratch)
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
    }

    // Used only to step through the line numbers and notice an abort; it gets no images because
    // the addresses are looked up in the loop.
    IM_UnaryLines::Band lines(nullptr, nullptr, lastLine, firstLine);
    for (int y; lines.next(y);)
    {
        const void *lineA = backingA ? backingLine : lineOf(a, y);
        const void *lineB = backingB ? backingLine : lineOf(b, y);
        line->process(result->getLineAddr(y), lineA, lineB, width, channels, channelsA, channelsB,
                      scratch.get());
    }
    // The worker's process reports no failure, so once the loop has started only an abort can fail
    // the band.
    return !lines.aborted();
}

size_t
IM_BinaryOpLine::getScratchSize(int, int) const
{
    // Zero makes processLines skip the allocation and pass a null scratch pointer, so a worker
    // that needs storage must override this.
    return 0;
}
