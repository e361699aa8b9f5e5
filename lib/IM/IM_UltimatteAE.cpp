/*
 * Builds a composite of a keyed foreground over a background and repairs the edges of the key. A
 * run is checked first, then the result is filled in three parts: 0 where neither input reaches, a
 * copy of the background outside the foreground, and keyed rows inside it. The keyed part is cut
 * into boxes and bands, and each band keeps rings of five rows while the row kernels do the pixel
 * arithmetic. Background, garbage matte and control block reach the bands through members of the
 * operator, so one object can serve only one run at a time.
 */
#include "IM_UltimatteAE.h"

#include "IM_DepthTable.h"
#include "IM_Copy.h"
#include "IM_Img.h"
#include "IM_Set.h"
#include "IM_UltimatteAERows.h"
#include "IM_UltimatteUtil.h"
#include "IM_UtilPixel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>

namespace {

typedef IM_UltimatteAERows Rows;
const int MARGIN = IM_UltimatteAERows::MARGIN;

// The byte every row buffer starts with, or -1 to leave them as
// allocated; only checks of the engine change it.
std::atomic<int> theRowBufferFill{-1};

// How the background reaches the band's padded span.
enum BackgroundMode
{
    BG_FULL,
    BG_PARTIAL,
    BG_NONE
};

// One band of the keyed region, from its last line down to its first: the
// composite, mark and smoothed rings of five rows rotate so that every
// result row sees the processed rows two above and two below it.
template <typename T>
bool
processRows(IM_UnaryLines::Band &band, const IM_Img *fg, const IM_Img *bg, const IM_Img *garbage,
            int garbageChannel, const UltAEControls &k)
{
    IM_Img *result = band.getResult();
    const int last = band.getLastLine();
    const int x0 = result->getX(), w = result->getWidth();
    const IM_Region &fw = fg->getWindow(), &bw = bg->getWindow();
    // A side margin is dropped when it would leave the foreground's window, so a foreground row
    // can be read over the whole padded span. With a margin of 4, x0 at 102 and a foreground
    // starting at 100, 98 < 100 holds: lm becomes 0 and the row kernels are told of the border.
    const bool leftBorder = x0 - MARGIN < fw.getX();
    const bool rightBorder = fw.getLastX() < x0 + w + MARGIN - 1;
    const int lm = leftBorder ? 0 : MARGIN, rm = rightBorder ? 0 : MARGIN;
    const int pw = w + lm + rm;
    const int spanX = x0 - lm, spanLast = x0 + w - 1 + rm;
    const int fch = fg->getChannels(), bch = bg->getChannels();

    // The mode concerns columns only; rows above or below the background are handled in bgRowOf.
    // An empty background window never counts as partial.
    BackgroundMode mode = BG_NONE;
    if (bw.getX() <= spanX && bw.getLastX() >= spanLast)
        mode = BG_FULL;
    else if (bw.getX() <= spanLast && bw.getLastX() >= spanX && bw.getWidth() > 0)
        mode = BG_PARTIAL;

    // Every buffer of the band in one block: the two backing rows, the
    // padded background row and the fifteen ring rows.
    const size_t fgRow = size_t(pw) * size_t(fch), bgRow = size_t(pw) * size_t(bch);
    const size_t ringRow = size_t(pw) * 4;
    // Sizes are in elements of T, not bytes. With w = 100 and two margins of 4, pw is 108, a ring
    // row takes 432 elements and the fifteen of them 6480.
    const size_t total = fgRow + 2 * bgRow + 15 * ringRow;
    std::unique_ptr<T[]> block(new (std::nothrow) T[total]);
    if (!block)
        return false;
    const int fill = theRowBufferFill.load(std::memory_order_relaxed);
    if (fill >= 0)
        std::memset(block.get(), fill, total * sizeof(T));
    T *fgBack = block.get();
    T *bgBack = fgBack + fgRow;
    T *bgPad = bgBack + bgRow;
    T *ringBase = bgPad + bgRow;
    for (int x = 0; x < pw; ++x)
    {
        for (int c = 0; c < fch; ++c)
            fgBack[size_t(x) * size_t(fch) + size_t(c)] = IMfromFloat<T>(fg->getBackingColor(c));
        for (int c = 0; c < bch; ++c)
            bgBack[size_t(x) * size_t(bch) + size_t(c)] = IMfromFloat<T>(bg->getBackingColor(c));
    }
    // The covered columns of the padded background row, by padded index.
    const int covX0 = std::max(spanX, bw.getX()) - spanX;
    // Both ends are inclusive. For a span of 96 to 207 and a background of 100 to 150 they are 4
    // and 54, so 51 pixels are copied per row. They mean something only in partial mode.
    const int covX1 = std::min(spanLast, bw.getLastX()) - spanX;
    // The columns the background does not cover get its backing colour once, here; bgRowOf later
    // overwrites the covered columns alone, so the rest stays valid for every row.
    if (mode == BG_PARTIAL)
        std::memcpy(bgPad, bgBack, bgRow * sizeof(T));

    T *D[5], *S[5], *Tr[5];
    for (int i = 0; i < 5; ++i)
    {
        // Ring pointers address the region's first pixel, past the left margin, so index -4 is the
        // red of the pixel to its left when there is a margin.
        D[i] = ringBase + size_t(i) * ringRow + size_t(lm) * 4;
        S[i] = ringBase + size_t(5 + i) * ringRow + size_t(lm) * 4;
        Tr[i] = ringBase + size_t(10 + i) * ringRow + size_t(lm) * 4;
    }
    // Moves pointers, not pixels: the oldest row's buffer becomes entry 4, whose old contents must
    // be overwritten before they are used as the new row.
    auto rotate = [](T **ring) {
        T *head = ring[0];
        for (int i = 0; i < 4; ++i)
            ring[i] = ring[i + 1];
        ring[4] = head;
    };

    // Gives the row at column x0, with lm readable pixels before it. Rows outside the foreground's
    // window are read as its backing colour, which lets the rings run past the top and bottom of
    // the image.
    auto fgRowOf = [&](int y) -> const T * {
        if (fw.contains(x0, y))
            return static_cast<const T *>(fg->getPixelAddr(x0, y));
        return fgBack + size_t(lm) * size_t(fch);
    };
    // In partial mode the returned pointer leads into the one shared pad, so it holds only until
    // the next call. A caller that needs another row must finish with the first.
    auto bgRowOf = [&](int y) -> const T * {
        if (mode == BG_NONE || y < bw.getY() || y > bw.getTopY())
            return bgBack + size_t(lm) * size_t(bch);
        if (mode == BG_FULL)
            return static_cast<const T *>(bg->getPixelAddr(x0, y));
        const T *src = static_cast<const T *>(bg->getPixelAddr(spanX + covX0, y));
        if (!src)
            return nullptr;
        std::memcpy(bgPad + size_t(covX0) * size_t(bch), src,
                    size_t(covX1 - covX0 + 1) * size_t(bch) * sizeof(T));
        return bgPad + size_t(lm) * size_t(bch);
    };
    auto composite = [&](int y, T *d, T *s) {
        const T *f = fgRowOf(y), *b = bgRowOf(y);
        if (!f || !b)
            return false;
        Rows::compositeRow<T>(k, w, f, fch, b, bch, d, s, leftBorder, rightBorder);
        return true;
    };
    // The vertical stage of the centre row; a margin column next to the
    // region stands in as the composite there, so the smoothing of an end
    // column never reads an unwritten entry.
    auto vertical = [&]() {
        Rows::verticalEdges<T>(k, w, D, S[2]);
        for (int c = 0; c < 3; ++c)
        {
            if (lm)
                S[2][-4 + c] = D[2][-4 + c];
            if (rm)
                S[2][w * 4 + c] = D[2][w * 4 + c];
        }
    };

    // Primes the rings so that the band needs nothing from its neighbours. With last = 10 this
    // loop composites rows 14 to 11; the next one adds 10 to 7 and smooths the centre rows 12, 11,
    // 10 and 9 into Tr[1] to Tr[4].
    for (int i = 1; i <= 4; ++i)
        if (!composite(last + 5 - i, D[i], S[i]))
            return false;
    for (int i = 1; i <= 4; ++i)
    {
        rotate(D);
        rotate(S);
        if (!composite(last + 1 - i, D[4], S[4]))
            return false;
        vertical();
        Rows::smoothRow<T>(k, w, Tr[i], S[2], leftBorder, rightBorder);
    }
    const int gStep = garbage ? garbage->getChannels() : 0;
    int y;
    while (band.next(y))
    {
        // All three rings turn together, which keeps Tr two rows behind D. For y = 10 row 6 enters
        // D[4], the centre D[2] is row 8, and Tr then holds rows 12 to 8 with row 10 in the
        // middle.
        rotate(D);
        rotate(S);
        rotate(Tr);
        if (!composite(y - 4, D[4], S[4]))
            return false;
        vertical();
        Rows::smoothRow<T>(k, w, Tr[4], S[2], leftBorder, rightBorder);
        T *res = static_cast<T *>(result->getPixelAddr(x0, y));
        if (!res)
            return false;
        const T *b = nullptr, *g = nullptr;
        if (garbage)
        {
            // Fetched again after the composite of row y - 4, because that call may have refilled
            // the shared pad with another row. Without a garbage matte both pointers stay null.
            b = bgRowOf(y);
            const T *gp = static_cast<const T *>(garbage->getPixelAddr(x0, y));
            if (!b || !gp)
                return false;
            // Points at the chosen channel of the first pixel; gStep, the matte's channel count,
            // leads from there to the same channel of the next pixel.
            g = gp + garbageChannel;
        }
        Rows::finishRow<T>(k, w, res, result->getChannels(), b, bch, Tr, g, gStep);
    }
    return true;
}

// What every run of the keyer needs of its result and foreground: the
// foreground is read around the result's span, its whole window; the
// result has its own channels.
IM_UnaryLines::Rules
keyedRules()
{
    IM_UnaryLines::Rules rules;
    rules.sourceRequired = true;
    rules.resultName = "Result";
    rules.sourceName = "Foreground";
    rules.sameChannels = false;
    rules.sourceCoversResult = false;
    return rules;
}

} // namespace

