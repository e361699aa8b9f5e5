// IM_Rank: the rank, outlier, maximin, minimax and pseudo-median kernels.

#include "im_RankKernels.h"

namespace im_rank {

namespace {


// What the gathering statistics know of their window: n values per
// channel in the shape's visiting order (a box in raster order; a cross as
// the centre column above the centre row, the centre row, then the centre
// column below it).
struct Window
{
    int width, height, n;
    int centre;    // position of the window's centre value
    int runLength; // box runs of maximin, minimax and pseudo-median
    int rank;      // position in ascending order
    bool cross;
    // The cross's arms: the vertical one is positions 0 .. upper - 1 and
    // upper + width .. n - 1 (empty for a window one row high), the
    // horizontal one upper .. upper + width - 1.
    int upper;
};

// Numbers ascending, -0 before +0, NaN after every number: a strict weak
// order, which a sort needs (plain less-than with a NaN is none).
template <typename T>
struct SortOrder
{
    bool operator()(T a, T b) const { return a < b; }
};

template <>
struct SortOrder<float>
{
    bool operator()(float a, float b) const
    {
        if (std::isnan(a))
            return false;
        if (std::isnan(b))
            return true;
        return a < b || (a == b && std::signbit(a) && !std::signbit(b));
    }
};

// The value at the rank position of the ascending order.
template <typename T>
struct RankStat
{
    static constexpr int path = 1;
    static T apply(T *v, const Window &w)
    {
        std::nth_element(v, v + w.rank, v + w.n, SortOrder<T>());
        return v[w.rank];
    }
};

// Replaces the centre by the window mean when they differ by more than
// the threshold: integer sums in 64 bits and a truncating division, the
// two tests in signed arithmetic; floats summed in order in float.
template <typename T>
struct OutlierStat
{
    static constexpr int path = 2;
    static T apply(const T *v, const Window &w, double threshold)
    {
        if constexpr (std::is_floating_point<T>::value)
        {
            float s = 0.0f;
            for (int i = 0; i < w.n; ++i)
                s += v[i];
            return decide(v[w.centre], s / float(w.n), float(threshold));
        }
        else
        {
            int64_t s = 0;
            for (int i = 0; i < w.n; ++i)
                s += int64_t(v[i]);
            return decide(v[w.centre], T(s / int64_t(w.n)), int64_t(threshold));
        }
    }

    static T decide(T v, T a, float t)
    {
        if (v > a)
            return v - t > a ? a : v;
        return v + t < a ? a : v;
    }

    static T decide(T v, T a, int64_t t)
    {
        const int64_t sv = int64_t(v), sa = int64_t(a);
        if (sv > sa)
            return sv - t > sa ? a : v;
        return sv + t < sa ? a : v;
    }
};

// The extremes over sub-windows: for a box, the runs of runLength
// consecutive raster values; for a cross, its two arms. Each run is
// compared in the slots of a ring of runLength entries that the raster
// values fill in turn: seeded with slot 0, the others in slot order, a
// value replacing an extreme only when strictly beyond it. The maximin
// (greatest run minimum) starts from the first run's minimum, the minimax
// (least run maximum) from its maximum, each replaced only when strictly
// passed.
template <typename T>
struct SubWindowExtremes
{
    T maximin, minimax;

    SubWindowExtremes(const T *v, const Window &w) : maximin(v[0]), minimax(v[0])
    {
        if (w.cross)
            arms(v, w);
        else
            runs(v, w);
    }

    void runs(const T *v, const Window &w)
    {
        const int L = w.runLength;
        for (int q = 0; q + L <= w.n; ++q)
        {
            // Slot s holds the raster value of the run at q + ((s - q) mod L).
            const int shift = q % L;
            const T seed = v[q + (L - shift) % L];
            T lo = seed, hi = seed;
            for (int s = 1; s < L; ++s)
            {
                T x = v[q + (s - shift + L) % L];
                lo = x < lo ? x : lo;
                hi = hi < x ? x : hi;
            }
            if (q == 0)
            {
                maximin = lo;
                minimax = hi;
            }
            else
            {
                maximin = maximin < lo ? lo : maximin;
                minimax = hi < minimax ? hi : minimax;
            }
        }
    }

