#include "RE_ImageBlit.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UtilLuminance.h"
#include "OS_Printf.h"
#include "RE_DisplayImg.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// A blit that reports its rows reports at least so many at a time.
constexpr long long theReportRows = 128;

uint8_t
backingByte(float c)
{
    if (!(c > 0.0f))
        return 0;
    if (c >= 0.99803925f)
        return 255;
    return uint8_t(int(c * 255.0f + 0.5f));
}

struct WipeName
{
    const char *name;
    int type;
};

const WipeName theWipeNames[] = {
    {"horizontal", 0}, {"vertical", 1}, {"top_diagonal", 2}, {"bottom_diagonal", 3}, {"blend", 4},
    {"diamond", 5},    {"iris", 6},     {"region", 7},       {"none", 8},
};
const int theNumWipeNames = 9;

} // namespace

RE_ImageBlit::RE_ImageBlit() = default;

RE_ImageBlit::~RE_ImageBlit()
{
    myDisplayImage = nullptr;
    myImageA = nullptr;
    myImageB = nullptr;
}

void
RE_ImageBlit::setBackgroundColor(const UT_Color &color)
{
    myBackground = color;
    myBackground.toRGB();
    for (int i = 0; i < 3; ++i)
        myBackgroundBytes[i] = uint8_t(int(std::floor(myBackground[i] * 255.0f + 0.5f)));
}

int
RE_ImageBlit::checkedLuminance(int type) const
{
    if (type >= 0 && type < IM_UtilLuminance::NUM_TYPES)
        return type;
    if (!myReportedLuminance.exchange(true))
        OSprintf("Unknown luminance type %d: shown as type 0\n", type);
    return 0;
}

void
RE_ImageBlit::shownBacking(const IM_Img *img, int view, int lum, float out[3]) const
{
    out[0] = out[1] = out[2] = 0.0f;
    if (!img)
        return;
    const std::vector<float> &c = img->getBackingColor();
    auto at = [&c](size_t i) { return i < c.size() ? c[i] : 0.0f; };
    if (view >= 0)
    {
        out[0] = out[1] = out[2] = at(size_t(view));
    }
    else if (view == VIEW_LUMINANCE)
    {
        float g;
        if (c.size() <= 1)
            g = at(0);
        else if (c.size() == 2)
            g = (c[0] + c[1]) * 0.5f;
        else
        {
            const float *w = IM_UtilLuminance::getFloatWeights(unsigned(checkedLuminance(lum)));
            g = w[0] * c[0] + w[1] * c[1] + w[2] * c[2];
        }
        out[0] = out[1] = out[2] = g;
    }
    else
    {
        out[0] = at(0);
        out[1] = at(1);
        out[2] = at(2);
    }
}

void
RE_ImageBlit::getBackingColorA(UT_Color &out) const
{
    float c[3];
    shownBacking(myImageA, myChannelA, myLuminanceTypeA, c);
    out = UT_Color(UT_Color::RGB, c[0], c[1], c[2]);
}

void
RE_ImageBlit::getBackingColorB(UT_Color &out) const
{
    float c[3];
    shownBacking(myImageB, myChannelB, myLuminanceTypeB, c);
    out = UT_Color(UT_Color::RGB, c[0], c[1], c[2]);
}

RE_ImageBlit::Layout
RE_ImageBlit::layoutFor(int bytesPerPixel, int red, int green, int blue, int &startByte)
{
    startByte = 0;
    if (bytesPerPixel == 3 || bytesPerPixel == 4)
    {
        if (red == 0 && green == 1 && blue == 2)
            return LAYOUT_RGB;
        if (red == 2 && green == 1 && blue == 0)
            return LAYOUT_BGR;
        if (bytesPerPixel == 4 && red == 1 && green == 2 && blue == 3)
        {
            startByte = 1;
            return LAYOUT_RGB;
        }
        if (bytesPerPixel == 4 && red == 3 && green == 2 && blue == 1)
        {
            startByte = 1;
            return LAYOUT_BGR;
        }
    }
    return LAYOUT_ANY;
}

void
RE_ImageBlit::setDestinationLayout(int bytesPerPixel, int red, int green, int blue)
{
    myLayout = layoutFor(bytesPerPixel, red, green, blue, myStartByte);
    myOffsets[0] = red;
    myOffsets[1] = green;
    myOffsets[2] = blue;
}

