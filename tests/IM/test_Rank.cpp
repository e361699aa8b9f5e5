// The rank filter: its kernel table, its kernels on hand-built rows, and
// the operation on images against a plain model.

#include "IMOpsTestUtil.h"

#include "IM_ConvolveBlastLine.h"
#include "IM_Rank.h"
#include "IM_UtilPixel.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using RankPtr = std::unique_ptr<IM_Rank, OpDeleter>;
using KernelPtr = std::unique_ptr<IM_ConvolveBlastLine>;

// The caller owns the result. The setters run before any createKernel or execute call, and the
// size goes to setKernelSize unchecked, so the bad-window test can use this too. Border 2, the
// default, repeats edge pixels and makes no difference to tests that drive a kernel directly.
RankPtr
makeRank(int kind, int coverage, int w, int h, int border = 2)
{
    RankPtr op(new IM_Rank);
    op->setOperation(kind);
    op->setCoverage(coverage);
    op->setKernelSize(w, h);
    op->setBorderMode(border);
    return op;
}

// The window's values in the order the kernels visit them: a box row by
// row, a cross as the centre column above the centre row, the centre row,
// then the centre column below it. at(k, j) is row k, column j.
template <typename V, typename At>
std::vector<V>
windowValues(int coverage, int w, int h, At at)
{
    // The order matters to statistic: the first value seeds the extremes, and a float sum rounds
    // differently in another order. A 3x3 cross yields (0,1), (1,0), (1,1), (1,2), (2,1), so its
    // centre pixel has index h / 2 + w / 2 = 2.
    std::vector<V> v;
    // Any coverage other than BOX is treated as a cross, which agrees with the factory test's row
    // of coverage 5.
    if (coverage == IM_Rank::BOX)
    {
        for (int k = 0; k < h; ++k)
            for (int j = 0; j < w; ++j)
                v.push_back(at(k, j));
        return v;
    }
    // Halves round down, so an even window has one more row above the centre row than below it:
    // 4x4 gives 2 + 4 + 1 = 7 values, with the arms at row 2 and column 2. The centre pixel comes
    // once, with the row.
    for (int k = 0; k < h / 2; ++k)
        v.push_back(at(k, w / 2));
    for (int j = 0; j < w; ++j)
        v.push_back(at(h / 2, j));
    for (int k = h / 2 + 1; k < h; ++k)
        v.push_back(at(k, w / 2));
    return v;
}

// What the plain statistics need to know of an operation.
struct Params
{
    int kind, coverage, w, h;
    float rank;      // fraction of the rank kind
    float threshold; // fraction of full scale
    int depth;

    // Reads the settings back from the operation, so the expected values follow what the getters
    // report rather than what a test passed to the setters.
    static Params of(const IM_Rank &op, int depth)
    {
        return {op.getOperation(), op.getCoverage(), op.getKernelWidth(), op.getKernelHeight(),
                op.getRank(), op.getThreshold(), depth};
    }
};

// The extremes of the sub-windows, plainly: every run of (n + 1) / 2
// raster values of a box, the two arms of a cross (the horizontal one
// alone for a window one row high).
template <typename T>
void
subWindows(const Params &p, const std::vector<T> &v, T &maximin, T &minimax)
{
    // Each part gets its own minimum and maximum; the largest minimum becomes maximin and the
    // smallest maximum becomes minimax. Neither bounds the other: maximin can lie above minimax.
    std::vector<std::vector<T>> parts;
    if (p.coverage == IM_Rank::BOX)
    {
        // Nine values give L = 5 and five runs, starting at 0 to 4, each containing raster
        // position 4, the centre. Four values give L = 2 and three runs.
        size_t L = (v.size() + 1) / 2;
        for (size_t q = 0; q + L <= v.size(); ++q)
            parts.emplace_back(v.begin() + ptrdiff_t(q), v.begin() + ptrdiff_t(q + L));
    }
    else
    {
        // This relies on the layout of windowValues: h / 2 values from above, then w values of the
        // centre row, then the rest of the column. The centre pixel therefore belongs to the
        // horizontal arm alone, and the vertical arm is the column without it.
        size_t upper = size_t(p.h / 2), w = size_t(p.w);
        parts.emplace_back(v.begin() + ptrdiff_t(upper), v.begin() + ptrdiff_t(upper + w));
        std::vector<T> vertical(v.begin(), v.begin() + ptrdiff_t(upper));
        vertical.insert(vertical.end(), v.begin() + ptrdiff_t(upper + w), v.end());
        // With h = 1 there is nothing above or below the row. An empty part would make min_element
        // return the end iterator, which must not be dereferenced.
        if (!vertical.empty())
            parts.push_back(vertical);
    }
    for (size_t i = 0; i < parts.size(); ++i)
    {
        T lo = *std::min_element(parts[i].begin(), parts[i].end());
        T hi = *std::max_element(parts[i].begin(), parts[i].end());
        // The condition groups as (i == 0 || lo > maximin), so the first part always sets both
        // results, whatever the caller passed in, and a later part must be strictly better to
        // replace them.
        maximin = i == 0 || lo > maximin ? lo : maximin;
        minimax = i == 0 || hi < minimax ? hi : minimax;
    }
}

// The statistic of values in visiting order, computed plainly: extremes
// kept unless strictly passed, integer means truncated from a 64-bit sum,
// float means summed in float in order, medians and ranks by a sort.
template <typename T>
T
statistic(const Params &p, const std::vector<T> &v)
{
    // v must not be empty. Starting from the first value makes a leading NaN stay, since no
    // comparison with it is true, while a NaN further on is passed over for the same reason.
    T m = v[0];
    switch (p.kind)
    {
    case IM_Rank::MIN:
        for (T x : v)
            if (x < m)
                m = x;
        return m;
    case IM_Rank::MAX:
        for (T x : v)
            if (x > m)
                m = x;
        return m;
    case IM_Rank::MEAN:
    case IM_Rank::OUTLIER:
    {
        T mean;
        // This is a plain if, so both branches are compiled for every T; the casts keep each one
        // valid for integer and float pixels alike.
        if (std::is_floating_point<T>::value)
        {
            // The sum is kept in float, in visiting order, because the results are compared byte
            // for byte; a wider sum or another order could round to a different last bit.
            float s = 0;
            for (T x : v)
                s += float(x);
            mean = T(s / float(v.size()));
        }
        else
        {
            int64_t s = 0;
            for (T x : v)
                s += int64_t(x);
            // The size is cast to a signed 64-bit value so the division stays in one type.
            // Truncation gives 1000 / 9 = 111.
            mean = T(s / int64_t(v.size()));
        }
        if (p.kind == IM_Rank::MEAN)
            return mean;
        // The centre sits at a different index in each layout: for 3x3 it is 1 * 3 + 1 = 4 in a
        // box and 1 + 1 = 2 in a cross, where only one value precedes the centre row.
        T centre = p.coverage == IM_Rank::BOX ? v[size_t((p.h / 2) * p.w + p.w / 2)]
                                              : v[size_t(p.h / 2 + p.w / 2)];
        if (std::is_floating_point<T>::value)
        {
            // In float, as the tests are stated: the difference of a NaN is
            // no difference.
            float fv = float(centre), fa = float(mean), t = p.threshold;
            return (fv > fa ? fv - t > fa : fv + t < fa) ? mean : centre;
        }
        double d = double(centre) - double(mean);
        // Strictly greater, so a difference equal to the level keeps the centre. With eight values
        // of 100 and a level of 26, a centre of 130 has mean 103 and differs by 27, giving 103; a
        // centre of 129 also has mean 103 but differs by 26 and stays.
        return std::fabs(d) > IM_Rank::thresholdLevel(p.threshold, p.depth) ? mean : centre;
    }
    case IM_Rank::MAXIMIN:
    case IM_Rank::MINIMAX:
    case IM_Rank::PMEDIAN:
    {
        T maximin = m, minimax = m;
        subWindows(p, v, maximin, minimax);
        if (p.kind == IM_Rank::MAXIMIN)
            return maximin;
        if (p.kind == IM_Rank::MINIMAX)
            return minimax;
        // The midpoint is worked out in long double and converted to T once at the end. Minimax
        // 255 and maximin 50 give 255 + (50 - 255) / 2 = 152.5.
        if (std::is_floating_point<T>::value)
            return T((long double)minimax + ((long double)maximin - (long double)minimax) / 2);
        // The + 1 rounds halves up, so the same 50 and 255 give 306 / 2 = 153 for integer pixels.
        // The sum is 64-bit because two 16-bit values can exceed 65535.
        return T((int64_t(maximin) + int64_t(minimax) + 1) / 2);
    }
    default:
    {
        // MEDIAN and RANK end here, with MEDIAN taken as the fraction 0.5. std::sort needs a
        // consistent order, which a NaN would break, so this path is for windows without one; the
        // NaN ranks are tested against fixed expected values instead.
        std::vector<T> s = v;
        std::sort(s.begin(), s.end());
        float f = p.kind == IM_Rank::RANK ? p.rank : 0.5f;
        return s[size_t(IM_Rank::rankIndex(int(s.size()), f))];
    }
    }
}

