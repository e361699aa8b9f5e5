#include "IM_SepConvolve.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_SepConvolveLoops.h"
#include "IM_SepConvolvePels.h"
#include "IM_SepConvolvePrivate.h"
#include "IM_UnaryLines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

// Rows ahead of the column pass's reading whose strip part is fetched.
const int theRowsAhead = 4;
// Rows further ahead whose strip part is fetched into the second-level
// cache: with every processor reading its strip at once, a row takes long
// to arrive, and the first-level cache can wait for only a few rows.
const int theRowsFarAhead = 12;
// Columns gathered at a time by the column pass.
const int theGroup = 10;
// Samples (pixels times channels) of a strip of columns filtered side by
// side when an applier takes many runs at once. Not 1024: the rows of the
// appliers' rings would then lie 4 KB apart, where the processor takes
// their loads and stores for overlapping ones and serialises them.
const int theStripLanes = 1000;
// Samples of a strip of the 8-bit fixed-point column pass: its ring of
// 16-bit rows stays in the second-level cache for kernels of a few dozen
// taps.
const int theFixedLanes = 2000;

// The groups of columns colFirst to colLast, width at a time from the
// left, given by the base's band, which reads the abort flag before each.
class ColumnGroups
{
public:
    ColumnGroups(int colFirst, int colLast, int width)
        : myFirst(colFirst), myWidth(width),
          myCount(width > 0 && colLast >= colFirst ? (colLast - colFirst) / width + 1 : 0),
          myBand(nullptr, nullptr, myCount - 1, 0)
    {
    }
    // The next group's first column; false at the end or when the run is
    // aborted (aborted() then tells).
    bool next(int &x0)
    {
        int k;
        if (!myBand.next(k))
            return false;
        x0 = myFirst + (myCount - 1 - k) * myWidth;
        return true;
    }
    bool aborted() const { return myBand.aborted(); }

private:
    int myFirst;
    int myWidth;
    int myCount;
    IM_UnaryLines::Band myBand;
};

struct ColumnPass : IM_SCPass
{
    // The post loop copies the filtered values as they are (no mask).
    bool plainCopy;
    int ly;
    const IM_SepConvolveVPostLoop *post;
    const IM_SepConvolveVCopyLoop *copy;
};

// Row j of the intermediate counted from its top row (yT + hy), at column
// x0: a result row or a line buffer.
template <typename T>
const T *
intermediateRow(const ColumnPass &p, int x0, int j)
{
    const IM_Img &res = *p.result;
    const int hy = p.ly >> 1, y = res.getY(), yT = res.getTopY();
    const int r = yT + hy - j;
    if (r >= y && r <= yT)
        return static_cast<const T *>(res.getPixelAddr(x0, r));
    int b = r > yT ? yT + hy - r : r - y + 2 * hy;
    return reinterpret_cast<const T *>(p.lineBuffers[b]) +
           size_t(x0 - res.getX()) * size_t(res.getChannels());
}

// The intermediate rows of a strip of columns, copied as floats into a
// ring of rows; float rows are read where they are when the applier is
// done with a row before its filtered value is written back (direct).
template <typename T>
class StripSource : public IM_SCRowSource
{
public:
    StripSource(const ColumnPass &p, int x0, int lanes, float *ring, int ringRows, bool direct,
                int rows)
        : myPass(p), myX0(x0), myLanes(size_t(lanes)), myRing(ring), myRingRows(ringRows),
          myDirect(direct), myRows(rows)
    {
    }
    const float *row(int j) override
    {
        if constexpr (std::is_same<T, float>::value)
            if (myDirect)
            {
                for (; myLast < j; ++myLast)
                    prefetch(myLast + 1 + theRowsAhead);
                return intermediateRow<float>(myPass, myX0, j);
            }
        // Rows are asked for in no particular order within the last few:
        // every row up to j is copied once, before the filtered rows that
        // the post loop writes back in place can reach it.
        for (; myLast < j; ++myLast)
        {
            prefetch(myLast + 1 + theRowsAhead);
            prefetchFar(myLast + 1 + theRowsFarAhead);
            const T *from = intermediateRow<T>(myPass, myX0, myLast + 1);
            float *to = myRing + size_t((myLast + 1) % myRingRows) * myLanes;
            if constexpr (std::is_same<T, float>::value)
                memcpy(to, from, myLanes * sizeof(float));
            else
                for (size_t l = 0; l < myLanes; ++l)
                    to[l] = float(from[l]);
        }
        return myRing + size_t(j % myRingRows) * myLanes;
    }

private:
    // The strip's part of a row soon to be read: each row lies in pages
    // of its own, where the processor would not fetch ahead by itself.
    void prefetch(int j) const { prefetchRow<3>(j); }
    // The same into the second-level cache, for a row read later.
    void prefetchFar(int j) const { prefetchRow<2>(j); }
    template <int LOCALITY>
    void prefetchRow(int j) const
    {
        if (j >= myRows)
            return;
        const uintptr_t from = reinterpret_cast<uintptr_t>(intermediateRow<T>(myPass, myX0, j));
        const uintptr_t end = from + myLanes * sizeof(T);
        for (uintptr_t c = from & ~uintptr_t(63); c < end; c += 64)
            __builtin_prefetch(reinterpret_cast<const void *>(c), 0, LOCALITY);
    }