void
RE_ImageBlit::setDestination(const RE_BaseDisplayImg *img)
{
    if (img)
        setDestinationLayout(img->getBytesPerPixel(), img->getRedOffset(), img->getGreenOffset(),
                             img->getBlueOffset());
}

void
RE_ImageBlit::prepare(IM_Img *img, const IM_Region &frame, IM_Region &data, IM_Region &frameOut)
{
    const IM_Region box(myDisplayImage->getWidth(), myDisplayImage->getHeight(), myOriginX, myOriginY);
    data = toDisplay(img->getWindow());
    frameOut = toDisplay(frame);
    for (IM_Region *r : {&data, &frameOut})
    {
        if (r->isEmpty() || !r->intersect(box) || !r->intersect(myClip))
            *r = IM_Region();
    }
}

unsigned char *
RE_ImageBlit::displayRow(int y) const
{
    unsigned char *data = myDisplayImage->getData();
    int memRow = myOriginY + myDisplayImage->getHeight() - 1 - y;
    return data + size_t(memRow) * size_t(myDisplayImage->getWidth()) *
                      size_t(myDisplayImage->getBytesPerPixel()) +
           size_t(myStartByte);
}

bool
RE_ImageBlit::blit(RE_BaseDisplayImg *display, IM_Img *imageA, IM_Img *imageB, const IM_Region *clip)
{
    return blit(display, imageA, imageFrame(imageA), imageB, imageFrame(imageB), clip);
}

IM_Region
RE_ImageBlit::imageFrame(const IM_Img *img)
{
    if (!img)
        return IM_Region();
    const IM_Region &w = img->getWindow();
    IM_Region f;
    f.setBounds(0, w.getX() + w.getWidth() - 1, 0, w.getY() + w.getHeight() - 1);
    return f;
}

bool
RE_ImageBlit::blit(RE_BaseDisplayImg *display, IM_Img *imageA, const IM_Region &frameA, IM_Img *imageB,
                   const IM_Region &frameB, const IM_Region *clip)
{
    return blit(display, imageA, frameA, imageB, frameB, clip, RowsDone());
}

bool
RE_ImageBlit::blit(RE_BaseDisplayImg *display, IM_Img *imageA, const IM_Region &frameA, IM_Img *imageB,
                   const IM_Region &frameB, const IM_Region *clip, const RowsDone &done)
{
    if (!display || display->getHeight() <= 0 || !display->getData() || RE_ImageOp::getNumThreads() <= 0)
        return false;
    // The converters read one byte a channel: deeper images are the
    // caller's to convert, who is told instead of seeing their raw bytes.
    for (const IM_Img *img : {imageA, imageB})
        if (img && img->getBitDepth() != IM_BitDepth::UINT8)
        {
            const int depth = img->getBitDepth();
            OSprintf("Cannot show image %c: it is %s, only 8 bit images can be shown\n",
                     img == imageA ? 'A' : 'B',
                     IM_BitDepth::getName(depth >= 0 && depth <= IM_BitDepth::UNKNOWN
                                              ? depth
                                              : IM_BitDepth::UNKNOWN));
            return false;
        }
    myDisplayImage = display;
    myImageA = imageA;
    myImageB = imageB;
    myOriginX = 0;
    myOriginY = 0;
    if (const RE_DisplayImg *img = dynamic_cast<const RE_DisplayImg *>(display))
    {
        myOriginX = img->getXOffset();
        myOriginY = img->getYOffset();
    }
    myClip = clip ? *clip : IM_Region(display->getWidth(), display->getHeight(), myOriginX, myOriginY);
    myConvertA = nullptr;
    myConvertB = nullptr;
    // Views the images cannot show fall back to colour.
    auto checkView = [](int &view, const IM_Img *img) {
        if (img && (view >= img->getChannels() || view < VIEW_LUMINANCE))
            view = VIEW_COLOR;
    };
    checkView(myChannelA, imageA);
    checkView(myChannelB, imageB);

    myDataOnDisplayA = myFrameOnDisplayA = myDataOnDisplayB = myFrameOnDisplayB = IM_Region();
    if (imageA)
        prepare(imageA, frameA, myDataOnDisplayA, myFrameOnDisplayA);
    if (imageB && (!imageA || myWipeType != 8))
        prepare(imageB, frameB, myDataOnDisplayB, myFrameOnDisplayB);

    setDestination(display);
    myFillSpan = getFiller(myLayout);
    auto choose = [this](const IM_Img *img, int view, int &lum, uint8_t bytes[3]) {
        if (view == VIEW_LUMINANCE)
            lum = checkedLuminance(lum);
        float c[3];
        shownBacking(img, view, lum, c);
        for (int i = 0; i < 3; ++i)
            bytes[i] = backingByte(c[i]);
        return getConverter(modeFor(view), zoomKindFor(myZoomX), myLayout);
    };
    if (imageA)
        myConvertA = choose(imageA, myChannelA, myLuminanceTypeA, myBackingBytesA);
    if (imageB)
        myConvertB = choose(imageB, myChannelB, myLuminanceTypeB, myBackingBytesB);
    // About four runs of rows per thread.
    const long long threads = std::max(1, RE_ImageOp::getNumThreads());
    const long long height = display->getHeight();
    myChunkRows = std::max(1LL, (height + 4 * threads - 1) / (4 * threads));
    myNextChunk.store(0, std::memory_order_relaxed);
    myRowsDone = done ? &done : nullptr;
    if (!myRowsDone)
        return RE_ImageOp::run(this);
    // The threads that draw report the runs drawn as they finish them. One
    // run of the pool keeps its workers awake over the whole display image.
    myNumChunks = (height + myChunkRows - 1) / myChunkRows;
    myChunkDone.reset(new std::atomic<unsigned char>[size_t(myNumChunks)]);
    for (long long k = 0; k < myNumChunks; ++k)
        myChunkDone[size_t(k)].store(0, std::memory_order_relaxed);
    myReported = 0;
    myDrawn.store(0, std::memory_order_relaxed);
    myReportPending.store(false, std::memory_order_relaxed);
    // One processor is left to the X server, which copies the rows
    // reported while the others are drawn.
    myDrawingShares = threads > 2 ? int(threads) - 2 : int(threads) - 1;
    const bool ok = RE_ImageOp::run(this);
    // Whatever a thread left to a reporter that had already looked.
    {
        std::lock_guard<std::mutex> hold(myReportLock);
        reportRows(true);
    }
    myRowsDone = nullptr;
    return ok;
}