template <typename T>
T
randomValue(std::mt19937 &rng)
{
    // Steps of 0.001 from -0.5 to 1.5, so float kernels also meet negative values and values above
    // full scale. No NaN is ever produced.
    if (std::is_floating_point<T>::value)
        return T(double(rng() % 2001) / 1000.0 - 0.5);
    // Few distinct values now and then, so that ties occur.
    uint32_t r = rng();
    // One draw in four becomes a value from 0 to 4. The others use the bits above the low eight,
    // which took no part in that choice, cut to the width of T.
    return (r & 3) == 0 ? T(r % 5) : T(r >> 8);
}

template <typename T>
std::vector<unsigned char>
bytes(const std::vector<T> &v)
{
    // Comparing bytes rather than values lets a NaN match an identical NaN and tells -0 from +0,
    // neither of which == does for floats.
    std::vector<unsigned char> b(v.size() * sizeof(T));
    memcpy(b.data(), v.data(), b.size());
    return b;
}

// A kernel's three entry points on random rows of count pixels and nch
// channels: each gives the plain statistic of every window, moves the row
// pointers by whole pixels, writes only its pixels (a run nothing past its
// end, a channel nothing of the other channels), and a count of 0 does
// nothing.
template <typename T>
void
checkEntryPoints(IM_Rank &op, int depth, int nch, int count, uint32_t seed)
{
    const int w = op.getKernelWidth(), h = op.getKernelHeight();
    const int coverage = op.getCoverage();
    const Params params = Params::of(op, depth);
    // The kernel is made for the operation's current settings, so rank and threshold have to be
    // set before this function is called.
    KernelPtr kernel(op.createKernel(depth, nch));
    ASSERT_TRUE(kernel);
    std::mt19937 rng(seed);
    // Window i starts at pixel i and covers w pixels, so count windows span count + w - 1 pixels:
    // 11 windows of width 3 need 13.
    const size_t rowLen = size_t(count + w - 1) * size_t(nch);
    std::vector<std::vector<T>> data(size_t(h), std::vector<T>(rowLen + 5));
    std::vector<const void *> lines;
    for (auto &row : data)
    {
        for (T &v : row)
            v = randomValue<T>(rng);
        lines.push_back(row.data());
    }
    const size_t outLen = size_t(count) * size_t(nch);
    // Nine values more than the output needs, all random, so that a write beyond the last pixel
    // changes something the comparison sees.
    std::vector<T> fresh(outLen + 9);
    for (T &v : fresh)
        v = randomValue<T>(rng);

    // The expected buffer starts as a copy of fresh and only the count * nch outputs are replaced,
    // so the values behind them must come back unchanged.
    std::vector<T> want = fresh;
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < nch; ++c)
            want[size_t(i * nch + c)] = statistic(params, windowValues<T>(coverage, w, h, [&](int k, int j) {
                                                     // Channels are interleaved: with three channels,
                                                     // window 2, column 1, channel 1 is element (2 + 1) *
                                                     // 3 + 1 = 10 of row k.
                                                     return data[size_t(k)][size_t((i + j) * nch + c)];
                                                 }));

    // Expects every row pointer to stand the given number of elements, not pixels or bytes, after
    // the start of its row.
    auto moved = [&](const std::vector<const void *> &l, size_t by, const char *what) {
        for (int k = 0; k < h; ++k)
            EXPECT_EQ(l[size_t(k)], static_cast<const void *>(data[size_t(k)].data() + by))
                << what << " row " << k;
    };

    std::vector<T> run = fresh;
    std::vector<const void *> l = lines;
    kernel->blastRun(run.data(), l.data(), count, nch);
    EXPECT_EQ(bytes(run), bytes(want)) << "run";

    std::vector<T> pixel = fresh;
    // The kernels advance the pointers held in this array, so it is reset to the row starts before
    // each entry point is tried.
    l = lines;
    // The same pointer array serves all the calls: each one must leave it a pixel further on, or
    // the next would filter the wrong window. After count calls it has moved count * nch elements.
    for (int i = 0; i < count; ++i)
        kernel->blastPixel(pixel.data() + i * nch, l.data(), nch);
    moved(l, outLen, "pixels");
    EXPECT_EQ(bytes(pixel), bytes(want)) << "pixels";

    std::vector<T> channel = fresh;
    for (int c = 0; c < nch; ++c)
    {
        // A channel call begins with both the rows and the output already offset by c and steps by
        // nch, so afterwards each row pointer stands at outLen + c.
        l = lines;
        for (auto &p : l)
            p = static_cast<const T *>(p) + c;
        kernel->blastChannel(channel.data() + c, l.data(), count, nch, c);
        moved(l, outLen + size_t(c), "channel");
        if (c == 0 && nch > 1)
        {
            // Only channel 0 written so far.
            std::vector<T> only = fresh;
            for (int i = 0; i < count; ++i)
                only[size_t(i * nch)] = want[size_t(i * nch)];
            EXPECT_EQ(bytes(channel), bytes(only)) << "one channel";
        }
    }
    EXPECT_EQ(bytes(channel), bytes(want)) << "channels";

    // With a count of 0 neither the output nor the row pointers may change; one pointer array
    // serves both calls, so a move made by either would show.
    std::vector<T> none = fresh;
    l = lines;
    kernel->blastRun(none.data(), l.data(), 0, nch);
    kernel->blastChannel(none.data(), l.data(), 0, nch, 0);
    moved(l, 0, "count 0");
    EXPECT_EQ(bytes(none), bytes(fresh)) << "count 0";
}

// One output value of a one-channel window given row by row (row 0 the
// window's top row), through blastPixel.
template <typename T>
T
pixelOf(int kind, int coverage, int w, int h, const std::vector<T> &grid, int depth)
{
    // Rank and threshold keep their defaults here, 0.5 and 1.0, so tests that need other settings
    // build the operation themselves.
    RankPtr op = makeRank(kind, coverage, w, h);
    KernelPtr kernel(op->createKernel(depth, 1));
    // The ASSERT macros return without a value and cannot be used in a function returning T, so
    // the failure is recorded here and the null kernel is handled separately below.
    EXPECT_TRUE(kernel);
    if (!kernel)
        return T(0);
    std::vector<const void *> lines;
    // Rows follow one another in grid without padding, so grid must hold at least w * h values.
    for (int k = 0; k < h; ++k)
        lines.push_back(grid.data() + k * w);
    T out = T(0);
    kernel->blastPixel(&out, lines.data(), 1);
    return out;
}

const float theNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

class IMRank : public OpsTest
{
};