    const ColumnPass &myPass;
    int myX0;
    size_t myLanes;
    float *myRing;
    int myRingRows;
    bool myDirect;
    int myRows;
    int myLast = -1;
};

// Hands each filtered row of a strip to the post loop; without a mask
// the applier writes it into the result row itself.
template <typename T>
class StripSink : public IM_SCRowSink
{
public:
    StripSink(const ColumnPass &p, int x0, int columns, T *row)
        : myPass(p), myX0(x0), myColumns(columns), myRow(row)
    {
    }
    void *buffer(int i) override
    {
        if (myPass.plainCopy)
            return myPass.result->getPixelAddr(myX0, myPass.result->getTopY() - i);
        return myRow;
    }
    // Without a mask every output goes straight into its result row.
    bool separateRows() const override { return myPass.plainCopy; }
    void done(int i) override
    {
        if (myPass.plainCopy)
            return;
        const int y = myPass.result->getTopY() - i;
        const int channels = myPass.result->getChannels();
        myPass.post->writeChannels(myColumns, myX0, y, y, *myPass.result, myRow, channels, 1,
                                   channels);
    }

private:
    const ColumnPass &myPass;
    int myX0;
    int myColumns;
    T *myRow;
};

// The column pass of an applier that filters many runs side by side: the
// band is cut into strips of whole rows of pixels (every channel), and
// each strip streams down the intermediate's rows once, its columns
// filtered together and the results handed to the post loop row by row.
template <typename T, typename Acc>
bool
streamColumns(int colFirst, int colLast, const ColumnPass &p)
{
    IM_Img &res = *p.result;
    const int channels = res.getChannels();
    const int h = res.getHeight();
    const int strip = theStripLanes / channels > 0 ? theStripLanes / channels : 1;
    const int width = colLast - colFirst + 1 < strip ? colLast - colFirst + 1 : strip;
    const int lanes = width * channels;
    // Output i goes to intermediate row i + ly / 2: rows are read in place
    // when the applier has read them for the last time by then.
    const bool direct = std::is_same<T, float>::value && (p.ly >> 1) <= p.applier->getRowsReadAhead();
    const int ringRows = direct ? 1 : p.ly + 1;
    std::unique_ptr<double[]> scratch =
        allocate<double>(p.applier->getRunScratch(lanes) / sizeof(double) + 1);
    std::unique_ptr<float[]> ring = allocate<float>(size_t(ringRows) * size_t(lanes));
    std::unique_ptr<T[]> row = allocate<T>(size_t(lanes));
    if (!res.hasMemory())
        return false;
    if (!scratch || !ring || !row)
        return noMemory();
    ColumnGroups strips(colFirst, colLast, width);
    for (int x0; strips.next(x0);)
    {
        int g = colLast - x0 + 1 < width ? colLast - x0 + 1 : width;
        StripSource<T> source(p, x0, g * channels, ring.get(), ringRows, direct, h + p.ly - 1);
        StripSink<T> sink(p, x0, g, row.get());
        p.applier->convolveRows(source, sink, g * channels, scratch.get(), h);
    }
    return !strips.aborted();
}