// The band's rows of the keyed box.
struct IM_UltimatteAE::Keyed
{
    template <typename T>
    static bool band(const IM_UnaryLines &op, Band &band)
    {
        const auto &ae = static_cast<const IM_UltimatteAE &>(op);
        if (!ae.myControls || !ae.myBackground)
            return false;
        return processRows<T>(band, band.getSource(), ae.myBackground, ae.myGarbageMatte,
                              ae.myGarbageMatteChannel, *ae.myControls);
    }
};

void
IM_UltimatteAE::setRowBufferFill(int byteValue)
{
    theRowBufferFill.store(byteValue, std::memory_order_relaxed);
}

IM_UltimatteAE::~IM_UltimatteAE() { IM_UltimatteAERows::freeControls(myControls); }

// Depth and other properties come from the background, the window from both inputs. A side shrinks
// only if it lies strictly inside the reference region: with a reference of 0 to 99 and a union of
// 10 to 99, the left side moves to 14 and the right stays at 99. Three descriptions are required,
// even though the garbage matte is optional.
bool
IM_UltimatteAE::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (inputDescs.size() != 3)
        return false;
    result = inputDescs[1];
    IM_Region w = result.getWindow();
    w.unionWith(inputDescs[0].getWindow());
    result.setChannels(4);
    const IM_Region &r = myReferenceRegion;
    const int left = r.getX() < w.getX() ? -4 : 0;
    const int right = w.getLastX() < r.getLastX() ? -4 : 0;
    const int bottom = r.getY() < w.getY() ? -4 : 0;
    const int top = w.getTopY() < r.getTopY() ? -4 : 0;
    w.expand(left, right, bottom, top);
    result.setWindow(w);
    return true;
}