// Kind, coverage, window and depth pick one kernel family (medians other
// than 3x3 and 5x5 the rank family); an unknown kind and depth 3 pick
// none.
TEST_F(IMRank, FactoryPicksKernels)
{
    struct Case
    {
        int kind, coverage, w, h, depth;
        const char *name; // null: no kernel
    };
    // The window size matters only to the medians in this table: 3x3 and 5x5 have kernels of their
    // own, while 7x7, 3x5 and even 1x1 share the names of the rank kernels.
    const Case cases[] = {
        {IM_Rank::MIN, IM_Rank::BOX, 3, 3, U8, "IMURC_MinBox<unsigned char>"},
        {IM_Rank::MIN, IM_Rank::CROSS, 7, 3, U16, "IMURC_MinCross<unsigned short>"},
        {IM_Rank::MIN, 5, 3, 3, F32, "IMURC_MinCross<float>"},
        {IM_Rank::MAX, IM_Rank::BOX, 41, 41, U16, "IMURC_MaxBox<unsigned short>"},
        {IM_Rank::MAX, IM_Rank::CROSS, 1, 1, F32, "IMURC_MaxCross<float>"},
        {IM_Rank::MEAN, IM_Rank::BOX, 5, 9, U8, "IMURC_MeanBox<unsigned char, long>"},
        {IM_Rank::MEAN, IM_Rank::CROSS, 3, 3, F32, "IMURC_MeanCross<float, float>"},
        {IM_Rank::MEDIAN, IM_Rank::BOX, 3, 3, U8, "IMURC_Median3x3Box<unsigned char>"},
        {IM_Rank::MEDIAN, IM_Rank::CROSS, 3, 3, F32, "IMURC_Median3x3Cross<float>"},
        {IM_Rank::MEDIAN, IM_Rank::BOX, 5, 5, U16, "IMURC_Median5x5Box<unsigned short>"},
        {IM_Rank::MEDIAN, IM_Rank::CROSS, 5, 5, U8, "IMURC_Median5x5Cross<unsigned char>"},
        {IM_Rank::MEDIAN, IM_Rank::BOX, 7, 7, U8, "IMURC_RankBox<unsigned char>"},
        {IM_Rank::MEDIAN, IM_Rank::BOX, 3, 5, F32, "IMURC_RankBox<float>"},
        {IM_Rank::MEDIAN, IM_Rank::CROSS, 1, 1, U16, "IMURC_RankCross<unsigned short>"},
        {IM_Rank::RANK, IM_Rank::BOX, 3, 3, U8, "IMURC_RankBox<unsigned char>"},
        {IM_Rank::RANK, IM_Rank::CROSS, 5, 5, F32, "IMURC_RankCross<float>"},
        {IM_Rank::OUTLIER, IM_Rank::BOX, 3, 3, U8, "IMURC_OutlierBox<unsigned char, long>"},
        {IM_Rank::OUTLIER, IM_Rank::CROSS, 9, 9, F32, "IMURC_OutlierCross<float, float>"},
        {IM_Rank::MAXIMIN, IM_Rank::BOX, 3, 3, U8, "IMURC_MaxiMinBox<unsigned char>"},
        {IM_Rank::MAXIMIN, IM_Rank::CROSS, 7, 7, U16, "IMURC_MaxiMinCross<unsigned short>"},
        {IM_Rank::MINIMAX, IM_Rank::CROSS, 3, 3, U16, "IMURC_MiniMaxCross<unsigned short>"},
        {IM_Rank::MINIMAX, IM_Rank::BOX, 21, 21, F32, "IMURC_MiniMaxBox<float>"},
        {IM_Rank::PMEDIAN, IM_Rank::BOX, 3, 3, F32, "IMURC_PmedianBox<float>"},
        {IM_Rank::PMEDIAN, IM_Rank::CROSS, 3, 3, U8, "IMURC_PmedianCross<unsigned char>"},
        {9, IM_Rank::BOX, 3, 3, U8, nullptr},
        {-1, IM_Rank::BOX, 3, 3, U8, nullptr},
        {IM_Rank::MIN, IM_Rank::BOX, 3, 3, 3, nullptr},
    };
    for (const Case &c : cases)
    {
        RankPtr op = makeRank(c.kind, c.coverage, c.w, c.h);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " coverage " << c.coverage << " "
                                        << c.w << "x" << c.h << " depth " << c.depth);
        // kernelName and createKernel are checked side by side because they must agree: either
        // both give a result for a combination or neither does.
        const char *name = op->kernelName(c.depth);
        KernelPtr kernel(op->createKernel(c.depth, 3));
        if (c.name)
        {
            ASSERT_NE(name, nullptr);
            EXPECT_STREQ(name, c.name);
            EXPECT_TRUE(kernel);
        }
        else
        {
            EXPECT_EQ(name, nullptr);
            EXPECT_FALSE(kernel);
        }
    }
    // The defaults.
    IM_Rank op;
    // A new operation has a kernel width of 0, so setKernelSize has to be called before it can
    // run: BadInput shows execute refusing a width of 0.
    EXPECT_EQ(op.getOperation(), IM_Rank::MIN);
    EXPECT_EQ(op.getCoverage(), IM_Rank::BOX);
    EXPECT_EQ(op.getThreshold(), 1.0f);
    EXPECT_EQ(op.getRank(), 0.5f);
    EXPECT_EQ(op.getBorderMode(), 1);
    EXPECT_EQ(op.getKernelWidth(), 0);
    EXPECT_EQ(messages(), "");
}

// Outlier thresholds in sample units, clamped to full scale; rank
// positions within the window, the median in the middle.
TEST_F(IMRank, ThresholdsAndRankIndex)
{
    struct Threshold
    {
        float t;
        double u8, u16;
    };
    // Levels are rounded to the nearest sample value: 0.1 of 255 is 25.5 and becomes 26, 0.5 of
    // 65535 is 32767.5 and becomes 32768. Negative fractions and NaN become 0.
    const Threshold thresholds[] = {
        {0.1f, 26, 6554},   {0.5f, 128, 32768}, {1.0f, 255, 65535}, {1.5f, 255, 65535},
        {-1.0f, 0, 0},      {0.0f, 0, 0},       {theNaN, 0, 0},
    };
    for (const Threshold &t : thresholds)
    {
        EXPECT_EQ(IM_Rank::thresholdLevel(t.t, U8), t.u8) << t.t;
        EXPECT_EQ(IM_Rank::thresholdLevel(t.t, U16), t.u16) << t.t;
    }
    // Float pixels use the threshold as given, without clamping at either end, so a negative
    // threshold stays negative.
    EXPECT_EQ(IM_Rank::thresholdLevel(1.5f, F32), 1.5);
    EXPECT_EQ(IM_Rank::thresholdLevel(-0.25f, F32), -0.25);

    struct Index
    {
        int n;
        float f;
        int r;
    };
    // The positions match (n - 1) * f rounded to nearest and held within 0 to n - 1: for nine
    // values 0.06 gives 0.48 and position 0, while 0.07 gives 0.56 and position 1. A NaN fraction
    // yields the middle, and 1e30 must be limited before it becomes an int, since it does not fit
    // in one.
    const Index indices[] = {{9, 0.5f, 4},   {49, 0.5f, 24}, {49, 1.0f, 48},   {13, 0.0f, 0},
                             {1, 0.5f, 0},   {13, 0.5f, 6},  {49, 2.0f, 48},   {49, -3.0f, 0},
                             {49, theNaN, 24}, {9, 0.06f, 0}, {9, 0.07f, 1},   {49, 1e30f, 48}};
    for (const Index &i : indices)
        EXPECT_EQ(IM_Rank::rankIndex(i.n, i.f), i.r) << i.n << " " << i.f;
}

// Every kernel, depth, coverage and channel count 1 to 7 against the plain
// statistic on random windows 3x3, 5x5, 7x7, 3x7, 9x9, 1x1, 7x3 and 2x2;
// the box windows above 5x5 of integer pixels take the sliding paths, over
// more than one tile of pixels.
TEST_F(IMRank, EntryPointsMatchPlainStatistics)
{
    struct Size
    {
        int w, h;
    };
    const Size sizes[] = {{3, 3}, {5, 5}, {7, 7}, {3, 7}, {9, 9}, {1, 1}, {7, 3}, {2, 2}};
    uint32_t seed = 1;
    // The loop walks the kind constants by number, so a new kind is covered only if its value lies
    // between MIN and RANK.
    for (int kind = IM_Rank::MIN; kind <= IM_Rank::RANK; ++kind)
        for (int coverage : {IM_Rank::BOX, IM_Rank::CROSS})
            for (const Size &s : sizes)
            {
                RankPtr op = makeRank(kind, coverage, s.w, s.h);
                // Only RANK reads the rank fraction and only OUTLIER the threshold; setting both
                // for every kind keeps the loop uniform.
                op->setRank(0.3f);
                op->setThreshold(0.1f);
                for (int nch = 1; nch <= 7; ++nch)
                {
                    // Just the 9x9 window with one or two channels gets the long row; the other
                    // combinations stay at 11 pixels to keep the many checks quick.
                    int count = s.w == 9 && nch <= 2 ? 300 : 11;
                    SCOPED_TRACE(testing::Message() << "kind " << kind << " coverage " << coverage
                                                    << " " << s.w << "x" << s.h << " channels "
                                                    << nch);
                    // Each check takes the next seed, so the data differ between combinations yet
                    // repeat exactly from run to run.
                    checkEntryPoints<uint8_t>(*op, U8, nch, count, seed++);
                    checkEntryPoints<uint16_t>(*op, U16, nch, count, seed++);
                    checkEntryPoints<float>(*op, F32, nch, count, seed++);
                }
            }
}

