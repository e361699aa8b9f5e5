/*
 * Composites an image A over an image B by cutting the result window into parts, one set for each
 * combination of input windows that covers it, and computing each part line by line. run checks
 * the inputs, has the concrete operation create its line workers, fills the area outside the
 * windows, then passes every non-empty cell through labelCell and refineMode to runPart. runPart
 * fills or copies directly, or sets up sub-images and fetchers and hands the part to runBands.
 * processLines receives only line numbers, so the workers, fetchers and flags it reads are members
 * that must be set beforehand. The workers live for one run, the fetchers for one part.
 */
#include "IM_Composite.h"

#include "IM_BitDepth.h"
#include "IM_CompositeLine.h"
#include "IM_CompositeTransparency.h"
#include "IM_DepthTable.h"
#include "IM_Copy.h"
#include "IM_GetLine.h"
#include "IM_Img.h"
#include "IM_Premultiply.h"
#include "IM_UtilParts.h"
#include "IM_UtilPixel.h"
#include "OS_Printf.h"
#include "UT_ClassName.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace {

// Windows of a run, by bit.
enum : unsigned
{
    // Bit n stands for entry n of the windows vector in run: 1 for windows[0], 2 for windows[1], 4
    // for windows[2], 8 for windows[3]. The two orders must stay in step, since getCell gets both.
    WIN_A = 1,
    WIN_B = 2,
    WIN_ALPHA_A = 4,
    WIN_ALPHA_B = 8
};

// The cells of the windows present, in the order the parts run: A and B
// together, then where neither has data, then A alone, then B alone, each
// split by the alpha windows (both, alpha A only, alpha B only, none).
void
listCells(bool alphaA, bool alphaB, std::vector<unsigned> &cells)
{
    // Each pair is crossed with each alpha combination. With both alpha images that makes 16 cells
    // less the empty one, so 15; with alpha A alone, two alpha combinations remain for each pair,
    // so 8 less 1 is 7.
    static const unsigned pairs[4] = {WIN_A | WIN_B, 0u, WIN_A, WIN_B};
    static const unsigned alphas[4] = {WIN_ALPHA_A | WIN_ALPHA_B, WIN_ALPHA_A, WIN_ALPHA_B, 0u};
    unsigned present = (alphaA ? WIN_ALPHA_A : 0u) | (alphaB ? WIN_ALPHA_B : 0u);
    cells.clear();
    if (!present)
    {
        // Without alpha images just three cells are possible, and here A alone and B alone come
        // before the area both cover.
        cells = {WIN_A, WIN_B, WIN_A | WIN_B};
        return;
    }
    for (unsigned pair : pairs)
        for (unsigned alpha : alphas)
        {
            // A combination naming an absent alpha image is dropped; with alpha A alone, 4 | 8
            // fails because 12 & 4 is 4, not 12.
            if ((alpha & present) != alpha)
                continue;
            unsigned cell = pair | alpha;
            // Cell 0 lies in no window. run has already handled that area through getOutside, so
            // listing it would process it twice.
            if (cell)
                cells.push_back(cell);
        }
}

// The mode word of a cell.
unsigned
labelCell(unsigned cell, bool alphaA, bool alphaB)
{
    // Each side gets its bits by itself, data where its window covers the cell and backing colour
    // elsewhere. For example, cell WIN_A | WIN_ALPHA_A with an alpha A image and no alpha B gives
    // 0x50000 | 0x2 | 0x4 | 0x1000 = 0x51006.
    unsigned mode = IM_Composite::COMPUTE;
    if (alphaA)
    {
        mode |= (cell & WIN_A) ? IM_Composite::A_WITH_ALPHA_DATA : IM_Composite::A_WITH_ALPHA_BACKING;
        mode |= (cell & WIN_ALPHA_A) ? IM_Composite::ALPHA_A_DATA : IM_Composite::ALPHA_A_BACKING;
    }
    else
        mode |= (cell & WIN_A) ? IM_Composite::A_DATA : IM_Composite::A_BACKING;
    if (alphaB)
    {
        mode |= (cell & WIN_B) ? IM_Composite::B_WITH_ALPHA_DATA : IM_Composite::B_WITH_ALPHA_BACKING;
        mode |= (cell & WIN_ALPHA_B) ? IM_Composite::ALPHA_B_DATA : IM_Composite::ALPHA_B_BACKING;
    }
    else
        mode |= (cell & WIN_B) ? IM_Composite::B_DATA : IM_Composite::B_BACKING;
    return mode;
}