// The column pass of the 8-bit and 16-bit fixed-point kernels: the band is
// cut into strips of whole pixels, each streaming down the intermediate's
// rows once through a ring of L + 1 rows of levels (the rows are copied
// before the outputs overwrite them), one output row at a time.
template <typename T>
bool
fixedColumns(int colFirst, int colLast, const ColumnPass &p)
{
    if constexpr (std::is_same<T, float>::value)
        return false;
    else
    {
        using Fixed = FixedKernel<T>;
        using Level = typename Fixed::Level;
        IM_Img &res = *p.result;
        const typename Fixed::Kernel &kernel = *fixedKernel<T>(p);
        const int channels = res.getChannels();
        const int h = res.getHeight(), yT = res.getTopY();
        const int len = p.ly, slots = p.ly + 1;
        const int strip = theFixedLanes / channels > 0 ? theFixedLanes / channels : 1;
        const int width = colLast - colFirst + 1 < strip ? colLast - colFirst + 1 : strip;
        const size_t lanes = size_t(width) * size_t(channels);
        std::unique_ptr<Level[]> ring = allocate<Level>(size_t(slots) * lanes);
        std::unique_ptr<typename Fixed::Sum[]> sums =
            allocate<typename Fixed::Sum>(kernel.isBox() ? lanes : 0);
        std::unique_ptr<T[]> row = allocate<T>(lanes);
        std::unique_ptr<const Level *[]> window = allocate<const Level *>(size_t(len));
        if (!res.hasMemory())
            return false;
        if (!ring || !sums || !row || !window)
            return noMemory();
        auto slot = [&](int j) { return ring.get() + size_t(j % slots) * lanes; };
        ColumnGroups strips(colFirst, colLast, width);
        for (int x0; strips.next(x0);)
        {
            const int g = colLast - x0 + 1 < width ? colLast - x0 + 1 : width;
            const int n = g * channels;
            for (int j = 0; j < len; ++j)
                Fixed::Kernel::widen(slot(j), intermediateRow<T>(p, x0, j), size_t(n));
            if (kernel.isBox())
            {
                for (int k = 0; k < len; ++k)
                    window[size_t(k)] = slot(k);
                kernel.startSums(sums.get(), window.get(), n);
            }
            for (int i = 0; i < h; ++i)
            {
                // Output i reads rows i ... i + L - 1 and lands on row
                // i + L / 2, which the ring already holds.
                // The strip's part of a row soon read: each row lies in
                // pages of its own, where the processor would not fetch
                // ahead by itself.
                if (i + len - 1 + theRowsAhead < h + len - 1)
                {
                    const uintptr_t from = reinterpret_cast<uintptr_t>(
                        intermediateRow<T>(p, x0, i + len - 1 + theRowsAhead));
                    for (uintptr_t c = from & ~uintptr_t(63); c < from + size_t(n) * sizeof(T); c += 64)
                        __builtin_prefetch(reinterpret_cast<const void *>(c));
                }
                if (i > 0)
                {
                    Level *coming = slot(i + len - 1);
                    Fixed::Kernel::widen(coming, intermediateRow<T>(p, x0, i + len - 1), size_t(n));
                    if (kernel.isBox())
                        kernel.moveSums(sums.get(), slot(i - 1), coming, n);
                }
                const int y = yT - i;
                T *out = p.plainCopy ? static_cast<T *>(res.getPixelAddr(x0, y)) : row.get();
                if (kernel.isBox())
                    kernel.divideSums(out, sums.get(), n);
                else
                {
                    for (int k = 0; k < len; ++k)
                        window[size_t(k)] = slot(i + k);
                    kernel.weighRows(out, window.get(), n);
                }
                if (!p.plainCopy)
                    p.post->writeChannels(g, x0, y, y, res, out, channels, 1, channels);
            }
        }
        return !strips.aborted();
    }
}