// The documented values of the minimum, maximum, mean and median kernels.
TEST_F(IMRank, KnownValues)
{
    const int B = IM_Rank::BOX, X = IM_Rank::CROSS;
    // Means truncate; corners are not in a cross.
    std::vector<uint8_t> g1000(9, 111);
    // Eight values of 111 and one of 112 add up to 1000, and 1000 / 9 = 111.1 truncates to 111.
    g1000[4] = 112;
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MEAN, B, 3, 3, g1000, U8), 111);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MEAN, B, 3, 3, std::vector<uint8_t>(9, 255), U8), 255);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MEAN, B, 1, 1, {77}, U8), 77);
    // The cross holds 1, 2, 3, 4 and 5, with mean 3; counting the four corners of 255 would give
    // 1035 / 9 = 115.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MEAN, X, 3, 3, {255, 1, 255, 2, 3, 4, 255, 5, 255}, U8), 3);
    std::vector<float> ninth(9, 0.0f);
    ninth[6] = 1.0f;
    EXPECT_EQ(pixelOf<float>(IM_Rank::MEAN, B, 3, 3, ninth, F32), 1.0f / 9.0f);
    std::vector<uint16_t> full(49 * 49, 65535);
    EXPECT_EQ(pixelOf<uint16_t>(IM_Rank::MEAN, B, 49, 49, full, U16), 65535);

    // Extremes: corners of a cross ignored, 16-bit unsigned.
    const std::vector<uint8_t> cornerLow = {0, 50, 0, 60, 70, 80, 0, 90, 0};
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MIN, X, 3, 3, cornerLow, U8), 50);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MIN, B, 3, 3, cornerLow, U8), 0);
    const std::vector<uint8_t> cornerHigh = {255, 50, 255, 60, 70, 80, 255, 90, 255};
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MAX, X, 3, 3, cornerHigh, U8), 90);
    // 40000 is above 32767, so a kernel comparing the samples as signed 16-bit numbers would take
    // it for a negative value and fail both this check and the minimum below.
    EXPECT_EQ(pixelOf<uint16_t>(IM_Rank::MAX, B, 3, 3, {1000, 40000, 3, 4, 5, 6, 7, 8, 9}, U16),
              40000);
    EXPECT_EQ(pixelOf<uint16_t>(IM_Rank::MIN, B, 3, 3, {1000, 40000, 3, 4, 5, 6, 7, 8, 9}, U16), 3);
    // An even cross has its arms at column 2 and row 2.
    std::vector<uint8_t> even(16, 0);
    // Everything off the two arms stays 0, so a minimum of 100 proves that the kernel reads
    // nothing but row 2 and column 2. The 150 set afterwards lies on the column and must be the
    // maximum.
    for (int i = 0; i < 4; ++i)
        even[size_t(2 * 4 + i)] = even[size_t(i * 4 + 2)] = 100;
    even[size_t(1 * 4 + 2)] = 150;
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MIN, X, 4, 4, even, U8), 100);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MAX, X, 4, 4, even, U8), 150);

    // Float: a NaN met first stays, elsewhere it is ignored; of two zeros
    // the first met stays.
    std::vector<float> w9 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto with = [&](std::vector<float> g, int at, float v) {
        g[size_t(at)] = v;
        return g;
    };
    // Raster position 0 is the first value a box visits, whereas a cross starts at position 1, the
    // top of its column. That is why the cross check further down puts its NaN at 1, and why a NaN
    // in the corner has no effect on it.
    EXPECT_TRUE(std::isnan(pixelOf<float>(IM_Rank::MIN, B, 3, 3, with(w9, 0, theNaN), F32)));
    EXPECT_TRUE(std::isnan(pixelOf<float>(IM_Rank::MAX, B, 3, 3, with(w9, 0, theNaN), F32)));
    EXPECT_EQ(pixelOf<float>(IM_Rank::MIN, B, 3, 3, with(w9, 4, theNaN), F32), 1.0f);
    EXPECT_EQ(pixelOf<float>(IM_Rank::MAX, B, 3, 3, with(w9, 8, theNaN), F32), 8.0f);
    EXPECT_TRUE(std::isnan(pixelOf<float>(IM_Rank::MIN, X, 3, 3, with(w9, 1, theNaN), F32)));
    EXPECT_EQ(pixelOf<float>(IM_Rank::MIN, X, 3, 3, with(w9, 0, theNaN), F32), 2.0f);
    // Unlike the extremes, a mean carries a NaN from any position into its result.
    EXPECT_TRUE(std::isnan(pixelOf<float>(IM_Rank::MEAN, B, 3, 3, with(w9, 5, theNaN), F32)));
    std::vector<float> zeros(9, 1.0f);
    zeros[0] = 0.0f;
    zeros[7] = -0.0f;
    // The sign bit is tested because -0 and +0 compare equal. For the same reason neither zero
    // replaces the other, so the one at position 0 wins over the one at position 7.
    EXPECT_FALSE(std::signbit(pixelOf<float>(IM_Rank::MIN, B, 3, 3, zeros, F32)));
    zeros[0] = -0.0f;
    zeros[7] = 0.0f;
    EXPECT_TRUE(std::signbit(pixelOf<float>(IM_Rank::MIN, B, 3, 3, zeros, F32)));
    std::vector<float> negZeros(9, -1.0f);
    negZeros[1] = 0.0f;
    negZeros[3] = -0.0f;
    EXPECT_FALSE(std::signbit(pixelOf<float>(IM_Rank::MAX, X, 3, 3, negZeros, F32)));

    // Medians: 1 to 9 in any order give 5; a 3x3 cross ignores corners; a
    // NaN never moves.
    std::mt19937 rng(3);
    std::vector<uint8_t> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 50; ++i)
    {
        std::shuffle(nine.begin(), nine.end(), rng);
        EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MEDIAN, B, 3, 3, nine, U8), 5);
    }
    // The cross holds three zeros and two tens, so its median is 0; with the four corners of 255
    // counted in, the middle of the nine would be 10.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MEDIAN, X, 3, 3, {255, 0, 255, 10, 0, 10, 255, 0, 255}, U8), 0);
    // The NaN stays in position 0 and the numbers 1 to 8 settle around it, leaving 4 in the
    // middle. In the next check the NaN starts in the centre, which is also the output position,
    // and so is the result.
    EXPECT_EQ(pixelOf<float>(IM_Rank::MEDIAN, B, 3, 3, {theNaN, 1, 2, 3, 4, 5, 6, 7, 8}, F32), 4.0f);
    EXPECT_TRUE(std::isnan(pixelOf<float>(IM_Rank::MEDIAN, B, 3, 3, with(w9, 4, theNaN), F32)));
    std::vector<float> centreZero(9, 0.0f);
    // Equal values are not exchanged, so the -0 that starts in the centre must still be there at
    // the end.
    centreZero[4] = -0.0f;
    EXPECT_TRUE(std::signbit(pixelOf<float>(IM_Rank::MEDIAN, B, 3, 3, centreZero, F32)));
    std::vector<uint16_t> g25(25);
    for (uint16_t &v : g25)
        v = uint16_t(rng());
    // The median is taken first with random values off the arms. Those 16 pixels are then
    // overwritten with 0 in odd rows and 65535 in even ones, and the result must not change.
    uint16_t m = pixelOf<uint16_t>(IM_Rank::MEDIAN, X, 5, 5, g25, U16);
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 5; ++j)
            if (k != 2 && j != 2)
                g25[size_t(k * 5 + j)] = uint16_t(k & 1 ? 0 : 65535);
    EXPECT_EQ(pixelOf<uint16_t>(IM_Rank::MEDIAN, X, 5, 5, g25, U16), m);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MEDIAN, B, 5, 5, std::vector<uint8_t>(25, 42), U8), 42);
}