// The regions are appended in input order. The garbage matte gets no margin because it is read
// only at the pixel being written.
bool
IM_UltimatteAE::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    IM_Region grown = wanted;
    grown.expand(4, 4);
    needed.push_back(grown);
    needed.push_back(grown);
    needed.push_back(wanted);
    return true;
}

int
IM_UltimatteAE::getMaxValue() const
{
    return myBackground ? IM_UltimatteUtil::getMaxValue(myBackground->getBitDepth()) : 0;
}

// Must run while myBackground is set, since the block is created for the maximum value of its
// depth. The block outlives the run, for getControls, until the next rebuild or the destructor
// frees it.
bool
IM_UltimatteAE::prepareControls()
{
    IM_UltimatteAERows::freeControls(myControls);
    myControls = IM_UltimatteAERows::createControls(getMaxValue());
    if (!myControls)
        return false;
    for (int c = 0; c < 3; ++c)
        myControls->myOverlayColor[c] = IM_UltimatteUtil::clampBacking(myOverlayColor[c]);
    // The position in this list is the control's index, so the order must match the one setControl
    // uses. A missing entry would compile and silently become 0.
    const float values[IM_UltimatteAERows::NUM_CONTROLS] = {
        myPosition,          float(myWidth),       float(myCorrection),  mySmoothH,
        mySmoothV,           myTransparency,       float(myOverlayOn),   float(myCorrectOn),
        float(myHCorrectOn), float(myHFineOn),     float(myVCorrectOn),  float(mySmoothOn),
        float(myHSmoothOn),  float(myVSmoothOn),   float(myInterlace),   float(myInvert)};
    for (int i = 0; i < IM_UltimatteAERows::NUM_CONTROLS; ++i)
        IM_UltimatteAERows::setControl(myControls, i, values[i]);
    return true;
}