// A depth is known when IMwithPixelType finds a pixel type for it; the second callable answers for
// the rest.
bool
knownDepth(int depth)
{
    return IMwithPixelType(
        depth, [](auto) { return true; }, [] { return false; });
}

// A line of width values at the top level of a depth; null when no memory
// is left.
unsigned char *
makeOpaqueLine(int depth, int width)
{
    // A negative width counts as 0, and the one extra sample keeps the allocation from being
    // empty. A width of 4 with a two-byte type gives 5 samples, 10 bytes.
    const size_t count = size_t(width > 0 ? width : 0) + 1;
    // The top level of an integer type, 1 for float (and for an
    // undetermined depth).
    const auto fill = [count](auto sample) {
        using T = decltype(sample);
        const T top = std::is_integral<T>::value ? std::numeric_limits<T>::max() : T(1);
        unsigned char *line = new (std::nothrow) unsigned char[count * sizeof(T)];
        // The buffer is raw bytes, so each sample is copied in with memcpy rather than stored
        // through a cast pointer. The caller owns the line and frees it with delete[].
        if (line)
            for (size_t i = 0; i < count; ++i)
                memcpy(line + i * sizeof(T), &top, sizeof top);
        return line;
    };
    return IMwithPixelType(depth, fill, [&] { return fill(float()); });
}

} // namespace

// Frees what the object owns. myConstantImage, myAlphaA and myAlphaB are borrowed from run and
// runPart, which free those images themselves, so they must not be deleted here.
IM_Composite::~IM_Composite()
{
    delete myLine;
    delete myTransparencyLine;
    delete[] myOpaqueAlpha;
    clearFetchers();
}

// Setting the pointers to null lets this be called again, as the destructor does after the last
// part has already cleared them.
void
IM_Composite::clearFetchers()
{
    delete myFetcherA;
    delete myFetcherAlphaA;
    delete myFetcherB;
    myFetcherA = myFetcherAlphaA = myFetcherB = nullptr;
}

// The alpha inputs are counted even when they are absent, which matches the four descriptors
// computeResultDesc insists on.
int
IM_Composite::getNumInputs() const
{
    return 4;
}

// Everything but window and channel count, the bit depth included, comes from B. With a constant B
// its constant window takes the place of B's own before A's is added. result is written last, so
// it is unchanged when false is returned.
bool
IM_Composite::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 4)
        return false;
    IM_ImgDesc desc = inputDescs[1];
    IM_Region window = myConstantB ? myConstantWindow : desc.getWindow();
    window.unionWith(inputDescs[0].getWindow());
    desc.setWindow(window);
    desc.setChannels(4);
    result = desc;
    return true;
}

// Stores copies and checks nothing; the setting stays for later runs. run uses it only when no
// alpha B image is given.
void
IM_Composite::setConstantB(const IM_Region &window, const std::vector<float> &values)
{
    myConstantB = true;
    myConstantWindow = window;
    myConstantValues = values;
}

bool
IM_Composite::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    if (!IM_Binary::computeInputDescs(wanted, needed))
        return false;
    if (myConstantB && needed.size() >= 2)
        needed[needed.size() - getNumInputs() + 1] = IM_Region();
    return true;
}

// Hook for concrete operations, asked once for each non-empty list of parts just before runPart.
// An override can swap COMPUTE for a fill or copy action when the backing colours make the line
// work needless; this default keeps the mode.
unsigned
IM_Composite::refineMode(unsigned mode, const std::vector<float> &, const std::vector<float> &,
                         const std::vector<float> &, const std::vector<float> &,
                         const std::vector<IM_Region> &)
{
    return mode;
}