// The documented values of the rank, outlier, maximin, minimax and
// pseudo-median kernels.
TEST_F(IMRank, KnownValuesOfRanksOutliersAndSubWindows)
{
    const int B = IM_Rank::BOX, X = IM_Rank::CROSS;
    auto grid = [](int n, uint8_t v) { return std::vector<uint8_t>(size_t(n), v); };
    auto with = [](std::vector<uint8_t> g, int at, uint8_t v) {
        g[size_t(at)] = v;
        return g;
    };
    // Maximin and minimax of box runs and cross arms.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MAXIMIN, B, 3, 3, with(grid(9, 10), 4, 200), U8), 10);
    // Every run of five out of nine contains the centre, so a single odd centre value is in all of
    // them: each run has minimum 10 and maximum 200.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MINIMAX, B, 3, 3, with(grid(9, 10), 4, 200), U8), 200);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MAXIMIN, B, 3, 3, with(grid(9, 200), 4, 10), U8), 10);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MINIMAX, B, 3, 3, with(grid(9, 200), 4, 10), U8), 200);
    // The zeros at positions 0, 3 and 6 leave no run of five without one, hence 0. In the next
    // check the zeros fill the top row, so the runs starting at 3 and 4 hold only 100.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MAXIMIN, B, 3, 3, {0, 100, 100, 0, 100, 100, 0, 100, 100}, U8), 0);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MAXIMIN, B, 3, 3, {0, 0, 0, 100, 100, 100, 100, 100, 100}, U8), 100);
    // The vertical arm leaves the centre out and consists of 100s, so it supplies the larger
    // minimum here and the smaller maximum in the next check.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MAXIMIN, X, 3, 3, with(grid(9, 100), 4, 0), U8), 100);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MINIMAX, X, 3, 3, with(grid(9, 100), 4, 255), U8), 100);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MAXIMIN, B, 1, 1, {77}, U8), 77);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MINIMAX, X, 1, 1, {77}, U8), 77);
    // A cross one row high has only its horizontal arm.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MAXIMIN, X, 3, 1, {5, 9, 7}, U8), 5);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MINIMAX, X, 3, 1, {5, 9, 7}, U8), 9);
    // With one arm, maximin is 5 and minimax is 9, and (5 + 9 + 1) / 2 gives 7.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::PMEDIAN, X, 3, 1, {5, 9, 7}, U8), 7);

    // Pseudo-medians.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::PMEDIAN, B, 3, 3, with(grid(9, 50), 4, 255), U8), 153);
    EXPECT_EQ(pixelOf<float>(IM_Rank::PMEDIAN, B, 3, 3, {50, 50, 50, 50, 255, 50, 50, 50, 50}, F32), 152.5f);
    // Only the first run contains position 0, so the other runs still have a maximum of 50 and the
    // 255 drops out.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::PMEDIAN, B, 3, 3, with(grid(9, 50), 0, 255), U8), 50);
    // The run minima are 10, 30, 30, 40, 50 and the maxima 200, 200, 70, 80, 90. Maximin 50 and
    // minimax 70 give 121 / 2 = 60.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::PMEDIAN, B, 3, 3, {10, 200, 30, 40, 50, 60, 70, 80, 90}, U8), 60);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::PMEDIAN, X, 3, 3, with(grid(9, 50), 4, 255), U8), 50);
    // The row has minimum 20 and maximum 40, the column 10 and 50. Maximin 20 and minimax 40 give
    // 61 / 2 = 30.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::PMEDIAN, X, 3, 3, {1, 10, 2, 20, 30, 40, 3, 50, 4}, U8), 30);
    // Here maximin, 11 from the column, is above minimax, 10 from the row. Integer pixels round
    // the midpoint 10.5 up, while the float check below keeps it.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::PMEDIAN, X, 3, 3, {0, 11, 0, 10, 10, 10, 0, 11, 0}, U8), 11);
    EXPECT_EQ(pixelOf<float>(IM_Rank::PMEDIAN, X, 3, 3, {0, 11, 0, 10, 10, 10, 0, 11, 0}, F32), 10.5f);
    // The two values add up to more than 16 bits can hold, so the kernel has to widen them before
    // averaging.
    EXPECT_EQ(pixelOf<uint16_t>(IM_Rank::PMEDIAN, X, 3, 3,
                                {0, 65535, 0, 65534, 65534, 65534, 0, 65535, 0}, U16), 65535);
    // The runs are (0, 0), (0, 100) and (100, 100), so maximin is 100 and minimax 0, the reverse
    // of what the names suggest, and the midpoint is 101 / 2 = 50.
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::PMEDIAN, B, 2, 2, {0, 0, 100, 100}, U8), 50);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MAXIMIN, B, 2, 2, {0, 0, 100, 100}, U8), 100);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::MINIMAX, B, 2, 2, {0, 0, 100, 100}, U8), 0);

    // Float NaNs seed: a box's raster position 0 (slot 0 of the first
    // run), not position 1; a cross's row 0 of the centre column and
    // column 0 of the centre row.
    std::vector<float> f9 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto fwith = [](std::vector<float> g, int at, float v) {
        g[size_t(at)] = v;
        return g;
    };
    EXPECT_TRUE(std::isnan(pixelOf<float>(IM_Rank::MAXIMIN, B, 3, 3, fwith(f9, 0, theNaN), F32)));
    EXPECT_TRUE(std::isnan(pixelOf<float>(IM_Rank::MINIMAX, B, 3, 3, fwith(f9, 0, theNaN), F32)));
    // The first run still has minimum 1 and maximum 5, because the NaN is not its first value. The
    // second run starts with the NaN and is never taken, and the remaining minima of 3, 4 and 5
    // raise maximin to 5.
    EXPECT_EQ(pixelOf<float>(IM_Rank::MAXIMIN, B, 3, 3, fwith(f9, 1, theNaN), F32), 5.0f);
    EXPECT_EQ(pixelOf<float>(IM_Rank::MINIMAX, B, 3, 3, fwith(f9, 1, theNaN), F32), 5.0f);
    // Raster position 5 is slot 0 of every later run, so their minima are
    // NaN, which never passes the first run's.
    EXPECT_EQ(pixelOf<float>(IM_Rank::MAXIMIN, B, 3, 3, fwith(f9, 5, theNaN), F32), 1.0f);
    EXPECT_TRUE(std::isnan(pixelOf<float>(IM_Rank::MAXIMIN, X, 3, 3, fwith(f9, 1, theNaN), F32)));
    // A NaN horizontal arm is never taken over the vertical one.
    EXPECT_EQ(pixelOf<float>(IM_Rank::MINIMAX, X, 3, 3, fwith(f9, 3, theNaN), F32), 8.0f);
    EXPECT_EQ(pixelOf<float>(IM_Rank::MAXIMIN, X, 3, 3, fwith(f9, 3, theNaN), F32), 2.0f);
    // The NaN is the last value of the column, so the column's minimum is 2 and the row's minimum
    // of 4 wins.
    EXPECT_EQ(pixelOf<float>(IM_Rank::MAXIMIN, X, 3, 3, fwith(f9, 7, theNaN), F32), 4.0f);

    // Ranks: minimum, maximum and middle; NaN after every number, -0
    // before +0.
    RankPtr op = makeRank(IM_Rank::RANK, B, 7, 7);
    std::vector<uint16_t> g49(49);
    // 37 and 49 share no factor, so the indices map to each of 0 to 48 once, in scrambled order.
    // Sorted position p therefore holds p * 1000, and the largest value, 48000, fits 16 bits.
    for (size_t i = 0; i < 49; ++i)
        g49[i] = uint16_t((i * 37) % 49 * 1000);
    for (float f : {0.0f, 0.5f, 1.0f})
    {
        // The fraction is set before the kernel is created, and each fraction gets a new kernel.
        op->setRank(f);
        KernelPtr kernel(op->createKernel(U16, 1));
        std::vector<const void *> lines;
        for (int k = 0; k < 7; ++k)
            lines.push_back(g49.data() + 7 * k);
        uint16_t out = 0;
        kernel->blastPixel(&out, lines.data(), 1);
        EXPECT_EQ(out, uint16_t(f == 0 ? 0 : f == 1 ? 48000 : 24000)) << f;
    }
    // Sorted, these are -1, 0, 2, 3, 4, 5, 7, NaN, NaN: the top rank finds a NaN and the middle
    // one, position 4, finds 4.
    std::vector<float> nanWindow = {3, theNaN, -1, 7, theNaN, 2, 5, 0, 4};
    RankPtr top = makeRank(IM_Rank::RANK, B, 3, 3);
    top->setRank(1.0f);
    KernelPtr topKernel(top->createKernel(F32, 1));
    std::vector<const void *> rows = {nanWindow.data(), nanWindow.data() + 3, nanWindow.data() + 6};
    float got = 0;
    topKernel->blastPixel(&got, rows.data(), 1);
    EXPECT_TRUE(std::isnan(got));
    top->setRank(0.5f);
    KernelPtr midKernel(top->createKernel(F32, 1));
    // The previous blastPixel call moved these pointers, so they are set back to the row starts
    // before the next kernel uses them.
    rows = {nanWindow.data(), nanWindow.data() + 3, nanWindow.data() + 6};
    midKernel->blastPixel(&got, rows.data(), 1);
    EXPECT_EQ(got, 4.0f);
    // The -0 is second in raster order. The minimum kernel would keep the +0 it meets first, but
    // rank 0 must return the -0.
    std::vector<float> zeros = {0.0f, -0.0f, 0.0f, 1, 1, 1, 1, 1, 1};
    top->setRank(0.0f);
    KernelPtr lowKernel(top->createKernel(F32, 1));
    rows = {zeros.data(), zeros.data() + 3, zeros.data() + 6};
    lowKernel->blastPixel(&got, rows.data(), 1);
    EXPECT_TRUE(std::signbit(got));

    // Outliers (threshold 0.1: 26 levels).
    struct Outlier
    {
        int coverage;
        uint8_t around, centre, want;
        float t;
    };
    // The replacement value is the mean with the centre included: 869 / 9 gives 96 for a centre of
    // 69, and a lone 255 among zeros gives 28 in a box but 51 in a five-pixel cross. The last rows
    // show thresholds beyond full scale acting as full scale and negative ones as 0.
    const Outlier outliers[] = {
        {B, 100, 130, 103, 0.1f}, {B, 100, 129, 129, 0.1f}, {B, 100, 69, 96, 0.1f},
        {B, 100, 70, 70, 0.1f},   {B, 0, 255, 28, 0.1f},    {X, 0, 255, 51, 0.1f},
        {B, 100, 101, 100, 0.0f}, {B, 0, 255, 255, 1.0f},   {B, 0, 255, 255, 1.5f},
        {B, 0, 255, 28, -1.0f},
    };
    for (const Outlier &o : outliers)
    {
        RankPtr op3 = makeRank(IM_Rank::OUTLIER, o.coverage, 3, 3);
        op3->setThreshold(o.t);
        KernelPtr kernel(op3->createKernel(U8, 1));
        std::vector<uint8_t> g = with(grid(9, o.around), 4, o.centre);
        std::vector<const void *> l = {g.data(), g.data() + 3, g.data() + 6};
        uint8_t out = 0;
        kernel->blastPixel(&out, l.data(), 1);
        EXPECT_EQ(out, o.want) << int(o.around) << " " << int(o.centre) << " " << o.t;
    }
    // Works like the loop above, but for float pixels, whose thresholds are not clamped.
    auto floatOutlier = [&](std::vector<float> g, float t) {
        RankPtr op3 = makeRank(IM_Rank::OUTLIER, B, 3, 3);
        op3->setThreshold(t);
        KernelPtr kernel(op3->createKernel(F32, 1));
        std::vector<const void *> l = {g.data(), g.data() + 3, g.data() + 6};
        float out = 0;
        kernel->blastPixel(&out, l.data(), 1);
        return out;
    };
    // With a NaN in the window the mean is NaN and both threshold tests are false, so the centre
    // is returned: here the NaN itself, in the next check the 1.0.
    EXPECT_TRUE(std::isnan(floatOutlier(fwith(std::vector<float>(9, 0.5f), 4, theNaN), 0.1f)));
    EXPECT_EQ(floatOutlier(fwith(fwith(std::vector<float>(9, 0.0f), 4, 1.0f), 0, theNaN), 0.1f), 1.0f);
    // The mean is 0.1 and the centre differs from it by 0.8. That passes a threshold of -0.5 but
    // not the 1.5 of the next check, so the first returns the mean and the second the centre.
    EXPECT_EQ(floatOutlier(fwith(std::vector<float>(9, 0.0f), 4, 0.9f), -0.5f), 0.9f / 9.0f);
    EXPECT_EQ(floatOutlier(fwith(std::vector<float>(9, 0.0f), 4, 0.9f), 1.5f), 0.9f);
    EXPECT_EQ(pixelOf<uint8_t>(IM_Rank::OUTLIER, B, 1, 1, {77}, U8), 77);
}

