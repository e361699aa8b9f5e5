/*
 * Splits the result window into parts by which inputs have data there, then fills, copies or
 * computes each group of parts. execute checks the inputs and calls run, which creates one line
 * worker, passes each group's mode through refineMode and hands it to runPart. For computed parts
 * runPart prepares sub-images and fetchers and starts the bands, which do their rows in
 * processLines. The bands share the worker, the fetchers and the base's image fields, so these
 * must be set before runBands and stay unchanged until it returns.
 */
#include "IM_TrinaryOp.h"

#include "IM_BitDepth.h"
#include "IM_GetLine.h"
#include "IM_Img.h"
#include "IM_TrinaryOpLine.h"
#include "IM_UtilParts.h"

namespace {

const char *const theInputNames[3] = {"sourceA", "sourceB", "sourceC"};

// The cells of the three windows in the order the parts run, as bits
// (1 A, 2 B, 4 C).
const unsigned theCells[7] = {7u, 3u, 4u, 5u, 1u, 6u, 2u};

} // namespace

IM_TrinaryOp::~IM_TrinaryOp()
{
    delete myLine;
    clearFetchers();
}

void
IM_TrinaryOp::clearFetchers()
{
    // Taken by reference so that the array entry itself becomes null; a second call, as from the
    // destructor, then deletes nothing.
    for (IM_GetLine *&fetcher : myFetchers)
    {
        delete fetcher;
        fetcher = nullptr;
    }
}

int
IM_TrinaryOp::getNumInputs() const
{
    return 3;
}

bool
IM_TrinaryOp::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.empty())
    {
        error(ERR_NEEDS_INPUT_RANGE, 1, 3);
        return false;
    }
    IM_ImgDesc desc = inputDescs[0];
    if (inputDescs.size() > 1)
    {
        IM_Region window = desc.getWindow();
        window.unionWith(inputDescs[1].getWindow());
        desc.setWindow(window);
    }
    // The sign is tested before the cast, because a negative index turned into size_t would become
    // a huge number.
    if (myDepthInput >= 0 && size_t(myDepthInput) < inputDescs.size())
        desc.setBitDepth(inputDescs[size_t(myDepthInput)].getBitDepth());
    result = desc;
    return true;
}

unsigned
IM_TrinaryOp::refineMode(unsigned mode, const std::vector<float> &, const std::vector<float> &,
                         const std::vector<float> &)
{
    return mode;
}

bool
IM_TrinaryOp::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *in[3] = {nullptr, nullptr, nullptr};
    // Entries beyond the third are ignored, and missing ones stay null like inputs passed as null.
    for (size_t i = 0; i < 3 && i < inputs.size(); ++i)
        in[i] = inputs[i];
    // A is required, B and C may be absent; each given has the result's
    // channels.
    for (int i = 0; i < 3; ++i)
    {
        Rules rules = inputRules(theInputNames[i], i == 0);
        rules.sameChannels = true;
        if (!checkInput(result, in[i], rules))
            return false;
    }
    return run(result, in[0], in[1], in[2]);
}

bool
IM_TrinaryOp::run(IM_Img *result, IM_Img *a, IM_Img *b, IM_Img *c)
{
    // Checks the result alone, since run is public and can be entered without the checks in
    // execute.
    if (!checkInput(result, nullptr, inputRules("result", false)))
        return false;
    IM_Img *in[3] = {a, b, c};
    int depths[3];
    std::vector<float> backing[3];
    std::vector<IM_Region> windows(3);
    for (int i = 0; i < 3; ++i)
    {
        depths[i] = in[i] ? in[i]->getBitDepth() : int(IM_BitDepth::UNKNOWN);
        if (in[i])
        {
            backing[i] = in[i]->getBackingColor();
            windows[size_t(i)] = in[i]->getWindow();
        }
    }

    delete myLine;
    // One worker serves all parts of this run. It is created before the first pixel is written, so
    // an unsupported mix of depths leaves the result untouched.
    myLine = createLine(result->getBitDepth(), depths[0], depths[1], depths[2]);
    if (!myLine)
    {
        unservedDepths();
        return false;
    }

    const IM_Region &r = result->getWindow();
    std::vector<IM_Region> parts;
    // The area outside all the windows is handled first; refineMode may replace the fill by
    // another action.
    IM_UtilParts::getOutside(r, windows, parts);
    bool ok = parts.empty() ||
              runPart(refineMode(FILL, backing[0], backing[1], backing[2]), parts, result, a, b, c);

    for (unsigned i = 0; ok && i < 7; ++i)
    {
        unsigned cell = theCells[i];
        IM_UtilParts::getCell(r, windows, cell, parts);
        if (parts.empty())
            continue;
        // Each given input gets a nibble: 1 where the cell has its data, 2 where its backing
        // colour stands in. Cell 5 (A and C) with all three given yields 0x5121; with B absent it
        // yields 0x5101.
        unsigned mode = COMPUTE;
        for (int k = 0; k < 3; ++k)
            if (in[k])
                mode |= (((cell >> k) & 1u) ? 1u : 2u) << (4 * k);
        ok = runPart(refineMode(mode, backing[0], backing[1], backing[2]), parts, result, a, b, c);
    }

    delete myLine;
    myLine = nullptr;
    return ok;
}

