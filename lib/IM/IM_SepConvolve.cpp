#include "IM_SepConvolve.h"

#include "IM_BitDepth.h"
#include "IM_CopyOutside.h"
#include "IM_Img.h"
#include "IM_Paste.h"
#include "IM_SepConvolveEdge.h"
#include "IM_SepConvolveFixed.h"
#include "IM_SepConvolveFixed16.h"
#include "IM_SepConvolveLoops.h"
#include "IM_SepConvolvePels.h"
#include "OS_Printf.h"
#include "UT_Math.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

IM_SepConvolvePels::~IM_SepConvolvePels() = default;
IM_SepConvolveEdge::~IM_SepConvolveEdge() = default;
IM_SepConvolveHCopyLoop::~IM_SepConvolveHCopyLoop() = default;
IM_SepConvolveVCopyLoop::~IM_SepConvolveVCopyLoop() = default;
IM_SepConvolveVPostLoop::~IM_SepConvolveVPostLoop() = default;

namespace {

const float theSizeTolerance = 0.00001f;
// Sizes beyond this have no length: the taps would not fit an int.
const float theMaxSize = 1.0e8f;
// Rows ahead of the column pass's reading whose strip part is fetched.
const int theRowsAhead = 4;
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

bool
near(float a, float b)
{
    return std::fabs(a - b) < theSizeTolerance;
}

[[noreturn]] void
badPelType()
{
    OSnotReached(__FILE__, __LINE__, "Can't handle pel type");
}

template <typename A>
std::unique_ptr<A[]>
allocate(size_t count)
{
    return std::unique_ptr<A[]>(new (std::nothrow) A[count ? count : 1]);
}

// The vector form of the fixed-point kernels of a pixel type: its class,
// the levels it reads and its running sums.
template <typename T> struct FixedKernel;
template <> struct FixedKernel<uint8_t>
{
    typedef IM_SepConvolveFixed Kernel;
    typedef int16_t Level;
    typedef uint16_t Sum;
    enum { TOP = 255 };
};
template <> struct FixedKernel<uint16_t>
{
    typedef IM_SepConvolveFixed16 Kernel;
    typedef uint16_t Level;
    typedef uint32_t Sum;
    enum { TOP = 65535 };
};

//---------------------------------------------------------------------------
// Kernel builder helpers.

// 11 + floor(log2 n): the bit count of 1024 n.
int
shiftFor(int64_t n)
{
    int bits = 0;
    for (int64_t v = n; v > 1; v >>= 1)
        ++bits;
    return 11 + bits;
}

// floor(log2(1024 / c)) + 1, at least 11: the centre weight keeps at least
// 11 significant bits.
int
shiftFromCentre(double c)
{
    int shift = int(std::floor(std::log2(1024.0 / c))) + 1;
    return shift < 11 ? 11 : (shift > 30 ? 30 : shift);
}

int32_t
unitScale(int shift, int64_t n)
{
    return int32_t(std::floor(std::ldexp(1.0, shift) / double(n) + 0.5));
}

// The Gaussian cut at +-r, lowered to reach 0 there, with unit integral.
const double theGaussA = 0.5241154457;
const double theGaussB = 0.02166377248;

//---------------------------------------------------------------------------
// The passes.

// A backing value as a pixel value.
template <typename T>
T
backing(const IM_Img &input, int channel)
{
    return IMfromFloat<T>(input.getBackingColor(channel));
}

struct Lines
{
    // The work lines an applier asks for; false when they cannot be had.
    // Room for that many runs side by side; length is the elements of one
    // run's line.
    template <typename Acc>
    bool make(const IM_SepConvolvePels &applier, int n, int runs = 1)
    {
        int k = applier.getNumWorkLines();
        int m = applier.getWorkLineLength(n);
        if (k <= 0 || m <= 0)
            return true;
        length = m;
        for (int i = 0; i < k; ++i)
        {
            std::unique_ptr<char[]> line(
                reinterpret_cast<char *>(new (std::nothrow) Acc[size_t(m) * size_t(runs)]));
            if (!line)
                return false;
            pointers.push_back(line.get());
            owned.push_back(std::move(line));
        }
        return true;
    }
    void *const *get() const { return pointers.empty() ? nullptr : pointers.data(); }