    void arms(const T *v, const Window &w)
    {
        // The horizontal arm: seeded with column 0, every column compared.
        const T *row = v + w.upper;
        T hLo = row[0], hHi = row[0];
        for (int j = 0; j < w.width; ++j)
        {
            hLo = row[j] < hLo ? row[j] : hLo;
            hHi = hHi < row[j] ? row[j] : hHi;
        }
        if (w.height < 2)
        {
            // No vertical arm: the horizontal one alone.
            maximin = hLo;
            minimax = hHi;
            return;
        }
        // The vertical arm: seeded with row 0, upper part then lower part.
        T vLo = v[0], vHi = v[0];
        for (int i = 1; i < w.n; ++i)
        {
            if (i == w.upper)
                i += w.width;
            if (i >= w.n)
                break;
            vLo = v[i] < vLo ? v[i] : vLo;
            vHi = vHi < v[i] ? v[i] : vHi;
        }
        maximin = vLo < hLo ? hLo : vLo;
        minimax = hHi < vHi ? hHi : vHi;
    }
};

template <typename T>
struct MaxiMinStat
{
    static constexpr int path = 3;
    static T pick(T maximin, T) { return maximin; }
    static T apply(const T *v, const Window &w) { return SubWindowExtremes<T>(v, w).maximin; }
};

template <typename T>
struct MiniMaxStat
{
    static constexpr int path = 3;
    static T pick(T, T minimax) { return minimax; }
    static T apply(const T *v, const Window &w) { return SubWindowExtremes<T>(v, w).minimax; }
};

// The average of maximin and minimax: integers (sum + 1) / 2, in 32 bits;
// floats minimax + (maximin - minimax) / 2 in extended precision, rounded
// to float once.
template <typename T>
struct PmedianStat
{
    static constexpr int path = 3;
    static T pick(T maximin, T minimax) { return average(maximin, minimax); }
    static T apply(const T *v, const Window &w)
    {
        SubWindowExtremes<T> e(v, w);
        return average(e.maximin, e.minimax);
    }

    static T average(T maximin, T minimax)
    {
        if constexpr (std::is_floating_point<T>::value)
            return T((long double)minimax +
                     ((long double)maximin - (long double)minimax) * 0.5L);
        else
            return T((uint32_t(maximin) + uint32_t(minimax) + 1u) / 2u);
    }
};

// The kernels that gather a window per output pixel into one block of n
// values per channel (channel-major) and reduce each block with Stat.
template <typename T, typename Shape, typename Stat>
class GatherLine final : public IM_ConvolveBlastLine
{
public:
    explicit GatherLine(const Setup &s)
        : myChannels(s.channels), myThreshold(s.threshold),
          myReciprocal(reciprocal(Shape::count(s.width, s.height)))
    {
        myWindow.width = s.width;
        myWindow.height = s.height;
        myWindow.n = Shape::count(s.width, s.height);
        myWindow.cross = Shape::cross;
        myWindow.upper = Shape::cross ? s.height / 2 : 0;
        myWindow.centre = Shape::cross ? s.height / 2 + s.width / 2
                                       : (s.height / 2) * s.width + s.width / 2;
        myWindow.runLength = (s.width * s.height + 1) / 2;
        myWindow.rank = s.rank;
        // The integer box paths above 5x5: running sums for the outlier, a
        // histogram for 8-bit ranks, monotonic queues for the runs.
        const bool big = !std::is_floating_point<T>::value && !Shape::cross && myWindow.n > 25;
        myFast = big && (Stat::path == 3 || (Stat::path == 2 && s.height <= 65537) ||
                         (Stat::path == 1 && sizeof(T) == 1));
    }