// Inputs past the fourth are ignored and missing ones become null, so run decides which of them
// are required.
bool
IM_Composite::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *in[4] = {nullptr, nullptr, nullptr, nullptr};
    for (size_t i = 0; i < 4 && i < inputs.size(); ++i)
        in[i] = inputs[i];
    return run(result, in[0], in[1], in[2], in[3]);
}

// All checks come before the first write to the result. From createLine on, every way out must
// free the workers and the opaque line and set their pointers to null, or the next run or the
// destructor would delete them twice.
bool
IM_Composite::run(IM_Img *result, IM_Img *a, IM_Img *b, IM_Img *alphaA, IM_Img *alphaB)
{
    if (myRefuseAlphaB && alphaB)
    {
        error(ERR_INVALID, "alphaB");
        return false;
    }
    // A and B present, the result of four channels and of B's depth.
    if (!checkInput(result, a, inputRules("sourceA")) ||
        !checkInput(result, b, inputRules("sourceB")))
        return false;
    // The result is checked by itself first, with no source. The second check then compares its
    // depth with B's, the one input whose depth has to match.
    Rules four;
    four.channels = 4;
    four.sourceName = "result";
    four.sourceCoversResult = false;
    Rules depthOfB = inputRules("sourceB");
    depthOfB.anyDepth = false;
    if (!checkInput(result, nullptr, four) || !checkInput(result, b, depthOfB))
        return false;
    struct Side
    {
        IM_Img *image;
        IM_Img *alpha;
        bool useAlpha;
        const char *name;
        const char *alphaName;
    } sides[2] = {{a, alphaA, myUseAlphaA, "sourceA", "alphaA"},
                  {b, alphaB, myUseAlphaB, "sourceB", "alphaB"}};
    for (const Side &side : sides)
    {
        // Without its alpha an input has three or four channels, with it
        // four, with an alpha image three and the alpha one.
        Rules rules = inputRules(side.name);
        rules.sourceChannels = !side.useAlpha ? 3 : side.alpha ? 3 : 4;
        rules.sourceChannelsOr = !side.useAlpha ? 4 : 0;
        if (!checkInput(result, side.image, rules))
            return false;
        Rules alphaRules = inputRules(side.alphaName);
        alphaRules.sourceChannels = 1;
        if (side.useAlpha && side.alpha && !checkInput(result, side.alpha, alphaRules))
            return false;
    }

    // The workers depend on the depths of the images, so none is carried over from an earlier run.
    delete myLine;
    delete myTransparencyLine;
    myLine = nullptr;
    myTransparencyLine = nullptr;
    // A missing alpha A image is passed as UNKNOWN, which createRuleLine replaces by A's depth.
    // After a failure whatever the pointers hold is deleted, so createLine must leave them null or
    // pointing to objects handed over.
    if (!createLine(result->getBitDepth(), a->getBitDepth(),
                    alphaA ? alphaA->getBitDepth() : int(IM_BitDepth::UNKNOWN), myLine,
                    myTransparencyLine) ||
        !myLine)
    {
        delete myLine;
        delete myTransparencyLine;
        myLine = nullptr;
        myTransparencyLine = nullptr;
        return false;
    }

    delete[] myOpaqueAlpha;
    myOpaqueAlpha = nullptr;
    // The line is made once at the full width of the result. Parts lie inside the result window,
    // so none is wider and the same line serves every row of each part.
    if (!alphaA && a->getChannels() < 4)
    {
        myOpaqueAlpha = makeOpaqueLine(a->getBitDepth(), result->getWidth());
        if (!myOpaqueAlpha)
        {
            error(ERR_OUT_OF_MEMORY);
            delete myLine;
            delete myTransparencyLine;
            myLine = nullptr;
            myTransparencyLine = nullptr;
            return false;
        }
    }

    std::vector<float> backingA = a->getBackingColor();
    std::vector<float> backingB = b->getBackingColor();
    std::vector<float> backingAlphaA, backingAlphaB;
    if (alphaA)
        backingAlphaA = alphaA->getBackingColor();
    if (alphaB)
        backingAlphaB = alphaB->getBackingColor();

    const IM_Region &r = result->getWindow();
    std::vector<IM_Region> windows(4);
    windows[0] = a->getWindow();
    windows[1] = b->getWindow();
    std::unique_ptr<IM_Img> constant;
    if (myConstantB && !alphaB)
    {
        // The descriptor keeps B's depth and channels, so its backing line has the layout the
        // worker expects from B. Only the window, which becomes empty, and the colour change.
        IM_ImgDesc desc(*b);
        desc.setWindow(IM_Region());
        desc.setBackingColor(myConstantValues);
        constant.reset(IM_Img::create(desc, "constant colour"));
        if (!constant)
        {
            error(ERR_OUT_OF_MEMORY);
            delete myLine;
            delete myTransparencyLine;
            delete[] myOpaqueAlpha;
            myLine = nullptr;
            myTransparencyLine = nullptr;
            myOpaqueAlpha = nullptr;
            return false;
        }
        windows[1] = myConstantWindow;
    }
    // Borrowed pointer: constant owns the image until run returns, and the member is set back to
    // null before that.
    myConstantImage = constant.get();
    if (alphaA)
        windows[2] = alphaA->getWindow();
    if (alphaB)
        windows[3] = alphaB->getWindow();

    std::vector<IM_Region> parts;
    // The area outside every window needs no input, so it is filled before the cells are computed.
    IM_UtilParts::getOutside(r, windows, parts);
    bool ok = parts.empty() ||
              runPart(refineMode(FILL_BACKING, backingA, backingB, backingAlphaA, backingAlphaB, parts),
                      parts, result, a, b, alphaA, alphaB);

    std::vector<unsigned> cells;
    listCells(alphaA != nullptr, alphaB != nullptr, cells);
    for (size_t i = 0; ok && i < cells.size(); ++i)
    {
        IM_UtilParts::getCell(r, windows, cells[i], parts);
        if (parts.empty())
            continue;
        unsigned mode = labelCell(cells[i], alphaA != nullptr, alphaB != nullptr);
        ok = runPart(refineMode(mode, backingA, backingB, backingAlphaA, backingAlphaB, parts), parts,
                     result, a, b, alphaA, alphaB);
    }

    myConstantImage = nullptr;
    delete myLine;
    delete myTransparencyLine;
    delete[] myOpaqueAlpha;
    myLine = nullptr;
    myTransparencyLine = nullptr;
    myOpaqueAlpha = nullptr;
    return ok;
}