bool
IM_TrinaryOp::runPart(unsigned mode, const std::vector<IM_Region> &parts, IM_Img *result,
                      IM_Img *a, IM_Img *b, IM_Img *c)
{
    IM_Img *in[3] = {a, b, c};
    switch (mode & ACTION_BITS)
    {
    case FILL:
        return IM_UtilParts::fill(result, parts, result->getBackingColor());
    case COPY_A:
    case COPY_B:
    case COPY_C:
    {
        // Turns the action into an index: COPY_B is 0x3000, less 0x2000 leaves 0x1000, and shifted
        // by 12 gives 1.
        const unsigned input = ((mode & ACTION_BITS) - COPY_A) >> 12;
        IM_Img *source = in[input];
        if (!checkInput(result, source, inputRules(theInputNames[input])))
            return false;
        return IM_UtilParts::copy(result, source, parts);
    }
    case COMPUTE:
        break;
    default:
        return true;
    }
    // The worker exists only while run is active, so a direct call that asks for computed lines
    // ends here with the depth error.
    if (!myLine)
    {
        unservedDepths();
        return false;
    }

    bool ok = true;
    for (const IM_Region &part : parts)
    {
        if (part.isEmpty())
            continue;
        IM_Img *subs[4] = {IM_UtilParts::getSubImage(result, part, "result"), nullptr, nullptr,
                           nullptr};
        ok = subs[0] != nullptr;
        unsigned partMode = mode & ACTION_BITS;
        for (int k = 0; ok && k < 3; ++k)
        {
            unsigned nibble = in[k] ? (mode >> (4 * k)) & 0xFu : 0u;
            // Data is read only from an image whose window holds the part.
            if (nibble == 1u && !in[k]->getWindow().contains(part))
                nibble = 2u;
            if (nibble == 1u)
            {
                subs[k + 1] = IM_UtilParts::getSubImage(in[k], part, theInputNames[k]);
                ok = subs[k + 1] != nullptr;
            }
            // A fetcher reads the part's sub-image for data, or the whole input when only its
            // backing colour is wanted. Any other nibble counts as an absent input and is cleared
            // in partMode.
            if (ok && (nibble == 1u || nibble == 2u))
            {
                myFetchers[k] = IM_UtilParts::makeFetcher(nibble == 1u ? subs[k + 1] : in[k],
                                                          nibble == 1u, part.getWidth());
                ok = myFetchers[k] != nullptr;
            }
            else
                nibble = 0u;
            partMode |= nibble << (4 * k);
        }
        if (ok)
        {
            // Set before the bands start, so that getMode describes the part being computed,
            // including nibbles changed above.
            myMode = partMode;
            ok = runBands(subs[0], subs[1], subs[2], subs[3]);
        }
        // Runs after failure too, so a half-prepared part leaves nothing behind. The fetchers go
        // first because they were made from the sub-images deleted next.
        clearFetchers();
        for (IM_Img *sub : subs)
            delete sub;
        if (!ok)
            break;
    }
    return ok;
}

bool
IM_TrinaryOp::processLines(int lastLine, int firstLine)
{
    const IM_TrinaryOpLine *line = myLine;
    IM_Img *result = myResult;
    if (!line || !result)
    {
        error(ERR_NULL_IMAGE, "result");
        return false;
    }
    int width = result->getWidth();
    int channels = result->getChannels();
    // An absent input has no fetcher: a null line and stride 0.
    const IM_GetLine *const *fetchers = myFetchers;
    int strides[3];
    for (int k = 0; k < 3; ++k)
        strides[k] = fetchers[k] ? fetchers[k]->getPixelStride() : 0;
    // Has no images and serves only to step through the rows and notice an abort.
    IM_UnaryLines::Band rows(nullptr, nullptr, lastLine, firstLine);
    for (int y; rows.next(y);)
    {
        const void *lines[3];
        for (int k = 0; k < 3; ++k)
            lines[k] = fetchers[k] ? fetchers[k]->getLine(y) : nullptr;
        line->process(result->getLineAddr(y), lines[0], lines[1], lines[2], width, channels,
                      strides[0], strides[1], strides[2]);
    }
    return !rows.aborted();
}