// Only the result is cut down to the box. The foreground is passed whole, so the margins at a box
// edge read real neighbours and the split by the garbage matte does not act as an image border. A
// garbage matte passed here must cover the box, as its rows are read from the box's first column
// over its full width.
bool
IM_UltimatteAE::runKeyed(IM_Img *result, IM_Img *fg, const IM_Region &box, IM_Img *garbage)
{
    IM_Img *sub = result->getSubImage(box);
    if (!sub)
        return false;
    myGarbageMatte = garbage;
    const bool ok = runLines(sub, fg, keyedRules(), IM_DepthBands<Keyed>::theBands);
    myGarbageMatte = nullptr;
    delete sub;
    return ok;
}

bool
IM_UltimatteAE::checkRun(const IM_Img &result, const IM_Img &source)
{
    if (!myBackground || !checkBesideDepth(result, "Result", *myBackground, "Background"))
        return false;
    if (myGarbageInput)
    {
        if (!checkBesideDepth(result, "Result", *myGarbageInput, "Garbage Matte"))
            return false;
        if (!checkChannelPicked("Garbage Matte", myGarbageInput, myGarbageMatteChannel))
            return false;
    }
    // The kernels read the matte from channel 3 of the foreground and the
    // colour from channels 0 to 2 of both.
    return checkChannelCount("Foreground", &source, 4) &&
           checkChannelCount("Background", myBackground, 3);
}