// A 16-bit 201x201 window sums past 2^31 without wrapping.
TEST_F(IMRank, WideOutlierSums)
{
    std::vector<uint16_t> g(201 * 201, 65535);
    g[100 * 201 + 100] = 0;
    RankPtr op = makeRank(IM_Rank::OUTLIER, IM_Rank::BOX, 201, 201);
    op->setThreshold(0.1f);
    // The first factor is widened before multiplying, since 65535 * 40400 = 2647614000 does not
    // fit a signed 32-bit int.
    int64_t sum = int64_t(65535) * (201 * 201 - 1);
    KernelPtr kernel(op->createKernel(U16, 1));
    std::vector<const void *> lines;
    for (int k = 0; k < 201; ++k)
        lines.push_back(g.data() + 201 * k);
    uint16_t out = 0, pixel = 0;
    std::vector<const void *> l = lines;
    kernel->blastRun(&out, l.data(), 1, 1);
    // The zero centre is far from the mean, so the outlier kernel returns the mean, 2647614000 /
    // 40401 truncated to 65533. The run, the single pixel and the mean kernel must all agree on
    // it.
    EXPECT_EQ(out, uint16_t(sum / (201 * 201)));
    l = lines;
    kernel->blastPixel(&pixel, l.data(), 1);
    EXPECT_EQ(pixel, out);
    EXPECT_EQ(pixelOf<uint16_t>(IM_Rank::MEAN, IM_Rank::BOX, 201, 201, g, U16),
              uint16_t(sum / (201 * 201)));
}

// Each median network leaves the middle value at its output for every
// input of zeros and ones (and so for every input): all 2^n inputs, 64 in
// one word, through the kernels' own exchange lists.
TEST_F(IMRank, NetworksSelectTheMiddleOfEveryZeroOneInput)
{
    struct Net
    {
        int n, exchanges;
    };
    // An exchange network that works for all inputs of zeros and ones works for all ordered
    // values, the zero-one principle, so these 2^n inputs are a full proof for each size.
    for (Net net : {Net{5, 7}, Net{9, 19}, Net{25, 99}})
    {
        int exchanges = 0;
        const unsigned char(*pairs)[2] = IM_Rank::medianNetwork(net.n, exchanges);
        ASSERT_NE(pairs, nullptr);
        ASSERT_EQ(exchanges, net.exchanges);
        // Lane i of word w is input w * 64 + i: position p holds bit p.
        const uint64_t lanes[6] = {0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull,
                                   0xF0F0F0F0F0F0F0F0ull, 0xFF00FF00FF00FF00ull,
                                   0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};
        // Lanes whose own bits count at least t ones.
        uint64_t atLeast[8] = {};
        // For n = 5 just the low five bits of the lane number count, as the sixth is no input.
        // Entry 7 stays empty, since a lane has at most six bits of its own.
        for (int t = 0; t < 8; ++t)
            for (int i = 0; i < 64; ++i)
                if (__builtin_popcount(unsigned(i) & ((1u << std::min(net.n, 6)) - 1)) >= t)
                    atLeast[t] |= uint64_t(1) << i;
        // Six positions vary within a word and the rest across words: 25 values need 2^19 words of
        // 64 lanes, which makes 2^25 inputs.
        const int high = net.n > 6 ? net.n - 6 : 0;
        const uint64_t words = uint64_t(1) << high;
        const int need = (net.n + 1) / 2; // ones for a median of 1
        // With five values only the lanes 0 to 31 are distinct inputs, hence a mask of 32 ones.
        // From six values on the whole word is used, and the formula would shift by 64 or more,
        // which is undefined.
        uint64_t used = net.n >= 6 ? ~uint64_t(0) : (uint64_t(1) << (1u << net.n)) - 1;
        uint64_t bad = 0;
        for (uint64_t w = 0; w < words; ++w)
        {
            uint64_t v[25];
            // Positions from 6 up hold the same bit in all 64 lanes, taken from the word number.
            for (int p = 0; p < net.n; ++p)
                v[p] = p < 6 ? lanes[p] : ((w >> (p - 6)) & 1) ? ~uint64_t(0) : 0;
            for (int e = 0; e < exchanges; ++e)
            {
                uint64_t a = v[pairs[e][0]], b = v[pairs[e][1]];
                // On single bits, and is the minimum and or the maximum, so this is one compare
                // and exchange with the smaller value going to the pair's first position.
                v[pairs[e][0]] = a & b;
                v[pairs[e][1]] = a | b;
            }
            // The ones in w count for every lane, so a lane's own bits must supply the rest. At 0
            // or less the median is 1 in every lane; above 7 no lane can reach it, and the test
            // also keeps the index inside the table.
            int rest = need - __builtin_popcountll(w);
            uint64_t want = rest <= 0 ? ~uint64_t(0) : rest > 7 ? 0 : atLeast[rest];
            // The network's output is position (n - 1) / 2, that is 2, 4 or 12. Differences from
            // all words are gathered in bad, with the unused lanes masked out.
            bad |= (v[(net.n - 1) / 2] ^ want) & used;
        }
        EXPECT_EQ(bad, 0u) << net.n << " values";
    }
    int none = -1;
    // A size without a network returns null and must also reset the count, which starts at -1 so
    // that the write is visible.
    EXPECT_EQ(IM_Rank::medianNetwork(7, none), nullptr);
    EXPECT_EQ(none, 0);
}