// Fills and copies return from the switch and need no worker; only COMPUTE goes on. An action that
// is none of the listed ones leaves its parts untouched and counts as success.
bool
IM_Composite::runPart(unsigned mode, const std::vector<IM_Region> &parts, IM_Img *result,
                      IM_Img *a, IM_Img *b, IM_Img *alphaA, IM_Img *alphaB)
{
    switch (mode & ACTION_BITS)
    {
    case FILL_DEFAULT:
        return IM_UtilParts::fill(result, parts, std::vector<float>());
    case FILL_BACKING:
        return IM_UtilParts::fill(result, parts, result->getBackingColor());
    case COPY_A:
        return IM_UtilParts::copy(result, a, parts);
    case COPY_B:
        return IM_UtilParts::copy(result, b, parts);
    case COMPUTE:
        break;
    default:
        return true;
    }
    if (!myLine || !a || !b)
        return false;

    // When the result shows B's memory, the rows already hold B's pixels. B then gets neither
    // sub-image nor fetcher, and the worker updates the rows in place.
    bool inPlace = sameData(result, b);
    bool ok = true;
    for (const IM_Region &part : parts)
    {
        if (part.isEmpty())
            continue;
        // Data is read only from an image whose window holds the part; a
        // mode that says otherwise reads the backing colour instead.
        bool dataA = (mode & (A_DATA | A_WITH_ALPHA_DATA)) && a->getWindow().contains(part);
        bool dataAlphaA = alphaA && (mode & ALPHA_A_DATA) && alphaA->getWindow().contains(part);
        bool dataB = !inPlace && (mode & (B_DATA | B_WITH_ALPHA_DATA)) && b->getWindow().contains(part);
        bool dataAlphaB = alphaB && (mode & ALPHA_B_DATA) && alphaB->getWindow().contains(part);
        // Inside a constant B's window its colour stands for its pixels.
        const IM_Img *colourB = b;
        if (myConstantImage && !inPlace && (mode & B_DATA) && myConstantWindow.contains(part))
            colourB = myConstantImage;
        // The slots are result, A, alpha A, B and alpha B. A slot stays null when its input has no
        // data here, and the fetcher is then made from the whole image for its backing colour.
        IM_Img *subs[5] = {IM_UtilParts::getSubImage(result, part, "result"), nullptr, nullptr,
                           nullptr, nullptr};
        ok = subs[0] != nullptr;
        if (ok && dataA)
        {
            subs[1] = IM_UtilParts::getSubImage(a, part, "sourceA");
            ok = subs[1] != nullptr;
        }
        if (ok && dataAlphaA)
        {
            subs[2] = IM_UtilParts::getSubImage(alphaA, part, "alphaA");
            ok = subs[2] != nullptr;
        }
        if (ok && dataB)
        {
            subs[3] = IM_UtilParts::getSubImage(b, part, "sourceB");
            ok = subs[3] != nullptr;
        }
        if (ok && dataAlphaB)
        {
            subs[4] = IM_UtilParts::getSubImage(alphaB, part, "alphaB");
            ok = subs[4] != nullptr;
        }
        if (ok)
        {
            myFetcherA = IM_UtilParts::makeFetcher(dataA ? subs[1] : a, dataA, part.getWidth());
            ok = myFetcherA != nullptr;
        }
        if (ok && alphaA)
        {
            myFetcherAlphaA =
                IM_UtilParts::makeFetcher(dataAlphaA ? subs[2] : alphaA, dataAlphaA, part.getWidth());
            ok = myFetcherAlphaA != nullptr;
        }
        if (ok && !inPlace)
        {
            myFetcherB = IM_UtilParts::makeFetcher(dataB ? subs[3] : colourB, dataB, part.getWidth());
            ok = myFetcherB != nullptr;
        }
        if (ok)
        {
            // processLines finds its fetchers and the in-place flag in members, so all of them
            // must be set before runBands starts.
            myMode = mode;
            myInPlace = inPlace;
            myAlphaA = subs[2];
            myAlphaB = subs[4];
            ok = runBands(subs[0], subs[1], subs[3]);
        }
        // Reached after success and failure alike. The alpha pointers and fetchers refer to the
        // sub-images, so they are dropped before those are deleted.
        myAlphaA = myAlphaB = nullptr;
        clearFetchers();
        for (IM_Img *sub : subs)
            delete sub;
        if (!ok)
            break;
    }
    return ok;
}