bool
RE_ImageBlit::reportRows(bool all)
{
    const long long drawn = myDrawn.load(std::memory_order_acquire);
    // Puts of a few rows each cost more than they save: at least
    // theReportRows rows at a time, and what is left at the end. The first
    // run goes alone, so that the server starts copying while the pool is
    // still waking.
    const long long least = myReported == 0 ? 1 : std::max(1LL, theReportRows / myChunkRows);
    if (drawn > myReported && (drawn == myNumChunks || drawn - myReported >= least || all))
    {
        // Every stretch of runs drawn and not yet reported, top first: a
        // run whose thread was held up leaves a gap, filled by a later
        // report, rather than holding back the runs below it.
        const long long height = myDisplayImage->getHeight();
        long long k = 0;
        while (k < myNumChunks)
        {
            if (myChunkDone[size_t(k)].load(std::memory_order_acquire) != 1)
            {
                ++k;
                continue;
            }
            const long long begin = k;
            while (k < myNumChunks && myChunkDone[size_t(k)].load(std::memory_order_acquire) == 1)
                myChunkDone[size_t(k++)].store(2, std::memory_order_relaxed);
            const long long first = begin * myChunkRows;
            const long long last = std::min(height, k * myChunkRows);
            (*myRowsDone)(int(first), int(last - first));
            myReported += k - begin;
        }
    }
    return myReported == myNumChunks;
}

// The rows are handed out in runs of myChunkRows, top first, to whichever
// thread asks next, rather than one fixed band per thread: the pool's
// workers wake one after the other, and a worker that started early keeps
// taking rows instead of leaving the rest to the caller. The bytes do not
// depend on which thread draws which run.
//
// A blit that reports its rows has whichever thread finishes a run report
// what is ready, one thread at a time, rather than handing that to one
// thread: on a loaded machine a thread that waits for another (asleep or
// yielding) can wait a whole time slice of another program, and the X
// server, idle, waits with it. The kernel wakes the server on the
// processor of the thread that wrote the request (it takes the writer to
// be about to wait for a reply), so the thread that reported yields: the
// server copies while the others draw on.
bool
RE_ImageBlit::doWork(int threadIndex)
{
    if (myRowsDone && threadIndex > myDrawingShares)
        return true;
    if (!myDisplayImage || myDisplayImage->getHeight() <= 0 || !myDisplayImage->getData())
        return false;
    const long long top = (long long)myOriginY + myDisplayImage->getHeight() - 1;
    bool ok = true;
    for (;;)
    {
        const long long k = myNextChunk.fetch_add(1, std::memory_order_relaxed);
        const long long hi = top - k * myChunkRows;
        if (hi < myOriginY)
            break;
        const long long lo = std::max<long long>(myOriginY, hi - myChunkRows + 1);
        if (!drawRows(int(hi), int(lo)))
            ok = false;
        if (myRowsDone)
        {
            myChunkDone[size_t(k)].store(1, std::memory_order_release);
            myDrawn.fetch_add(1, std::memory_order_acq_rel);
            if (offerReport())
                std::this_thread::yield();
        }
    }
    return ok;
}