namespace {

// The operation's result, modelled plainly: the border extends the source
// (black: its backing colour, the result grown by half the window; hold:
// the edge pixel; mirror: reflected about the edge pixel, the backing
// colour beyond one reflection; none: pixels without a whole window keep
// the source's), then the statistic of each window, then the mask and the
// channel mask.
template <typename T>
struct Model
{
    const IM_Img *src;
    const IM_Img *mask; // one channel of T, or null
    // The border numbers as used below are 0 for none, 1 for black, 2 for hold and 3 for mirror.
    int border, kind, coverage, w, h;
    bool mix;
    int channelMask;
    float rank, threshold;

    // The backing colour is stored as a float, so it is quantized to the pixel type here before it
    // can stand beside real samples in a window.
    T backing(int c) const
    {
        float b = src->getBackingColor(c);
        if (std::is_same<T, uint8_t>::value)
            return T(IMquantize8(b));
        if (std::is_same<T, uint16_t>::value)
            return T(IMquantize16(b));
        return T(b);
    }

    // The source value at any position, inside the window or not. Each axis is mapped on its own,
    // and if either one cannot be mapped the result is the backing colour.
    T ext(int x, int y, int c) const
    {
        const IM_Region &r = src->getWindow();
        auto map = [this](int v, int lo, int hi, bool &out) {
            if (v >= lo && v <= hi)
                return v;
            if (border == 2)
                return v < lo ? lo : hi;
            if (border == 3)
            {
                // Reflection does not repeat the edge pixel: with lo = -5, position -7 maps to -3.
                // A window wider than the image can still land outside after one reflection and
                // then falls through to the backing colour, as borders 0 and 1 do at once.
                int m = v < lo ? 2 * lo - v : 2 * hi - v;
                if (m >= lo && m <= hi)
                    return m;
            }
            out = true;
            return v;
        };
        bool out = false;
        int sy = map(y, r.getY(), r.getTopY(), out);
        int sx = out ? x : map(x, r.getX(), r.getLastX(), out);
        return out ? backing(c) : T(sample(src, sx, sy, c));
    }

    T filtered(int x, int y, int c) const
    {
        const int hw = w / 2, hh = h / 2;
        Params p{kind, coverage, w, h, rank, threshold, src->getBitDepth()};
        // y grows upwards while the kernel's row 0 is the top one, so row k lies at y + hh - k;
        // columns run left to right from x - hw.
        return statistic(p, windowValues<T>(coverage, w, h, [&](int k, int j) {
                             return ext(x - hw + j, y + hh - k, c);
                         }));
    }

    // The order of the checks decides which rule wins: position outside the reach, then border 0,
    // then the channel mask, then the image mask. The first three return without filtering.
    T expected(int x, int y, int c) const
    {
        const int hw = w / 2, hh = h / 2;
        IM_Region reach = src->getWindow();
        if (border == 1)
            reach.expand(hw, hh);
        if (!reach.contains(x, y))
            return backing(c);
        T s = ext(x, y, c);
        if (border == 0)
        {
            // Shrinking by half the window leaves the pixels whose whole window is inside the
            // source: 19x13 with a 3x7 window leaves 17x7. Nothing may be left at all, hence the
            // test for empty.
            IM_Region inner = src->getWindow();
            inner.expand(-hw, -hh);
            if (inner.isEmpty() || !inner.contains(x, y))
                return s;
        }
        // Bit c stands for channel c, so a mask of 5 filters channels 0 and 2 and copies the
        // others from the source.
        if (!(channelMask & (1 << c)))
            return s;
        if (!mask)
            return filtered(x, y, c);
        T m = T(sample(mask, x, y, 0));
        // A zero mask keeps the source in both modes. A nonzero one takes the filtered value
        // entirely in on/off mode and blends source and filtered value by m in mix mode.
        if (IMmaskIsZero(m))
            return s;
        T f = filtered(x, y, c);
        return mix ? IMmaskMix(s, f, m) : f;
    }
};

ImgPtr
makeSource(const IM_Region &r, int depth, int channels, uint32_t seed)
{
    IM_ImgDesc desc(r, depth, channels);
    std::vector<float> b;
    // Each channel has its own backing value, 0.2, 0.5, 0.8 and so on, so border pixels taken from
    // the wrong channel show up.
    for (int c = 0; c < channels; ++c)
        b.push_back(0.2f + 0.3f * float(c));
    desc.setBackingColor(b);
    ImgPtr image(IM_Img::create(desc, "src"));
    fillPattern(image.get(), seed);
    return image;
}

ImgPtr
makeResult(IM_Op &op, const IM_Img *src)
{
    // The second, empty description stands for the mask input. The operation decides the result's
    // window, which for border 1 is larger than the source's.
    std::vector<IM_ImgDesc> descs{IM_ImgDesc(*src), IM_ImgDesc()};
    IM_ImgDesc desc;
    EXPECT_TRUE(op.computeResultDesc(descs, desc));
    ImgPtr result(IM_Img::create(desc, "result"));
    // The pattern makes a sample that the operation fails to write differ from the model instead
    // of passing as a blank.
    fillPattern(result.get(), 99);
    return result;
}

// Runs the operation on src (and mask) and compares every result sample
// with the model; stops after a few differences.
template <typename T>
void
checkAgainstModel(IM_Rank &op, const IM_Img *src, const IM_Img *mask = nullptr)
{
    ImgPtr result = makeResult(op, src);
    // execute takes non-const images, so the casts are there for its signature. Without a mask the
    // second entry of the list is null.
    ASSERT_TRUE(op.execute(result.get(), {const_cast<IM_Img *>(src), const_cast<IM_Img *>(mask)}));
    Model<T> m{src, mask, op.getBorderMode(), op.getOperation(), op.getCoverage(),
               op.getKernelWidth(), op.getKernelHeight(), op.getMaskMode() != 0,
               op.getChannelMask(), op.getRank(), op.getThreshold()};
    int bad = 0;
    const IM_Region &r = result->getWindow();
    for (int y = r.getY(); y <= r.getTopY() && bad < 5; ++y)
        for (int x = r.getX(); x <= r.getLastX() && bad < 5; ++x)
            for (int c = 0; c < result->getChannels(); ++c)
            {
                T want = m.expected(x, y, c);
                double got = sample(result.get(), x, y, c);
                // The comparison is exact, float included, so a kernel must match the order and
                // rounding used in statistic; 8-bit, 16-bit and float samples all convert to
                // double without loss.
                if (got != double(want))
                {
                    ADD_FAILURE() << "at " << x << "," << y << " c " << c << ": " << got
                                  << " want " << double(want);
                    ++bad;
                }
            }
}

void
checkDepth(int depth, IM_Rank &op, const IM_Img *src, const IM_Img *mask = nullptr)
{
    // The template type must match the image's depth, because Model converts the samples and the
    // backing colour to T.
    if (depth == U8)
        checkAgainstModel<uint8_t>(op, src, mask);
    else if (depth == U16)
        checkAgainstModel<uint16_t>(op, src, mask);
    else
        checkAgainstModel<float>(op, src, mask);
}

} // namespace

// Every kind, coverage, depth and border style through the operation, at
// an odd size and offset, against the model.
TEST_F(IMRank, OperationMatchesModel)
{
    struct Size
    {
        int w, h;
    };
    uint32_t seed = 7;
    for (int depth : {U8, U16, F32})
        for (int kind = IM_Rank::MIN; kind <= IM_Rank::RANK; ++kind)
            for (int coverage : {IM_Rank::BOX, IM_Rank::CROSS})
                for (Size s : {Size{3, 3}, Size{5, 5}, Size{3, 7}})
                    for (int border = 0; border <= 3; ++border)
                    {
                        SCOPED_TRACE(testing::Message()
                                     << "depth " << depth << " kind " << kind << " coverage "
                                     << coverage << " " << s.w << "x" << s.h << " border " << border);
                        ImgPtr src = makeSource(IM_Region(19, 13, -5, 3), depth, 2, seed++);
                        RankPtr op = makeRank(kind, coverage, s.w, s.h, border);
                        op->setRank(0.8f);
                        op->setThreshold(0.2f);
                        checkDepth(depth, *op, src.get());
                    }
}