// Shared members are only read, and the scratch line belongs to this call, so bands do not write
// into each other's buffers.
bool
IM_Composite::processLines(int lastLine, int firstLine)
{
    const IM_CompositeLine *line = myLine;
    IM_Img *result = myResult;
    if (!line || !result)
        return false;
    int width = result->getWidth();
    const IM_GetLine *fetcherA = myFetcherA;
    const IM_GetLine *fetcherAlpha = myFetcherAlphaA;
    const IM_GetLine *fetcherB = myFetcherB;
    const void *opaqueAlpha = myOpaqueAlpha;
    bool inPlace = myInPlace;
    if (!fetcherA || (!inPlace && !fetcherB))
        return false;
    int strideA = fetcherA->getPixelStride();
    // Alpha comes from the alpha image, else from the opaque line with one value a pixel, else
    // from A itself. In the last case alpha has the same address and stride as A's line.
    int strideAlpha = fetcherAlpha ? fetcherAlpha->getPixelStride() : opaqueAlpha ? 1 : strideA;
    int strideB = fetcherB ? fetcherB->getPixelStride() : 0;
    bool premultiplyA = myPremultiplyA;

    // A's alpha scaled by the opacity goes through a line of this band.
    const IM_CompositeTransparency *transparency = nullptr;
    void *buffer = nullptr;
    if (myTransparency > 0.0f)
    {
        transparency = myTransparencyLine;
        if (!transparency)
            return false;
        size_t perPixel = size_t(result->getBytesPerPixel());
        // Holds one scaled alpha value a pixel, with at least 4 bytes each so that a float fits.
        // The extra byte keeps the size above 0, since malloc may return null for 0 and that would
        // look like a lack of memory. At width 100 and 4 bytes a pixel it is 401 bytes.
        buffer = std::malloc(size_t(width) * (perPixel > 4 ? perPixel : 4) + 1);
        if (!buffer)
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
    }

    IM_UnaryLines::Band lines(nullptr, nullptr, lastLine, firstLine);
    for (int y; lines.next(y);)
    {
        void *row = result->getLineAddr(y);
        const void *lineA = fetcherA->getLine(y);
        const void *alpha = fetcherAlpha   ? fetcherAlpha->getLine(y)
                            : opaqueAlpha ? opaqueAlpha
                                          : lineA;
        int alphaStride = strideAlpha;
        if (transparency)
        {
            // Once scaled, the alpha values are packed in the buffer, hence the stride of 1 from
            // here on.
            transparency->process(buffer, alpha, alphaStride, width);
            alpha = buffer;
            alphaStride = 1;
        }
        if (inPlace)
            line->processInPlace(row, lineA, alpha, premultiplyA, strideA, alphaStride, width);
        else
            line->process(row, lineA, alpha, premultiplyA, strideA, alphaStride, fetcherB->getLine(y),
                          strideB, width);
    }
    std::free(buffer);
    // A band that was aborted counts as failed, which makes runPart skip the remaining parts.
    return !lines.aborted();
}