    bool allocate()
    {
        const size_t nc = size_t(myChannels > 0 ? myChannels : 1);
        myValues.reset(new (std::nothrow) T[size_t(myWindow.n) * nc]);
        if (!myValues)
            return false;
        if (!myFast)
            return true;
        if constexpr (Stat::path == 2)
        {
            myColSums.reset(new (std::nothrow) uint32_t[size_t(theTile + myWindow.width - 1) * nc]);
            mySums.reset(new (std::nothrow) int64_t[nc]);
            return myColSums && mySums;
        }
        else if constexpr (Stat::path == 1)
        {
            myHistogram.reset(new (std::nothrow) uint32_t[272 * nc]);
            return myHistogram != nullptr;
        }
        else
        {
            myQueue.reset(new (std::nothrow) int[2 * size_t(myWindow.n)]);
            return myQueue != nullptr;
        }
    }

    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        if (count <= 0)
            return;
        if (myFast)
            fast(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), count,
                 size_t(nch), nch);
        else
            run(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), count,
                size_t(nch), nch);
        advanceRows<T>(lines, myWindow.height, size_t(count) * size_t(nch));
    }

    void blastChannel(void *dst, const void **lines, int count, int nch, int) override
    {
        if (count <= 0)
            return;
        if (myFast)
            fast(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), count,
                 size_t(nch), 1);
        else
            run(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), count,
                size_t(nch), 1);
        advanceRows<T>(lines, myWindow.height, size_t(count) * size_t(nch));
    }

    void blastPixel(void *dst, const void **lines, int nch) override
    {
        run(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), 1, size_t(nch),
            nch);
        advanceRows<T>(lines, myWindow.height, size_t(nch));
    }