// The sliding paths of integer box minimum, maximum and mean, windows 7 to
// 41, every border style, against the model.
TEST_F(IMRank, SlidingPathsMatchModel)
{
    struct Size
    {
        int w, h, channels;
    };
    uint32_t seed = 40;
    for (int depth : {U8, U16})
        for (int kind : {IM_Rank::MIN, IM_Rank::MAX, IM_Rank::MEAN})
            for (Size s : {Size{7, 7, 3}, Size{13, 9, 4}, Size{41, 41, 1}})
                for (int border = 0; border <= 3; ++border)
                {
                    SCOPED_TRACE(testing::Message() << "depth " << depth << " kind " << kind << " "
                                                    << s.w << "x" << s.h << " border " << border);
                    // The 41x41 window needs a larger image: 53x44 still leaves 13x4 pixels with a
                    // whole window, so border 0 has something to filter.
                    IM_Region window = s.w > 20 ? IM_Region(53, 44, 3, -2) : IM_Region(37, 23, -4, 1);
                    ImgPtr src = makeSource(window, depth, s.channels, seed++);
                    RankPtr op = makeRank(kind, IM_Rank::BOX, s.w, s.h, border);
                    checkDepth(depth, *op, src.get());
                }
}

// The integer box paths of the outlier, rank, median, maximin, minimax and
// pseudo-median kinds, windows 7 to 11, every border style, against the
// model.
TEST_F(IMRank, QueueHistogramAndOutlierPathsMatchModel)
{
    struct Size
    {
        int w, h, channels;
    };
    uint32_t seed = 70;
    for (int depth : {U8, U16})
        for (int kind : {IM_Rank::OUTLIER, IM_Rank::RANK, IM_Rank::MEDIAN, IM_Rank::MAXIMIN,
                         IM_Rank::MINIMAX, IM_Rank::PMEDIAN})
            for (Size s : {Size{7, 7, 3}, Size{11, 5, 2}, Size{11, 11, 1}})
                for (int border = 0; border <= 3; ++border)
                {
                    SCOPED_TRACE(testing::Message() << "depth " << depth << " kind " << kind << " "
                                                    << s.w << "x" << s.h << " border " << border);
                    ImgPtr src = makeSource(IM_Region(37, 23, -4, 1), depth, s.channels, seed++);
                    RankPtr op = makeRank(kind, IM_Rank::BOX, s.w, s.h, border);
                    op->setRank(0.7f);
                    op->setThreshold(0.05f);
                    checkDepth(depth, *op, src.get());
                }
}

// On/off and mix masks and a channel subset (channels 0 and 2) against the
// model; the mask has zeros, full values and values between.
TEST_F(IMRank, MasksAndChannelSubsets)
{
    uint32_t seed = 90;
    for (int depth : {U8, U16, F32})
        for (int kind : {IM_Rank::MEDIAN, IM_Rank::MEAN, IM_Rank::MAX})
            for (int maskMode : {-1, 0, 1})
                for (int channels : {31, 5})
                {
                    // No mask with all channels on is the plain case, which OperationMatchesModel
                    // already covers.
                    if (maskMode < 0 && channels == 31)
                        continue;
                    SCOPED_TRACE(testing::Message() << "depth " << depth << " kind " << kind
                                                    << " mask mode " << maskMode << " channels "
                                                    << channels);
                    // The mean gets a 9x9 window so that masks are also tried with a sliding path;
                    // the other two kinds use 3x3.
                    int size = kind == IM_Rank::MEAN ? 9 : 3;
                    ImgPtr src = makeSource(IM_Region(29, 21, -3, -2), depth, 3, seed++);
                    ImgPtr mask;
                    if (maskMode >= 0)
                    {
                        mask = makeImage(29, 21, -3, -2, depth, 1);
                        fillPattern(mask.get(), seed++);
                        double top = depth == U8 ? 255 : depth == U16 ? 65535 : 1;
                        for (int y = -2; y < 19; ++y)
                            for (int x = -3; x < 26; ++x)
                                if ((x + 2 * y) % 3 == 0)
                                    setSample(mask.get(), x, y, 0, (x & 1) ? 0 : top);
                    }
                    RankPtr op = makeRank(kind, IM_Rank::BOX, size, size, 2);
                    op->setChannelMask(channels);
                    // Without a mask the mask mode is left at its default, and the null mask
                    // passed below reaches both the operation and the model.
                    if (maskMode >= 0)
                        op->setMaskMode(maskMode);
                    checkDepth(depth, *op, src.get(), mask.get());
                }
}

TEST_F(IMRank, SameBytesOnAnyWorkerCount)
{
    for (int depth : {U8, U16, F32})
        for (int kind : {IM_Rank::MIN, IM_Rank::MAX, IM_Rank::MEAN, IM_Rank::MEDIAN})
            for (int size : {5, 21})
            {
                if (kind == IM_Rank::MEDIAN && size != 5)
                    continue;
                ImgPtr src = makeSource(IM_Region(83, 61, -20, -9), depth, 4, 8);
                std::vector<unsigned char> first;
                for (int workers : {1, 3, 8})
                {
                    // The pool is restarted before each run. The source and the result's starting
                    // pattern are the same for every count, so a difference can only come from how
                    // the work was divided.
                    restartPool(workers);
                    RankPtr op = makeRank(kind, IM_Rank::BOX, size, size, 3);
                    ImgPtr result = makeResult(*op, src.get());
                    ASSERT_TRUE(op->execute(result.get(), {src.get()}));
                    // The run with one worker sets the reference that the runs with 3 and 8
                    // workers must match byte for byte.
                    if (first.empty())
                        first = bytesOf(result.get());
                    else
                        EXPECT_EQ(bytesOf(result.get()), first)
                            << workers << " workers, depth " << depth << " kind " << kind;
                }
            }
}

// Missing and mismatched images and bad windows are refused with their
// messages and nothing written; an unknown kind fails the run without a
// message, and writes nothing either.
TEST_F(IMRank, BadInput)
{
    ImgPtr src = makeImage(6, 5, 0, 0, U8, 3);
    fillPattern(src.get(), 4);
    ImgPtr src16 = makeImage(6, 5, 0, 0, U16, 3);
    ImgPtr src1 = makeImage(6, 5, 0, 0, U8, 1);
    struct Case
    {
        const char *text;
        IM_Img *source;
        int kind, w, h;
    };
    // Each row breaks one condition and leaves the rest valid, so the expected message belongs to
    // that fault. Even windows are refused here by the operation, though the kernels themselves
    // accept 2x2 in the entry point test.
    const Case cases[] = {
        {"Image Input is NULL", nullptr, IM_Rank::MIN, 3, 3},
        {"Images Input and Result don't have the same bit depth", src16.get(), IM_Rank::MIN, 3, 3},
        {"Images result and source don't have the same number of channels", src1.get(),
         IM_Rank::MIN, 3, 3},
        {"Kernel Size for convolve is invalid", src.get(), IM_Rank::MEAN, 0, 3},
        {"Kernel Size for convolve is invalid", src.get(), IM_Rank::MEAN, 3, 4},
        {"Kernel Size for convolve is invalid", src.get(), IM_Rank::MEDIAN, 2, 2},
        {"Kernel Size for convolve is invalid", src.get(), IM_Rank::MAX, -3, 3},
        {"", src.get(), 9, 3, 3},
    };
    for (const Case &c : cases)
    {
        RankPtr op = makeRank(c.kind, IM_Rank::BOX, c.w, c.h, 2);
        ImgPtr result = makeImage(6, 5, 0, 0, U8, 3);
        fillPattern(result.get(), 5);
        // The result's bytes are saved before the call, which shows that a refused run leaves the
        // image as it was.
        std::vector<unsigned char> before = bytesOf(result.get());
        EXPECT_FALSE(op->execute(result.get(), {c.source})) << c.text;
        // The last row expects an empty text after earlier rows have logged theirs, so this relies
        // on messages() returning only what came since its previous call.
        std::string text = messages();
        if (c.text[0])
            EXPECT_NE(text.find(c.text), std::string::npos) << c.text << ": " << text;
        else
            EXPECT_EQ(text, "") << c.kind;
        EXPECT_EQ(bytesOf(result.get()), before) << c.text << " " << c.kind;
    }
    RankPtr op = makeRank(IM_Rank::MIN, IM_Rank::BOX, 3, 3, 2);
    // A null result is tried apart from the table, whose rows all compare the result's bytes
    // afterwards.
    EXPECT_FALSE(op->execute(nullptr, {src.get()}));
    EXPECT_NE(messages().find("Image Result is NULL"), std::string::npos);
}