// For one line of a result over 0 to 99, with the foreground at 20 to 59 and the background at 0
// to 79, columns 80 to 99 become 0, columns 0 to 19 and 60 to 79 are copied, and 20 to 59 are
// keyed. A failure in any part ends the run with false, leaving the parts already written.
bool
IM_UltimatteAE::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *fg = inputs.size() > 0 ? inputs[0] : nullptr;
    IM_Img *bg = inputs.size() > 1 ? inputs[1] : nullptr;
    IM_Img *gm = inputs.size() > 2 ? inputs[2] : nullptr;
    // A missing image fails without a message.
    if (!result || !fg)
        return false;
    // The run's images, cleared on every way out.
    struct Clear
    {
        IM_UltimatteAE &op;
        ~Clear()
        {
            op.myBackground = nullptr;
            op.myGarbageInput = nullptr;
        }
    } clear{*this};
    myBackground = bg;
    myGarbageInput = gm;
    // Runs the checks with no band kernel, before any pixel is written. checkRun refuses a null
    // background, which is why bg can be dereferenced below.
    if (!runLines(result, fg, keyedRules(), static_cast<const BandKernel *>(nullptr)))
        return false;

    const IM_Region &rw = result->getWindow();
    const IM_Region fw = fg->getWindow(), bw = bg->getWindow();
    bool ok = true;

    // Areas covered by neither input are 0.
    {
        std::vector<IM_Region> covered, empty;
        IM_Region::combineLists(IM_Region::UNION, {bw}, {fw}, covered, true);
        IM_Region::combineLists(IM_Region::DIFFERENCE, {rw}, covered, empty, true);
        IM_Set *set = new IM_Set;
        set->setValue(0.0f);
        for (const IM_Region &box : empty)
        {
            IM_Img *sub = result->getSubImage(box);
            ok = sub && set->execute(sub);
            delete sub;
            if (!ok)
                break;
        }
        IM_Op::decRef(set);
        if (!ok)
            return false;
    }

    // The background where there is no foreground.
    IM_Region o = rw;
    if (o.intersect(bw))
    {
        std::vector<IM_Region> boxes;
        IM_Region::combineLists(IM_Region::DIFFERENCE, {o}, {fw}, boxes, true);
        IM_Copy *copy = new IM_Copy;
        copy->setChannels(std::min(bg->getChannels(), result->getChannels()), 0, 0);
        copy->setReplicate(false);
        IM_Set *set = nullptr;
        // Channels the background lacks are set to 0. The fill has to come before the copy, or it
        // would wipe the copied channels; with 3 background and 4 result channels, channel 3 ends
        // as 0.
        if (bg->getChannels() < result->getChannels())
        {
            set = new IM_Set;
            set->setValue(0.0f);
        }
        for (const IM_Region &box : boxes)
        {
            IM_Img *rs = result->getSubImage(box), *bs = bg->getSubImage(box);
            ok = rs && bs && (!set || set->execute(rs)) && copy->execute(rs, bs);
            delete rs;
            delete bs;
            if (!ok)
                break;
        }
        IM_Op::decRef(copy);
        IM_Op::decRef(set);
        if (!ok)
            return false;
    }

    // The keyed area, split by the garbage matte's window.
    IM_Region t = rw;
    if (t.intersect(fw))
    {
        // The bands refuse to run without a control block, so it is built before the first box and
        // shared by all of them.
        if (!prepareControls())
            ok = false;
        else if (!gm)
            ok = runKeyed(result, fg, t, nullptr);
        else
        {
            std::vector<IM_Region> boxes;
            // Outside the garbage matte's window the foreground is keyed as if there were no
            // matte; only the overlap is run with one.
            IM_Region::combineLists(IM_Region::DIFFERENCE, {t}, {gm->getWindow()}, boxes, true);
            for (const IM_Region &box : boxes)
                if (!(ok = runKeyed(result, fg, box, nullptr)))
                    break;
            IM_Region inside = t;
            if (ok && inside.intersect(gm->getWindow()))
            {
                IM_Img *gsub = gm->getSubImage(inside);
                ok = gsub && runKeyed(result, fg, inside, gsub);
                delete gsub;
            }
        }
    }
    return ok;
}