bool
RE_ImageBlit::offerReport()
{
    // A thread that finds another reporting leaves its runs to it: the
    // flag has the reporter look once more after it lets go.
    bool put = false;
    myReportPending.store(true, std::memory_order_seq_cst);
    while (myReportPending.load(std::memory_order_seq_cst))
    {
        std::unique_lock<std::mutex> hold(myReportLock, std::try_to_lock);
        if (!hold.owns_lock())
            break;
        myReportPending.store(false, std::memory_order_seq_cst);
        const long long before = myReported;
        reportRows(false);
        put = put || myReported != before;
    }
    return put;
}

bool
RE_ImageBlit::wipeTypeFromName(const char *name, int &type)
{
    if (!name)
        return false;
    for (int i = 0; i < theNumWipeNames; ++i)
    {
        if (strcmp(theWipeNames[i].name, name) == 0)
        {
            type = theWipeNames[i].type;
            return true;
        }
    }
    return false;
}

bool
RE_ImageBlit::wipeNameFromType(int type, const char *&name)
{
    for (int i = 0; i < theNumWipeNames; ++i)
    {
        if (theWipeNames[i].type == type)
        {
            name = theWipeNames[i].name;
            return true;
        }
    }
    return false;
}

bool
RE_ImageBlit::getDrawLists(std::vector<int> &background, std::vector<int> &backingA,
                           std::vector<int> &backingB, std::vector<int> &image, const int clip[4]) const
{
    if (!clip)
        return true;
    // Which images the last blit showed: a wipe at 0 shows only A, one at
    // 1 only B; with one data window shown, its own frame counts.
    const bool hasWipe = myWipeType != 8;
    const bool notFull = hasWipe && std::fabs(myWipeAmount - 1.0f) >= 0.00001f;
    const bool notZero = hasWipe && std::fabs(myWipeAmount) >= 0.00001f;
    const bool showA = myImageA && !(hasWipe && !notFull && myImageB);
    const bool showB = myImageB && (notZero || !myImageA);
    const IM_Region clipR(std::max(0, clip[2]), std::max(0, clip[3]), clip[0], clip[1]);
    const int H = myClip.getHeight();
    auto append = [H](std::vector<int> &out, const std::vector<IM_Region> &boxes) {
        for (auto it = boxes.rbegin(); it != boxes.rend(); ++it)
        {
            if (it->isEmpty())
                continue;
            out.push_back(it->getX());
            out.push_back(H - (it->getY() + it->getHeight()));
            out.push_back(it->getWidth());
            out.push_back(it->getHeight());
        }
    };
    if (!showA && !showB)
    {
        if (myDisplayImage)
            append(background, {clipR});
        return true;
    }
    const std::vector<IM_Region> clipList = {clipR};
    std::vector<IM_Region> data;
    if (showA)
        data.push_back(myDataOnDisplayA);
    if (showB)
        data.push_back(myDataOnDisplayB);
    std::vector<IM_Region> shown, rest, back, backing;
    IM_Region::combineLists(IM_Region::INTERSECT, clipList, data, shown, true);
    IM_Region::combineLists(IM_Region::DIFFERENCE, clipList, data, rest, true);
    const bool toA = showA;
    if (data.size() == 1)
    {
        // While two images are shown, the areas between their data windows
        // and frames show the background.
        const std::vector<IM_Region> frame = {toA ? myFrameOnDisplayA : myFrameOnDisplayB};
        IM_Region::combineLists(IM_Region::DIFFERENCE, rest, frame, back, true);
        IM_Region::combineLists(IM_Region::INTERSECT, rest, frame, backing, true);
    }
    else
        back = rest;
    append(background, back);
    append(toA ? backingA : backingB, backing);
    append(image, shown);
    return true;
}