    std::vector<std::unique_ptr<char[]>> owned;
    std::vector<void *> pointers;
    int length = 0;
};

bool
selected(int channelMask, int c)
{
    return (channelMask >> (c < 4 ? c : 4)) & 1;
}

struct RowPass
{
    IM_Img *result;
    const IM_Img *input;
    int lx;
    int ly;
    int edgeMode;
    const IM_SepConvolveEdge *edge;
    char *const *lineBuffers;
    const IM_SepConvolvePels *applier;
    const IM_SepConvolveHCopyLoop *copy;
    int channelMask;
    // The vector form of the 8-bit or 16-bit fixed-point kernel, or null.
    const IM_SepConvolveFixed *fixed;
    const IM_SepConvolveFixed16 *fixed16;
};

// The vector form of the kernel of a pass for pixels of type T, or null.
template <typename T, typename Pass>
const typename FixedKernel<T>::Kernel *
fixedKernel(const Pass &p)
{
    if constexpr (std::is_same<T, uint8_t>::value)
        return p.fixed;
    else
        return p.fixed16;
}

// The row pass over intermediate rows rowTop down to rowBottom: every row
// is filled from the input row the edge mode gives it (the backing colour
// where it gives none), extended at its ends and filtered channel by
// channel into the result row or its line buffer.
template <typename T, typename Acc>
bool
sepConvolveHorizontal(int rowTop, int rowBottom, const RowPass &p)
{
    const IM_Img &res = *p.result;
    const IM_Img &in = *p.input;
    const int x = res.getX(), y = res.getY(), w = res.getWidth(), yT = res.getTopY();
    const int hx = p.lx >> 1, hy = p.ly >> 1;
    const int channels = res.getChannels();
    const int total = w + 2 * hx;

    // With every channel filtered by an applier that takes many runs at
    // once, the channels of a row are filtered side by side, each a run
    // of its own, in place over the extended row.
    bool together = p.applier->canConvolveRuns() && std::is_same<Acc, float>::value;
    for (int c = 0; c < channels; ++c)
        together = together && selected(p.channelMask, c);
    const int runs = together ? channels : 1;
    // The 8-bit and 16-bit fixed-point kernels filter whole rows of every
    // channel, from a padded line of levels; with black edges only while
    // the backing colour is levels too.
    using Fixed = FixedKernel<std::conditional_t<std::is_same<T, float>::value, uint8_t, T>>;
    constexpr bool canFix = !std::is_same<T, float>::value && std::is_same<Acc, int32_t>::value;
    const typename Fixed::Kernel *fixed = nullptr;
    std::vector<typename Fixed::Level> backingLevels(size_t(channels), 0);
    if constexpr (canFix)
        fixed = fixedKernel<T>(p);
    if (fixed)
    {
        const std::vector<float> &back = in.getBackingColor();
        const double top = Fixed::TOP;
        for (int c = 0; c < channels; ++c)
        {
            fixed = selected(p.channelMask, c) ? fixed : nullptr;
            double v = size_t(c) < back.size()
                           ? std::floor(double(back[size_t(c)]) * top + 0.5)
                           : 0.0;
            if (!(v == v))
                v = 0.0;
            if (p.edgeMode == IM_SepConvolve::EDGE_BLACK && !(v >= 0.0 && v <= top))
                fixed = nullptr;
            backingLevels[size_t(c)] = typename Fixed::Level(v >= 0.0 && v <= top ? v : 0.0);
        }
    }
    const size_t lineSamples = size_t(total) * size_t(channels);
    std::unique_ptr<typename Fixed::Level[]> levels =
        allocate<typename Fixed::Level>(fixed ? lineSamples : 0);
    std::unique_ptr<typename Fixed::Sum[]> prefix = allocate<typename Fixed::Sum>(
        fixed ? size_t(w) * size_t(channels) + size_t(p.lx) * size_t(channels) : 0);
    if (!levels || !prefix)
        return false;
    Lines work;
    if (!work.make<Acc>(*p.applier, w))
        return false;
    std::unique_ptr<Acc[]> padded = allocate<Acc>(size_t(total) * size_t(runs));
    std::unique_ptr<double[]> scratch =
        allocate<double>(together ? p.applier->getRunScratch(runs) / sizeof(double) + 1 : 1);
    if (!padded || !scratch)
        return false;

    // Columns of the padded line: extension, input samples from startX,
    // extension.
    const int inX = in.getX(), inW = in.getWidth();
    const bool haveInput = in.hasMemory() && inW > 0 && in.getHeight() > 0;
    int nLeft = hx + inX - x;
    int startX = inX;
    if (nLeft < 0)
    {
        startX = x - hx;
        nLeft = 0;
    }
    int nRight = hx + (x + w) - (inX + inW);
    if (nRight < 0)
        nRight = 0;
    int nMiddle = total - nLeft - nRight;
    bool rowsFromInput = haveInput;
    if (nMiddle < 1 && haveInput)
    {
        // The line does not reach the input's columns: black rows are all
        // backing colour; the other modes extend the nearest input column.
        if (p.edgeMode == IM_SepConvolve::EDGE_BLACK)
            rowsFromInput = false;
        else if (x + w - 1 + hx < inX)
        {
            nLeft = total - 1, nMiddle = 1, nRight = 0;
            startX = inX;
        }
        else
        {
            nLeft = 0, nMiddle = 1, nRight = total - 1;
            startX = inX + inW - 1;
        }
    }
    // The column of the unfiltered channels' first source pixel.
    const int copyX = x > inX ? x : inX;
    const int inY = in.getY(), inT = in.getTopY();

    for (int r = rowTop; r >= rowBottom; --r)
    {
        if (IM_Op::isAborted())
            break;
        T *dst;
        if (r >= y && r <= yT)
            dst = static_cast<T *>(res.hasMemory() ? const_cast<IM_Img &>(res).getPixelAddr(x, r)
                                                   : nullptr);
        else if (r > yT)
            dst = reinterpret_cast<T *>(p.lineBuffers[yT + hy - r]);
        else
            dst = reinterpret_cast<T *>(p.lineBuffers[r - y + 2 * hy]);
        if (!dst)
            continue;

        // The input row that feeds row r.
        int source = r;
        bool haveRow = rowsFromInput;
        if (haveRow)
        {
            switch (p.edgeMode)
            {
            case IM_SepConvolve::EDGE_MIRROR:
                if (r > inT)
                    source = 2 * inT - r < inY ? inY : 2 * inT - r;
                else if (r < inY)
                    source = 2 * inY - r > inT ? inT : 2 * inY - r;
                break;
            case IM_SepConvolve::EDGE_BORDER:
                source = r < inY ? inY : (r > inT ? inT : r);
                break;
            default:
                haveRow = r >= inY && r <= inT;
                break;
            }
        }
        if (!haveRow)
        {
            for (int c = 0; c < channels; ++c)
            {
                T v = backing<T>(in, c);
                T *o = dst + c;
                int i = 0;
                for (; i + 4 <= w; i += 4)
                {
                    o[i * channels] = v;
                    o[(i + 1) * channels] = v;
                    o[(i + 2) * channels] = v;
                    o[(i + 3) * channels] = v;
                }
                for (; i < w; ++i)
                    o[i * channels] = v;
            }
            continue;
        }
        const T *src = static_cast<const T *>(in.getPixelAddr(startX, source));
        if constexpr (canFix)
            if (fixed)
            {
                Fixed::Kernel::extendLevels(levels.get(), src, nLeft, nMiddle, nRight, channels,
                                            p.edgeMode, backingLevels.data());
                fixed->filterRow(dst, levels.get(), prefix.get(), w * channels, channels);
                continue;
            }
        if (together)
        {
            p.edge->extendPixels(padded.get(), src, nLeft, nMiddle, nRight, channels);
            if constexpr (std::is_same<Acc, float>::value)
                p.applier->convolveRowInPlace(dst, padded.get(), channels, scratch.get(), w);
            continue;
        }
        for (int c = 0; c < channels; ++c)
        {
            if (selected(p.channelMask, c))
            {
                p.edge->extendLine(padded.get(), src, nLeft, nMiddle, nRight, c, channels);
                p.applier->convolveLine(dst, padded.get(), work.get(), w, c, channels);
            }
            else
            {
                const void *from = copyX <= in.getLastX() ? in.getPixelAddr(copyX, source) : src;
                p.copy->copyRow(dst, from, res, in, c);
            }
        }
    }
    return true;
}

struct ColumnPass
{
    IM_Img *result;
    // The post loop copies the filtered values as they are (no mask).
    bool plainCopy;
    int ly;
    char *const *lineBuffers;
    const IM_SepConvolvePels *applier;
    const IM_SepConvolveVPostLoop *post;
    const IM_SepConvolveVCopyLoop *copy;
    int channelMask;
    const IM_SepConvolveFixed *fixed;
    const IM_SepConvolveFixed16 *fixed16;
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
    void prefetch(int j) const
    {
        if (j >= myRows)
            return;
        const uintptr_t from = reinterpret_cast<uintptr_t>(intermediateRow<T>(myPass, myX0, j));
        const uintptr_t end = from + myLanes * sizeof(T);
        for (uintptr_t c = from & ~uintptr_t(63); c < end; c += 64)
            __builtin_prefetch(reinterpret_cast<const void *>(c));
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
    if (!scratch || !ring || !row || !res.hasMemory())
        return false;
    for (int x0 = colFirst; x0 <= colLast; x0 += width)
    {
        if (IM_Op::isAborted())
            break;
        int g = colLast - x0 + 1 < width ? colLast - x0 + 1 : width;
        StripSource<T> source(p, x0, g * channels, ring.get(), ringRows, direct, h + p.ly - 1);
        StripSink<T> sink(p, x0, g, row.get());
        p.applier->convolveRows(source, sink, g * channels, scratch.get(), h);
    }
    return true;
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
        if (!ring || !sums || !row || !window || !res.hasMemory())
            return false;
        auto slot = [&](int j) { return ring.get() + size_t(j % slots) * lanes; };
        for (int x0 = colFirst; x0 <= colLast; x0 += width)
        {
            if (IM_Op::isAborted())
                break;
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
        return true;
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
        return false;
    const size_t gatherChannel = size_t(theGroup) * size_t(c0);
    std::unique_ptr<Acc[]> gather = allocate<Acc>(gatherChannel * size_t(channels));
    std::unique_ptr<T[]> columns = allocate<T>(size_t(theGroup) * size_t(h) * size_t(channels));
    if (!gather || !columns || !res.hasMemory())
        return false;
    const size_t bstride = size_t(channels) * size_t(h);

    for (int x0 = colFirst; x0 <= colLast; x0 += theGroup)
    {
        if (IM_Op::isAborted())
            break;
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
    return true;
}

//---------------------------------------------------------------------------
// Applier choice.

struct ApplierSpec
{
    int shape;
    bool floatMath;
    float size;
    int length;
    const int32_t *kernelInt;
    const float *kernelFloat;
    uint8_t shift;
    int32_t scale;
};

bool
symmetricInt(const int32_t *w, int length)
{
    for (int i = 0; i < length / 2; ++i)
        if (w[i] != w[length - 1 - i])
            return false;
    return true;
}

bool
symmetricFloat(const float *w, int length)
{
    for (int i = 0; i < length / 2; ++i)
        if (!(std::fabs(w[i] - w[length - 1 - i]) < theSizeTolerance))
            return false;
    return true;
}

template <typename T, typename Clamp>
IM_SepConvolvePels *
makeApplier(const ApplierSpec &s)
{
    const int len = s.length;
    const bool fl = s.floatMath || std::is_same<T, float>::value;
    if (len == 1)
    {
        if (fl)
            return new IM_SCPassThrough<T, Clamp, float>;
        return new IM_SCPassThrough<T, Clamp, int32_t>;
    }
    if (fl)
    {
        if (!s.kernelFloat && s.shape != IM_SepConvolve::BOX)
            return nullptr;
        switch (s.shape)
        {
        case IM_SepConvolve::BOX:
            return new IM_SCBoxFloat<T, Clamp>(s.size, len);
        case IM_SepConvolve::LINEAR:
            if (len > 11)
                return new IM_SCLinearFloat<T, Clamp>(s.size, len, s.kernelFloat, s.scale);
            break;
        case IM_SepConvolve::QUADRATIC:
            if (len > 15)
                return new IM_SCQuadraticFloat<T, Clamp>(s.size, len, s.kernelFloat, s.scale);
            break;
        case IM_SepConvolve::GAUSSIAN:
            return new IM_SCGaussianFloat<T, Clamp>(s.size, len, s.kernelFloat);
        case IM_SepConvolve::ERODE:
            return new IM_SCErodeFloat<T, Clamp>(s.kernelFloat, len);
        case IM_SepConvolve::DILATE:
            return new IM_SCDilateFloat<T, Clamp>(s.kernelFloat, len);
        case IM_SepConvolve::CUBIC:
            break;
        default:
            return nullptr;
        }
        return new IM_SCGenericFloat<T, Clamp>(s.kernelFloat, len, symmetricFloat(s.kernelFloat, len));
    }
    if constexpr (!std::is_same<T, float>::value)
    {
        switch (s.shape)
        {
        case IM_SepConvolve::BOX:
            return new IM_SCBoxInt<T, Clamp>(len, uint32_t(s.scale), s.shift);
        case IM_SepConvolve::LINEAR:
            return new IM_SCLinearInt<T, Clamp>(len, uint32_t(s.scale), s.shift);
        case IM_SepConvolve::ERODE:
            if (s.kernelInt)
                return new IM_SCErodeInt<T>(s.kernelInt, len, s.shift);
            return nullptr;
        case IM_SepConvolve::DILATE:
            if (s.kernelInt)
                return new IM_SCDilateInt<T>(s.kernelInt, len, s.shift);
            return nullptr;
        case IM_SepConvolve::QUADRATIC:
        case IM_SepConvolve::CUBIC:
        case IM_SepConvolve::GAUSSIAN:
            if (s.kernelInt)
                return new IM_SCGenericInt<T>(s.kernelInt, len, s.shift, symmetricInt(s.kernelInt, len));
            return nullptr;
        default:
            return nullptr;
        }
    }
    return nullptr;
}

template <typename T, typename Acc>
IM_SepConvolveEdge *
makeEdge(int mode, const std::vector<float> &backingColor, bool round)
{
    switch (mode)
    {
    case IM_SepConvolve::EDGE_BLACK:
        return new IM_SCEdgeBlackHorizontal<T, Acc>(backingColor, round);
    case IM_SepConvolve::EDGE_MIRROR:
        return new IM_SCEdgeMirrorHorizontal<T, Acc>;
    case IM_SepConvolve::EDGE_BORDER:
        return new IM_SCEdgeBorderHorizontal<T, Acc>;
    default:
        return nullptr;
    }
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
    switch (maskDepth)
    {
    case IM_BitDepth::UINT8:
        if (onOff)
            return new IM_SCVerticalPostOnOff<T, T, uint8_t>(source, mask, maskChannel);
        return new IM_SCVerticalPostMix<T, T, uint8_t>(source, mask, maskChannel);
    case IM_BitDepth::UINT16:
        if (onOff)
            return new IM_SCVerticalPostOnOff<T, T, uint16_t>(source, mask, maskChannel);
        return new IM_SCVerticalPostMix<T, T, uint16_t>(source, mask, maskChannel);
    case IM_BitDepth::FLOAT32:
        if (onOff)
            return new IM_SCVerticalPostOnOff<T, T, float>(source, mask, maskChannel);
        return new IM_SCVerticalPostMix<T, T, float>(source, mask, maskChannel);
    default:
        badPelType();
    }
}

} // namespace

//---------------------------------------------------------------------------

IM_SepConvolve::IM_SepConvolve()
    : myKernelInt{nullptr, nullptr}, myKernelFloat{nullptr, nullptr}, myKernelSize{0.0f, 0.0f},
      myKernelLength{0, 0}, myKernelShape(GAUSSIAN), myFloatMath(0), myEdgeMode(EDGE_BLACK),
      mySoftness(0.0f), myShift{0, 0}, myScale{0, 0}, myApplier{nullptr, nullptr},
      myApplierPelType(IM_BitDepth::UNKNOWN), myFixed{nullptr, nullptr}, myFixed16{nullptr, nullptr},
      myVectorPaths(true),
      myBuiltFloat(false), myFloatPixels(false),
      myBuilt(false), myEdgeHandler(nullptr), myHorizontalPass(false), myMaskSub(nullptr),
      myPassedResult(nullptr)
{
}

IM_SepConvolve::~IM_SepConvolve()
{
    freeKernels();
    deleteAppliers();
    releasePassState();
}

void
IM_SepConvolve::freeKernels()
{
    if (myKernelInt[1] != myKernelInt[0])
        delete[] myKernelInt[1];
    delete[] myKernelInt[0];
    if (myKernelFloat[1] != myKernelFloat[0])
        delete[] myKernelFloat[1];
    delete[] myKernelFloat[0];
    myKernelInt[0] = myKernelInt[1] = nullptr;
    myKernelFloat[0] = myKernelFloat[1] = nullptr;
    myBuilt = false;
}

void
IM_SepConvolve::deleteAppliers()
{
    if (myApplier[1] != myApplier[0])
        delete myApplier[1];
    delete myApplier[0];
    myApplier[0] = myApplier[1] = nullptr;
    if (myFixed[1] != myFixed[0])
        delete myFixed[1];
    delete myFixed[0];
    myFixed[0] = myFixed[1] = nullptr;
    if (myFixed16[1] != myFixed16[0])
        delete myFixed16[1];
    delete myFixed16[0];
    myFixed16[0] = myFixed16[1] = nullptr;
}

void
IM_SepConvolve::discard()
{
    freeKernels();
    deleteAppliers();
}

void
IM_SepConvolve::setKernelSize(float sizeX, float sizeY)
{
    if (near(sizeX, myKernelSize[0]) && near(sizeY, myKernelSize[1]))
        return;
    discard();
    myKernelSize[0] = sizeX;
    myKernelSize[1] = sizeY;
}

void
IM_SepConvolve::setKernelShape(int shape)
{
    if (shape == myKernelShape)
        return;
    discard();
    myKernelShape = shape;
}

void
IM_SepConvolve::setFloatMath(int floatMath)
{
    if (floatMath == myFloatMath)
        return;
    discard();
    myFloatMath = floatMath;
}

void
IM_SepConvolve::setEdgeMode(int mode)
{
    if (mode == myEdgeMode)
        return;
    discard();
    myEdgeMode = mode;
}

void
IM_SepConvolve::setSoftness(float softness)
{
    if (near(softness, mySoftness))
        return;
    discard();
    mySoftness = softness;
}

//---------------------------------------------------------------------------
// Kernel builder.

int
IM_SepConvolve::getKernelLength(float s, bool floatMath) const
{
    if (!(s <= theMaxSize))
        return 0;
    if (s <= 1.0f)
        return 1;
    int n;
    if (myKernelShape == GAUSSIAN && floatMath)
    {
        if (IM_SC::gaussianPassWidth(s) > 1.5)
        {
            IM_SC::gaussianBoxWidth(s, n);
            return 5 * n - 4;
        }
    }
    if (floatMath)
    {
        n = int(std::ceil(s));
        if (n <= 1)
            n = 0;
    }
    else
        n = int(std::floor(double(s) + 0.5));
    return (n & 1) ? n : n + 1;
}

float
IM_SepConvolve::integrateDiscProfile(float r, float a, float b)
{
    auto g = [r](double t) -> double
    {
        if (!(std::fabs(t) < r))
            return 0.0;
        return double(float(std::sqrt(double(r) * r - t * t))) / r;
    };
    const int maxSteps = 20;
    const int points = 4;
    float s[maxSteps + 2];
    float h[maxSteps + 2];
    double trap = 0.0;
    h[1] = 1.0f;
    for (int j = 1; j <= maxSteps; ++j)
    {
        if (j == 1)
            trap = 0.5 * (double(b) - a) * (g(a) + g(b));
        else
        {
            int64_t it = int64_t(1) << (j - 2);
            double del = (double(b) - a) / double(it);
            double x = a + 0.5 * del, sum = 0.0;
            for (int64_t k = 0; k < it; ++k, x += del)
                sum += g(x);
            trap = 0.5 * (trap + (double(b) - a) * sum / double(it));
        }
        s[j] = float(trap);
        if (j >= 5)
        {
            float value = 0.0f, err = 0.0f;
            UTpolyInterp(&h[j - points + 1], &s[j - points + 1], points, 0.0f, value, err);
            if (std::fabs(err) < 1.0e-6f * std::fabs(value))
                return value;
        }
        h[j + 1] = 0.25f * h[j];
    }
    return 0.0f;
}

namespace {

// The left half and the centre of the Gaussian kernel of size s over len
// taps: each weight the integral of the cut and lowered Gaussian over the
// tap's pixel, the outermost from the kernel's end.
void
gaussianWeights(long double s, int len, float *k)
{
    const int h = len >> 1;
    const long double r = s / 2;
    const long double w = 1.0L - (len - s) / 2;
    double i = float(1 / r);
    double a = float(w - r);
    double rr = double(r);
    k[0] = float(theGaussA * (UTerf(2 * a * i) - UTerf(2 * (-rr) * i)) - theGaussB * (a + rr) * i);
    float p = float(a);
    for (int t = 1; t < h; ++t)
    {
        float q = float(p + 1.0f);
        k[t] = float(theGaussA * (UTerf(2 * double(q) * i) - UTerf(2 * double(p) * i)) -
                     theGaussB * (double(q) - p) * i);
        p = q;
    }
    k[h] = float(theGaussA * (UTerf(i) - UTerf(-i)) - theGaussB * i);
}

double
kernelVariance(const float *k, int len)
{
    const int h = len >> 1;
    double v = 0.0;
    for (int t = 0; t < h; ++t)
        v += 2.0 * double(k[t]) * double(h - t) * double(h - t);
    return v;
}

// The weights of gaussianWeights for a size s of at most len, over the
// fewest odd number of taps (3 or more) that hold it and zero beyond them.
void
paddedGaussianWeights(long double s, int len, float *k)
{
    int taps = int(std::ceil(double(s)));
    taps = taps < 3 ? 3 : (taps | 1);
    taps = taps > len ? len : taps;
    const int pad = (len - taps) / 2;
    for (int t = 0; t < pad; ++t)
        k[t] = 0.0f;
    gaussianWeights(s, taps, k + pad);
}

// The weights of paddedGaussianWeights for the size between 1 and len
// whose kernel has the given variance (the widest when none has).
// Integrating a Gaussian over whole pixels widens a narrow one and the cut
// at the kernel's end narrows it; choosing the size from the variance
// keeps the blur's width that of the size asked for.
void
gaussianWeightsOfVariance(double variance, int len, float *k)
{
    long double low = 1, high = len;
    paddedGaussianWeights(high, len, k);
    if (kernelVariance(k, len) <= variance)
        return;
    for (int step = 0; step < 40; ++step)
    {
        const long double middle = (low + high) / 2;
        paddedGaussianWeights(middle, len, k);
        if (kernelVariance(k, len) < variance)
            low = middle;
        else
            high = middle;
    }
    paddedGaussianWeights(high, len, k);
}

} // namespace

bool
IM_SepConvolve::buildKernel(float size, int32_t *&kernelInt, float *&kernelFloat, int &length,
                            uint8_t &shift, int32_t &scale)
{
    if (myKernelShape < BOX || myKernelShape > DILATE)
    {
        error(ERR_INVALID, "Kernel shape");
        return false;
    }
    bool fl = myFloatMath || myFloatPixels;
    int len = getKernelLength(size, fl);
    if (len == 0)
        return false;
    shift = 0;
    scale = 0;
    length = len;
    // A direction of length 1 passes its samples through.
    if (len == 1)
        return true;
    const int shape = myKernelShape;
    if (!fl && size > 0.5f && (shape == QUADRATIC || shape == CUBIC))
    {
        myFloatMath = 1;
        fl = true;
    }
    bool padded = false;
    if ((shape == QUADRATIC && len > 15) || (shape == LINEAR && fl && len > 11))
    {
        len += 2;
        padded = true;
    }
    length = len;
    const int h = len >> 1;
    const long double s = size;
    const long double r = s / 2;
    const long double w = 1.0L - (len - s) / 2;

    if (shape == BOX)
    {
        shift = uint8_t(shiftFor(len));
        scale = unitScale(shift, len);
        return true;
    }
    if (shape == LINEAR && !fl)
    {
        int64_t n = int64_t(h + 1) * (h + 1);
        shift = uint8_t(shiftFor(n));
        scale = unitScale(shift, n);
        return true;
    }

    std::unique_ptr<float[]> wf = allocate<float>(size_t(len));
    if (!wf)
    {
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    float *k = wf.get();
    // The left half and the centre; mirrored at the end.
    switch (shape)
    {
    case LINEAR:
        if (padded)
        {
            for (int i = 0; i <= h; ++i)
                k[i] = float(i);
            scale = int32_t(h) * h;
        }
        else
        {
            long double c = float(r - w);
            k[0] = float((2 / r - (c + r) / (r * r)) * w / 2);
            for (int i = 1; i < h; ++i)
            {
                long double p = c - i, q = c - i + 1;
                k[i] = float((2 / r - (p + q) / (r * r)) / 2);
            }
            k[h] = float(1 / r - 0.25L / (r * r));
        }
        break;
    case QUADRATIC:
        if (padded)
        {
            int64_t sum = 0;
            for (int i = 0; i < len; ++i)
                sum += int64_t(h) * h - int64_t(i - h) * (i - h);
            for (int i = 0; i <= h; ++i)
                k[i] = float(int64_t(h) * h - int64_t(i - h) * (i - h));
            scale = int32_t(sum);
        }
        else
        {
            long double a = float(w - r);
            long double r3 = float(r * r * r);
            k[0] = float(0.75L * w / r + 0.25L * (-r * r * r - a * a * a) / r3);
            for (int i = 1; i < h; ++i)
            {
                long double p = a + i - 1;
                k[i] = float(0.75L / r + 0.25L * (p * p * p - (p + 1) * (p + 1) * (p + 1)) / r3);
            }
            k[h] = float(0.75L * (long double)float(1 / r) - 0.0625L / r3);
        }
        break;
    case CUBIC:
    {
        long double c = float(r - w);
        long double u = float(1 / (r * r * r));
        long double v = float(1 / (2 * r * r * r * r));
        k[0] = float(w / r + (r * r * r * r - c * c * c * c) * v + (c * c * c - r * r * r) * u);
        for (int i = 1; i < h; ++i)
        {
            long double p = c - i, q = c - i + 1;
            k[i] = float((p * p * p - q * q * q) * u + (q * q * q * q - p * p * p * p) * v + 1 / r);
        }
        k[h] = float(2 * (0.0625L * v - 0.125L * u + 0.5L / r));
        break;
    }
    case GAUSSIAN:
        if (fl && IM_SC::gaussianPassWidth(size) <= 1.5)
            gaussianWeightsOfVariance(double(s) * double(s) / 32.0, len, k);
        else
            gaussianWeights(s, len, k);
        break;
    default: // ERODE, DILATE
        for (int t = 0; t < h; ++t)
        {
            float x = float(t - h);
            double v = integrateDiscProfile(float(r), float(x - 0.5f), float(x + 0.5f));
            double wt = 1.0 + (v - 1.0) * mySoftness;
            wt = wt > 1.0 ? 1.0 : wt;
            k[t] = float(wt < 0.0 ? 0.0 : wt);
        }
        k[h] = 1.0f;
        shift = 11;
        break;
    }
    for (int i = 0; i < h; ++i)
        k[len - 1 - i] = k[i];

    if (!fl)
    {
        std::unique_ptr<int32_t[]> wi = allocate<int32_t>(size_t(len));
        if (!wi)
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
        if (shape == ERODE || shape == DILATE)
        {
            for (int i = 0; i < len; ++i)
                wi[i] = int32_t(std::ldexp(double(k[i]), shift));
        }
        else
        {
            // Averaging weights: each side tap rounded, the centre takes
            // what is left, so that the weights sum to exactly 2^shift.
            shift = uint8_t(shiftFromCentre(k[h]));
            int64_t one = int64_t(1) << shift, rest = one;
            for (int i = 0; i < h; ++i)
            {
                wi[i] = wi[len - 1 - i] = int32_t(std::floor(std::ldexp(double(k[i]), shift) + 0.5));
                rest -= 2 * int64_t(wi[i]);
            }
            wi[h] = int32_t(rest);
        }
        kernelInt = wi.release();
        return true;
    }
    kernelFloat = wf.release();
    return true;
}

bool
IM_SepConvolve::buildKernels()
{
    if (!buildKernel(myKernelSize[0], myKernelInt[0], myKernelFloat[0], myKernelLength[0],
                     myShift[0], myScale[0]))
        return false;
    if (near(myKernelSize[1], myKernelSize[0]))
    {
        myKernelInt[1] = myKernelInt[0];
        myKernelFloat[1] = myKernelFloat[0];
        myKernelLength[1] = myKernelLength[0];
        myShift[1] = myShift[0];
        myScale[1] = myScale[0];
    }
    else if (!buildKernel(myKernelSize[1], myKernelInt[1], myKernelFloat[1], myKernelLength[1],
                          myShift[1], myScale[1]))
        return false;
    myBuiltFloat = myFloatMath || myFloatPixels;
    myBuilt = true;
    return true;
}

IM_SepConvolvePels *
IM_SepConvolve::createApplier(int pelType, int d) const
{
    ApplierSpec s;
    s.shape = myKernelShape;
    s.floatMath = myBuiltFloat;
    s.size = myKernelSize[d];
    s.length = myKernelLength[d];
    s.kernelInt = myKernelInt[d];
    s.kernelFloat = myKernelFloat[d];
    s.shift = myShift[d];
    s.scale = myScale[d];
    switch (pelType)
    {
    case IM_BitDepth::UINT8:
        return makeApplier<uint8_t, clampUint8>(s);
    case IM_BitDepth::UINT16:
        return makeApplier<uint16_t, clampUint16>(s);
    case IM_BitDepth::FLOAT32:
        return makeApplier<float, clampFloat32>(s);
    default:
        badPelType();
    }
}

bool
IM_SepConvolve::createAppliers(int pelType)
{
    deleteAppliers();
    myApplier[0] = createApplier(pelType, 0);
    if (!myApplier[0])
        return false;
    myApplier[1] = near(myKernelSize[1], myKernelSize[0]) ? myApplier[0] : createApplier(pelType, 1);
    if (!myApplier[1])
        return false;
    myApplierPelType = pelType;
    // The 8-bit and 16-bit fixed-point box and weighted kernels have
    // vector forms.
    const bool bytes = pelType == IM_BitDepth::UINT8;
    if ((bytes || pelType == IM_BitDepth::UINT16) && !myBuiltFloat)
        for (int d = 0; d < 2; ++d)
        {
            if (d == 1 && myApplier[1] == myApplier[0])
            {
                myFixed[1] = myFixed[0];
                myFixed16[1] = myFixed16[0];
                break;
            }
            const int shape = myKernelShape;
            if (myKernelLength[d] <= 1)
                continue;
            const int32_t *weights = nullptr;
            if (shape == GAUSSIAN || shape == QUADRATIC || shape == CUBIC)
            {
                weights = myKernelInt[d];
                if (!weights)
                    continue;
            }
            else if (shape != BOX)
                continue;
            if (bytes)
                myFixed[d] = IM_SepConvolveFixed::create(weights, myKernelLength[d], myShift[d]);
            else
                myFixed16[d] = IM_SepConvolveFixed16::create(weights, myKernelLength[d], myShift[d]);
        }
    return true;
}

bool
IM_SepConvolve::createEdgeHandler()
{
    const IM_Img *in = myInput;
    bool fl = myBuiltFloat;
    const std::vector<float> &back = in->getBackingColor();
    switch (in->getBitDepth())
    {
    case IM_BitDepth::UINT8:
        myEdgeHandler = fl ? makeEdge<uint8_t, float>(myEdgeMode, back, true)
                           : makeEdge<uint8_t, int32_t>(myEdgeMode, back, true);
        break;
    case IM_BitDepth::UINT16:
        myEdgeHandler = fl ? makeEdge<uint16_t, float>(myEdgeMode, back, true)
                           : makeEdge<uint16_t, int32_t>(myEdgeMode, back, true);
        break;
    case IM_BitDepth::FLOAT32:
        myEdgeHandler = makeEdge<float, float>(myEdgeMode, back, false);
        break;
    default:
        badPelType();
    }
    if (!myEdgeHandler)
        return false;
    size_t count = size_t(myKernelLength[1] - 1);
    size_t bytes = size_t(myResult->getBytesPerPixel()) * size_t(myResult->getWidth());
    myLineBuffers.assign(count, nullptr);
    for (size_t i = 0; i < count; ++i)
    {
        myLineBuffers[i] = new (std::nothrow) char[bytes ? bytes : 1];
        if (!myLineBuffers[i])
        {
            error(ERR_OUT_OF_MEMORY);
            return false;
        }
    }
    return true;
}

void
IM_SepConvolve::releasePassState()
{
    delete myEdgeHandler;
    myEdgeHandler = nullptr;
    for (char *line : myLineBuffers)
        delete[] line;
    myLineBuffers.clear();
}

//---------------------------------------------------------------------------
// Regions.

bool
IM_SepConvolve::computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result)
{
    if (!IM_UnaryMask::computeResultDesc(inputDescs, result))
        return false;
    bool fl = myFloatMath || result.getBitDepth() == IM_BitDepth::FLOAT32;
    int hx = getKernelLength(myKernelSize[0], fl) >> 1;
    int hy = getKernelLength(myKernelSize[1], fl) >> 1;
    IM_Region window = result.getWindow();
    IM_Region edge = myEdgeRegion.isEmpty() ? window : myEdgeRegion;
    if (myEdgeMode == EDGE_BLACK)
    {
        window.expand(hx, hy);
        edge.expand(hx, hy);
        window.intersect(edge);
    }
    else
    {
        int left = edge.getX() < window.getX() ? -hx : 0;
        int right = edge.getLastX() > window.getLastX() ? -hx : 0;
        int bottom = edge.getY() < window.getY() ? -hy : 0;
        int top = edge.getTopY() > window.getTopY() ? -hy : 0;
        window.expand(left, right, bottom, top);
    }
    result.setWindow(window);
    return true;
}

bool
IM_SepConvolve::computeInputDescs(const IM_Region &wanted, std::vector<IM_Region> &needed)
{
    int lx = getKernelLength(myKernelSize[0], myFloatMath != 0);
    int ly = getKernelLength(myKernelSize[1], myFloatMath != 0);
    if (lx == 0 || ly == 0 || !(lx & 1) || !(ly & 1))
    {
        error(ERR_INVALID, "Kernel Size for blur");
        return false;
    }
    // Float pixels use float arithmetic whatever the setting: ask for the
    // longer of both reaches.
    int fx = getKernelLength(myKernelSize[0], true);
    int fy = getKernelLength(myKernelSize[1], true);
    lx = fx > lx ? fx : lx;
    ly = fy > ly ? fy : ly;
    IM_Region input = wanted;
    input.expand(lx >> 1, ly >> 1);
    needed.push_back(input);
    needed.push_back(wanted);
    return true;
}

//---------------------------------------------------------------------------
// Execution.

bool
IM_SepConvolve::validParameters() const
{
    if (myKernelShape < BOX || myKernelShape > DILATE)
    {
        error(ERR_INVALID, "Kernel shape");
        return false;
    }
    if (myEdgeMode < EDGE_BLACK || myEdgeMode > EDGE_BORDER)
    {
        error(ERR_INVALID, "Edge mode");
        return false;
    }
    if (getKernelLength(myKernelSize[0], true) == 0 || getKernelLength(myKernelSize[1], true) == 0)
    {
        error(ERR_INVALID, "Kernel Size for blur");
        return false;
    }
    return true;
}

bool
IM_SepConvolve::prepareImages(IM_Img *result, IM_Img *input, IM_Img *mask)
{
    myResult = result;
    myInput = input;
    myMask = mask;
    if (!mask)
        return true;
    // Outside the mask's window the result is the input; inside it the
    // passes run over the overlap, where the mask has pixels for every
    // result pixel. Filtering the whole result with the whole mask would
    // read the mask outside its window, so a failure here fails the run.
    IM_CopyOutside *copy = new IM_CopyOutside;
    copy->setRegion(mask->getWindow());
    bool ok = copy->execute(result, input);
    IM_Op::decRef(copy);
    if (!ok)
        return false;
    IM_Region overlap = mask->getWindow();
    if (!overlap.intersect(result->getWindow()))
    {
        myResult = nullptr;
        myMask = nullptr;
        return true;
    }
    IM_Img *subResult = result->getSubImage(overlap);
    IM_Img *subMask = mask->getSubImage(overlap);
    if (!subResult || !subMask)
    {
        delete subResult;
        delete subMask;
        error(ERR_OUT_OF_MEMORY);
        return false;
    }
    myResult = subResult;
    myMask = myMaskSub = subMask;
    return true;
}

bool
IM_SepConvolve::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    IM_Img *input = inputs.empty() ? nullptr : inputs[0];
    IM_Img *mask = inputs.size() > 1 ? inputs[1] : nullptr;
    if (!input)
    {
        error(ERR_NULL_IMAGE, "Input");
        return false;
    }
    if (!result)
    {
        error(ERR_NULL_IMAGE, "Result");
        return false;
    }
    if (input->getBitDepth() != result->getBitDepth())
    {
        error(ERR_NOT_SAME_DEPTH, "Input", "Result");
        return false;
    }
    if (input->getChannels() != result->getChannels())
    {
        error(ERR_NOT_SAME_CHANNELS, "Input", "Result");
        return false;
    }
    // The post loops read the mask value at the mask channel of every pixel.
    if (mask && (myMaskChannel < 0 || myMaskChannel >= mask->getChannels()))
    {
        error(ERR_NEEDS_CHANNELS, "mask", myMaskChannel < 0 ? 1 : myMaskChannel + 1);
        return false;
    }
    if (!validParameters())
        return false;
    // Every band of the column pass needs a post loop for the mask mode.
    if (mask && (myMaskMode < MASK_ONOFF || myMaskMode > MASK_NONE))
    {
        error(ERR_INVALID, "Mask mode");
        return false;
    }

    myPassedResult = result;
    bool ok = prepareImages(result, input, mask);
    if (ok && myResult && myResult->hasMemory())
    {
        if (myKernelSize[0] <= 1.0f && myKernelSize[1] <= 1.0f)
        {
            IM_Paste *paste = new IM_Paste;
            ok = paste->execute(myResult, input);
            IM_Op::decRef(paste);
        }
        else
        {
            int pelType = myResult->getBitDepth();
            bool wantFloat = myFloatMath || pelType == IM_BitDepth::FLOAT32;
            if (myBuilt && myBuiltFloat != wantFloat)
                discard();
            myFloatPixels = pelType == IM_BitDepth::FLOAT32;
            if (!myBuilt)
            {
                // What a failed build left.
                freeKernels();
                deleteAppliers();
            }
            ok = myBuilt || buildKernels();
            if (ok && (!myApplier[0] || !myApplier[1] || myApplierPelType != pelType))
                ok = createAppliers(pelType);
            if (ok)
                ok = createEdgeHandler();
            if (ok)
            {
                myHorizontalPass = true;
                ok = runThreaded(this);
                myHorizontalPass = false;
                if (ok)
                    ok = runThreaded(this);
            }
            releasePassState();
            myFloatPixels = false;
        }
    }
    delete myMaskSub;
    myMaskSub = nullptr;
    if (myResult != myPassedResult)
        delete myResult;
    myResult = nullptr;
    myInput = nullptr;
    myMask = nullptr;
    myPassedResult = nullptr;
    return ok;
}

bool
IM_SepConvolve::threadedExecute(int threadIndex)
{
    if (!myResult)
        return false;
    if (myHorizontalPass)
    {
        int hy = myKernelLength[1] >> 1;
        int first = myResult->getY() - hy;
        int last = myResult->getTopY() + hy;
        if (!getThreadLines(threadIndex, last, first))
            return true;
        // The passes stop at the abort flag; what they leave is unfinished.
        return processLines(last, first) && !isAborted();
    }
    int first = myResult->getX();
    int last = myResult->getLastX();
    if (!getThreadLines(threadIndex, last, first))
        return true;
    return processColumns(first, last) && !isAborted();
}

bool
IM_SepConvolve::processLines(int rowTop, int rowBottom)
{
    RowPass p;
    p.result = myResult;
    p.input = myInput;
    p.lx = myKernelLength[0];
    p.ly = myKernelLength[1];
    p.edgeMode = myEdgeMode;
    p.edge = myEdgeHandler;
    p.lineBuffers = myLineBuffers.data();
    p.applier = myApplier[0];
    p.channelMask = myChannelMask;
    p.fixed = myVectorPaths ? myFixed[0] : nullptr;
    p.fixed16 = myVectorPaths ? myFixed16[0] : nullptr;
    bool fl = myBuiltFloat;
    switch (myResult->getBitDepth())
    {
    case IM_BitDepth::UINT8:
    {
        IM_SCHorizontalChannelCopy<uint8_t, uint8_t> copy;
        p.copy = &copy;
        return fl ? sepConvolveHorizontal<uint8_t, float>(rowTop, rowBottom, p)
                  : sepConvolveHorizontal<uint8_t, int32_t>(rowTop, rowBottom, p);
    }
    case IM_BitDepth::UINT16:
    {
        IM_SCHorizontalChannelCopy<uint16_t, uint16_t> copy;
        p.copy = &copy;
        return fl ? sepConvolveHorizontal<uint16_t, float>(rowTop, rowBottom, p)
                  : sepConvolveHorizontal<uint16_t, int32_t>(rowTop, rowBottom, p);
    }
    case IM_BitDepth::FLOAT32:
    {
        IM_SCHorizontalChannelCopy<float, float> copy;
        p.copy = &copy;
        return sepConvolveHorizontal<float, float>(rowTop, rowBottom, p);
    }
    default:
        badPelType();
    }
}

IM_SepConvolveVPostLoop *
IM_SepConvolve::createPostLoop()
{
    int maskDepth = myMask ? myMask->getBitDepth() : IM_BitDepth::UNKNOWN;
    switch (myResult->getBitDepth())
    {
    case IM_BitDepth::UINT8:
        return makePost<uint8_t>(myMaskMode, maskDepth, myInput, myMask, myMaskChannel);
    case IM_BitDepth::UINT16:
        return makePost<uint16_t>(myMaskMode, maskDepth, myInput, myMask, myMaskChannel);
    case IM_BitDepth::FLOAT32:
        return makePost<float>(myMaskMode, maskDepth, myInput, myMask, myMaskChannel);
    default:
        OSnotReached(__FILE__, __LINE__, "Unknown pel type");
    }
}

bool
IM_SepConvolve::processColumns(int colFirst, int colLast)
{
    std::unique_ptr<IM_SepConvolveVPostLoop> post(createPostLoop());
    if (!post)
        return false;
    ColumnPass p;
    p.result = myResult;
    p.ly = myKernelLength[1];
    p.lineBuffers = myLineBuffers.data();
    p.applier = myApplier[1];
    p.post = post.get();
    p.plainCopy = post->storesFiltered();
    p.channelMask = myChannelMask;
    p.fixed = myVectorPaths ? myFixed[1] : nullptr;
    p.fixed16 = myVectorPaths ? myFixed16[1] : nullptr;
    bool fl = myBuiltFloat;
    switch (myResult->getBitDepth())
    {
    case IM_BitDepth::UINT8:
    {
        IM_SCVerticalChannelCopy<uint8_t, uint8_t> copy;
        p.copy = &copy;
        return fl ? sepConvolveVertical<uint8_t, float>(colFirst, colLast, p)
                  : sepConvolveVertical<uint8_t, int32_t>(colFirst, colLast, p);
    }
    case IM_BitDepth::UINT16:
    {
        IM_SCVerticalChannelCopy<uint16_t, uint16_t> copy;
        p.copy = &copy;
        return fl ? sepConvolveVertical<uint16_t, float>(colFirst, colLast, p)
                  : sepConvolveVertical<uint16_t, int32_t>(colFirst, colLast, p);
    }
    case IM_BitDepth::FLOAT32:
    {
        IM_SCVerticalChannelCopy<float, float> copy;
        p.copy = &copy;
        return sepConvolveVertical<float, float>(colFirst, colLast, p);
    }
    default:
        badPelType();
    }
}