// The column pass over result columns colFirst to colLast, in groups of up
// to ten columns: for each filtered channel the whole height of the group
// (result rows and line buffers) is gathered into contiguous columns,
// filtered and handed to the post loop.
template <typename T, typename Acc>
bool
sepConvolveVertical(int colFirst, int colLast, const ColumnPass &p)
{
    IM_Img &res = *p.result;
    const int y = res.getY(), h = res.getHeight(), yT = res.getTopY();
    const int channels = res.getChannels();
    const int c0 = h + p.ly - 1;

    std::vector<int> filtered;
    for (int c = 0; c < channels; ++c)
        if (selected(p.channelMask, c))
            filtered.push_back(c);
    if (int(filtered.size()) == channels && p.applier->canConvolveRuns())
        return streamColumns<T, Acc>(colFirst, colLast, p);
    if constexpr (!std::is_same<T, float>::value && std::is_same<Acc, int32_t>::value)
        if (int(filtered.size()) == channels && fixedKernel<T>(p))
            return fixedColumns<T>(colFirst, colLast, p);

    // Per channel, ten gather columns and ten result columns; the
    // intermediate rows are read once per group for every channel. The
    // result columns are kept so that channel c of column k starts at
    // (k * channels + c) * h.
    Lines work;
    if (!work.make<Acc>(*p.applier, h))
        return noMemory();
    const size_t gatherChannel = size_t(theGroup) * size_t(c0);
    std::unique_ptr<Acc[]> gather = allocate<Acc>(gatherChannel * size_t(channels));
    std::unique_ptr<T[]> columns = allocate<T>(size_t(theGroup) * size_t(h) * size_t(channels));
    if (!res.hasMemory())
        return false;
    if (!gather || !columns)
        return noMemory();
    const size_t bstride = size_t(channels) * size_t(h);

    ColumnGroups groups(colFirst, colLast, theGroup);
    for (int x0; groups.next(x0);)
    {
        int g = colLast - x0 + 1 < theGroup ? colLast - x0 + 1 : theGroup;
        for (int j = 0; j < c0; ++j)
        {
            const T *row = intermediateRow<T>(p, x0, j);
            const size_t at = size_t(j);
            for (int c : filtered)
            {
                Acc *toc = gather.get() + size_t(c) * gatherChannel + at;
                const T *from = row + c;
                for (int k = 0; k < g; ++k)
                    toc[size_t(k) * size_t(c0)] = Acc(from[k * channels]);
            }
        }
        for (int c : filtered)
        {
            T *cc = columns.get() + size_t(c) * size_t(h);
            Acc *gc = gather.get() + size_t(c) * gatherChannel;
            for (int k = 0; k < g; ++k)
                p.applier->convolveLine(cc + size_t(k) * bstride, gc + size_t(k) * size_t(c0),
                                        work.get(), h, 0, 1);
        }
        if (int(filtered.size()) == channels)
        {
            p.post->writeChannels(g, x0, yT, y, res, columns.get(), int(bstride), h, channels);
            continue;
        }
        for (int c = 0; c < channels; ++c)
        {
            if (selected(p.channelMask, c))
                p.post->writeColumns(g, x0, yT, y, res, columns.get() + size_t(c) * size_t(h),
                                     int(bstride), c, channels);
            else
                p.copy->copyColumns(res, res, x0, g, c);
        }
    }
    return !groups.aborted();
}

template <typename T>
IM_SepConvolveVPostLoop *
makePost(int maskMode, int maskDepth, const IM_Img *source, const IM_Img *mask, int maskChannel)
{
    if (!mask || maskMode == IM_UnaryMask::MASK_NONE)
        return new IM_SCVerticalPostCopy<T>;
    if (maskMode != IM_UnaryMask::MASK_ONOFF && maskMode != IM_UnaryMask::MASK_MIX)
        return nullptr;
    bool onOff = maskMode == IM_UnaryMask::MASK_ONOFF;
    return IMwithPixelType(
        maskDepth,
        [&](auto maskPixel) -> IM_SepConvolveVPostLoop * {
            using M = decltype(maskPixel);
            if (onOff)
                return new IM_SCVerticalPostOnOff<T, T, M>(source, mask, maskChannel);
            return new IM_SCVerticalPostMix<T, T, M>(source, mask, maskChannel);
        },
        []() -> IM_SepConvolveVPostLoop * { badPelType(); });
}

} // namespace

IM_SepConvolveVPostLoop *
IM_SepConvolve::createPostLoop()
{
    int maskDepth = myMask ? myMask->getBitDepth() : IM_BitDepth::UNKNOWN;
    return IMwithPixelType(
        myResult->getBitDepth(),
        [&](auto pixel) {
            return makePost<decltype(pixel)>(myMaskMode, maskDepth, myInput, myMask, myMaskChannel);
        },
        []() -> IM_SepConvolveVPostLoop * {
            OSnotReached(__FILE__, __LINE__, "Unknown pel type");
        });
}

bool
IM_SepConvolve::processColumns(int colFirst, int colLast)
{
    std::unique_ptr<IM_SepConvolveVPostLoop> post(createPostLoop());
    if (!post)
        return false;
    ColumnPass p;
    fillPass(p, 1);
    p.ly = myKernelLength[1];
    p.post = post.get();
    p.plainCopy = post->storesFiltered();
    return runPass<IM_SCVerticalChannelCopy>(
        myResult->getBitDepth(), myBuiltFloat, p, [&](auto pixel, auto sample) {
            return sepConvolveVertical<decltype(pixel), decltype(sample)>(colFirst, colLast, p);
        });
}