private:
    // chans channels from element 0 of every pixel, pixels step elements
    // apart.
    void run(T *out, const T *const *rows, int count, size_t step, int chans) const
    {
        const size_t n = size_t(myWindow.n);
        T *v = myValues.get();
        for (int i = 0; i < count; ++i)
        {
            const size_t off = size_t(i) * step;
            size_t pos = 0;
            Shape::visit(rows, myWindow.width, myWindow.height, off, step, [&](const T *p) {
                for (int c = 0; c < chans; ++c)
                    v[size_t(c) * n + pos] = p[c];
                ++pos;
            });
            for (int c = 0; c < chans; ++c)
                out[off + size_t(c)] = reduce(v + size_t(c) * n);
        }
    }

    // The integer box paths; the values are those of the plain kernels,
    // for integer sums, order statistics and extremes do not depend on the
    // order they are taken in.
    void fast(T *out, const T *const *rows, int count, size_t step, int chans) const
    {
        if constexpr (Stat::path == 2)
            outlierRun(out, rows, count, step, size_t(chans));
        else if constexpr (Stat::path == 1)
            histogramRun(out, rows, count, step, size_t(chans));
        else
            queueRun(out, rows, count, step, chans);
    }

    // Outlier: column sums and a running window sum per channel, as the
    // mean's sliding path, then the two tests against the centre.
    void outlierRun(T *out, const T *const *rows, int count, size_t step, size_t nc) const
    {
        const int w = myWindow.width, h = myWindow.height;
        const T *centre = rows[h / 2] + size_t(w / 2) * step;
        uint32_t *col = myColSums.get();
        for (int x0 = 0; x0 < count; x0 += theTile)
        {
            const int tile = count - x0 < theTile ? count - x0 : theTile;
            const size_t cols = size_t(tile + w - 1), base = size_t(x0) * step;
            if (step == nc)
                sumRows(col, rows, h, base, cols * nc);
            else
                for (size_t x = 0; x < cols; ++x)
                {
                    uint32_t a = 0;
                    for (int k = 0; k < h; ++k)
                        a += uint32_t(rows[k][base + x * step]);
                    col[x] = a;
                }
            switch (nc)
            {
            case 1: outlierPass<1>(out + base, centre + base, col, tile, step, 1); break;
            case 2: outlierPass<2>(out + base, centre + base, col, tile, step, 2); break;
            case 3: outlierPass<3>(out + base, centre + base, col, tile, step, 3); break;
            case 4: outlierPass<4>(out + base, centre + base, col, tile, step, 4); break;
            default: outlierPass<0>(out + base, centre + base, col, tile, step, nc); break;
            }
        }
    }

    // One tile of outliers from its column sums: running sums of all
    // channels side by side, in locals for up to four channels.
    template <int NC>
    void outlierPass(T *o, const T *centre, const uint32_t *col, int tile, size_t step,
                     size_t nc) const
    {
        int64_t local[NC > 0 ? NC : 1];
        int64_t *sum = NC > 0 ? local : mySums.get();
        const size_t n = NC > 0 ? size_t(NC) : nc;
        const int w = myWindow.width;
        const int64_t t = int64_t(myThreshold);
        const double r = myReciprocal;
        for (size_t c = 0; c < n; ++c)
        {
            sum[c] = 0;
            for (int x = 0; x < w; ++x)
                sum[c] += int64_t(col[size_t(x) * n + c]);
        }
        const uint32_t *leaving = col, *entering = col + size_t(w) * n;
        for (int x = 0;; ++x)
        {
            for (size_t c = 0; c < n; ++c)
                o[c] = OutlierStat<T>::decide(centre[c], T(int64_t(double(sum[c]) * r)), t);
            if (x + 1 == tile)
                break;
            for (size_t c = 0; c < n; ++c)
                sum[c] += int64_t(entering[c]) - int64_t(leaving[c]);
            o += step;
            centre += step;
            leaving += n;
            entering += n;
        }
    }

    // 8-bit ranks: a histogram of each channel's window, slid one column a
    // pixel, with sixteen coarse bins to find the rank's value quickly.
    void histogramRun(T *out, const T *const *rows, int count, size_t step, size_t nc) const
    {
        const int w = myWindow.width, h = myWindow.height;
        const uint32_t r = uint32_t(myWindow.rank);
        uint32_t *hist = myHistogram.get();
        for (size_t i = 0; i < 272 * nc; ++i)
            hist[i] = 0;
        auto column = [&](int x, uint32_t add) {
            for (int k = 0; k < h; ++k)
            {
                const T *p = rows[k] + size_t(x) * step;
                for (size_t c = 0; c < nc; ++c)
                {
                    uint32_t *hc = hist + 272 * c;
                    unsigned v = unsigned(p[c]);
                    hc[v] += add;
                    hc[256 + (v >> 4)] += add;
                }
            }
        };
        for (int x = 0; x < w; ++x)
            column(x, 1u);
        for (int x = 0;; ++x)
        {
            for (size_t c = 0; c < nc; ++c)
            {
                const uint32_t *hc = hist + 272 * c;
                uint32_t below = 0;
                unsigned bin = 0;
                while (below + hc[256 + bin] <= r)
                    below += hc[256 + bin++];
                unsigned v = bin << 4;
                while (below + hc[v] <= r)
                    below += hc[v++];
                out[size_t(x) * step + c] = T(v);
            }
            if (x + 1 == count)
                break;
            column(x, ~0u); // adding 2^32 - 1 takes one away
            column(x + w, 1u);
        }
    }

    // Box runs: the minima and maxima of every run of runLength raster
    // values by monotonic queues over the gathered window, n steps instead
    // of one pass over each run.
    void queueRun(T *out, const T *const *rows, int count, size_t step, int chans) const
    {
        const size_t n = size_t(myWindow.n), L = size_t(myWindow.runLength);
        T *v = myValues.get();
        int *lowQ = myQueue.get(), *highQ = lowQ + n;
        for (int i = 0; i < count; ++i)
        {
            const size_t off = size_t(i) * step;
            size_t pos = 0;
            Box::visit(rows, myWindow.width, myWindow.height, off, step, [&](const T *p) {
                for (int c = 0; c < chans; ++c)
                    v[size_t(c) * n + pos] = p[c];
                ++pos;
            });
            for (int c = 0; c < chans; ++c)
            {
                const T *b = v + size_t(c) * n;
                size_t lh = 0, lt = 0, hh = 0, ht = 0; // heads and tails
                T maximin = 0, minimax = 0;
                for (size_t p = 0; p < n; ++p)
                {
                    while (lt > lh && b[lowQ[lt - 1]] >= b[p])
                        --lt;
                    lowQ[lt++] = int(p);
                    while (ht > hh && b[highQ[ht - 1]] <= b[p])
                        --ht;
                    highQ[ht++] = int(p);
                    if (p + 1 < L)
                        continue;
                    const size_t first = p + 1 - L;
                    if (size_t(lowQ[lh]) < first)
                        ++lh;
                    if (size_t(highQ[hh]) < first)
                        ++hh;
                    const T lo = b[lowQ[lh]], hi = b[highQ[hh]];
                    if (first == 0)
                    {
                        maximin = lo;
                        minimax = hi;
                    }
                    else
                    {
                        maximin = maximin < lo ? lo : maximin;
                        minimax = hi < minimax ? hi : minimax;
                    }
                }
                out[off + size_t(c)] = Stat::pick(maximin, minimax);
            }
        }
    }

    T reduce(T *block) const
    {
        if constexpr (std::is_same<Stat, OutlierStat<T>>::value)
            return Stat::apply(block, myWindow, myThreshold);
        else
            return Stat::apply(block, myWindow);
    }

    Window myWindow;
    int myChannels;
    double myThreshold;
    double myReciprocal;
    bool myFast;
    std::unique_ptr<T[]> myValues;
    std::unique_ptr<uint32_t[]> myColSums;
    std::unique_ptr<int64_t[]> mySums;
    std::unique_ptr<uint32_t[]> myHistogram;
    std::unique_ptr<int[]> myQueue;
};

} // namespace