// The three-channel case is tested before premultiply, so such an input, having no alpha of its
// own, is copied and never multiplied.
IM_Img *
IM_Composite::prepareInput(IM_Img *result, IM_Img *input, bool premultiply)
{
    if (!checkInput(result, input, inputRules("input")))
        return nullptr;
    if (sameData(result, input))
        return input;
    bool threeChannels = input->getChannels() == 3;
    if (!threeChannels && !premultiply)
        return input;

    // ok starts true, so windows that do not overlap still return the result, with nothing written
    // to it.
    bool ok = true;
    IM_Region overlap = result->getWindow();
    if (overlap.intersect(input->getWindow()))
    {
        std::unique_ptr<IM_Img> sub(result->getSubImage(overlap));
        if (!sub)
        {
            error(ERR_OUT_OF_MEMORY);
            ok = false;
        }
        else if (threeChannels)
        {
            IM_Copy *copy = new IM_Copy;
            copy->setChannels(3, 0, 0);
            ok = copy->execute(sub.get(), input);
            // The helper operations are reference counted and are released with decRef, not
            // delete.
            IM_Op::decRef(copy);
        }
        else
        {
            IM_Premultiply *multiply = new IM_Premultiply;
            ok = multiply->premultiply(sub.get(), input);
            IM_Op::decRef(multiply);
        }
    }
    if (!ok && threeChannels)
        OSerrorPrintf("copy failed\n");
    return ok ? result : nullptr;
}

bool
IM_Composite::unclampedDepth(int depth)
{
    return IMwithPixelType(
        depth, [](auto sample) { return std::is_floating_point<decltype(sample)>::value; },
        [] { return false; });
}

bool
IM_Composite::createRuleLine(int rule, const char *file, int lineNumber, int resultDepth, int depthA,
                             int depthAlphaA, IM_CompositeLine *&line,
                             IM_CompositeTransparency *&transparency)
{
    const int depthAlpha = depthAlphaA == IM_BitDepth::UNKNOWN ? depthA : depthAlphaA;
    const int depths[3] = {resultDepth, depthA, depthAlpha};
    // The depths are checked before anything is created, so an unknown one is reported as such and
    // not as a lack of memory.
    for (int depth : depths)
        if (!knownDepth(depth))
            OSnotReachedPlain(file, lineNumber, "%s: Unknown bit depth %d.\n", className(this).c_str(),
                              depth);
    line = IM_CompositeLine::create(rule, resultDepth, depthA, depthAlpha);
    transparency = IM_CompositeTransparency::create(depthAlpha, myTransparency);
    if (!line || !transparency)
    {
        // One of the two may have been made, so both are deleted. They must then be null, because
        // the references may be run's own members, which run deletes again after a failure.
        delete line;
        delete transparency;
        line = nullptr;
        transparency = nullptr;
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    return true;
}