const Entry theGatherKernels[5][2][3] = {
    {{{"IMURC_RankBox<unsigned char>", make<GatherLine<U8, Box, RankStat<U8>>>},
      {"IMURC_RankBox<unsigned short>", make<GatherLine<U16, Box, RankStat<U16>>>},
      {"IMURC_RankBox<float>", make<GatherLine<float, Box, RankStat<float>>>}},
     {{"IMURC_RankCross<unsigned char>", make<GatherLine<U8, Cross, RankStat<U8>>>},
      {"IMURC_RankCross<unsigned short>", make<GatherLine<U16, Cross, RankStat<U16>>>},
      {"IMURC_RankCross<float>", make<GatherLine<float, Cross, RankStat<float>>>}}},
    {{{"IMURC_OutlierBox<unsigned char, long>", make<GatherLine<U8, Box, OutlierStat<U8>>>},
      {"IMURC_OutlierBox<unsigned short, long>", make<GatherLine<U16, Box, OutlierStat<U16>>>},
      {"IMURC_OutlierBox<float, float>", make<GatherLine<float, Box, OutlierStat<float>>>}},
     {{"IMURC_OutlierCross<unsigned char, long>", make<GatherLine<U8, Cross, OutlierStat<U8>>>},
      {"IMURC_OutlierCross<unsigned short, long>", make<GatherLine<U16, Cross, OutlierStat<U16>>>},
      {"IMURC_OutlierCross<float, float>", make<GatherLine<float, Cross, OutlierStat<float>>>}}},
    {{{"IMURC_MaxiMinBox<unsigned char>", make<GatherLine<U8, Box, MaxiMinStat<U8>>>},
      {"IMURC_MaxiMinBox<unsigned short>", make<GatherLine<U16, Box, MaxiMinStat<U16>>>},
      {"IMURC_MaxiMinBox<float>", make<GatherLine<float, Box, MaxiMinStat<float>>>}},
     {{"IMURC_MaxiMinCross<unsigned char>", make<GatherLine<U8, Cross, MaxiMinStat<U8>>>},
      {"IMURC_MaxiMinCross<unsigned short>", make<GatherLine<U16, Cross, MaxiMinStat<U16>>>},
      {"IMURC_MaxiMinCross<float>", make<GatherLine<float, Cross, MaxiMinStat<float>>>}}},
    {{{"IMURC_MiniMaxBox<unsigned char>", make<GatherLine<U8, Box, MiniMaxStat<U8>>>},
      {"IMURC_MiniMaxBox<unsigned short>", make<GatherLine<U16, Box, MiniMaxStat<U16>>>},
      {"IMURC_MiniMaxBox<float>", make<GatherLine<float, Box, MiniMaxStat<float>>>}},
     {{"IMURC_MiniMaxCross<unsigned char>", make<GatherLine<U8, Cross, MiniMaxStat<U8>>>},
      {"IMURC_MiniMaxCross<unsigned short>", make<GatherLine<U16, Cross, MiniMaxStat<U16>>>},
      {"IMURC_MiniMaxCross<float>", make<GatherLine<float, Cross, MiniMaxStat<float>>>}}},
    {{{"IMURC_PmedianBox<unsigned char>", make<GatherLine<U8, Box, PmedianStat<U8>>>},
      {"IMURC_PmedianBox<unsigned short>", make<GatherLine<U16, Box, PmedianStat<U16>>>},
      {"IMURC_PmedianBox<float>", make<GatherLine<float, Box, PmedianStat<float>>>}},
     {{"IMURC_PmedianCross<unsigned char>", make<GatherLine<U8, Cross, PmedianStat<U8>>>},
      {"IMURC_PmedianCross<unsigned short>", make<GatherLine<U16, Cross, PmedianStat<U16>>>},
      {"IMURC_PmedianCross<float>", make<GatherLine<float, Cross, PmedianStat<float>>>}}},
};

} // namespace im_rank
