// Polygon scan conversion, the coverage tree, the fillers and the shape
// operation, each against a plain model computed here.

#include "IMOpsTestUtil.h"

#include "IM_Bezier.h"
#include "IM_CoveragePool.h"
#include "IM_CoverageTree.h"
#include "IM_Polygon.h"
#include "IM_PolygonFiller.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

using namespace imtest;

namespace {

// Holds one reference to a heap-allocated op and gives it up through decRef, so a test that leaves
// early on a failed ASSERT still releases the op. Don't copy an OpRef: the implicit copy shares
// the pointer and decRef would then run twice. Functions taking a raw pointer are given the op
// member.
template <typename Op> struct OpRef
{
    Op *op = new Op;
    ~OpRef() { IM_Op::decRef(op); }
    Op *operator->() { return op; }
};

ImgPtr
constantImage(int w, int h, int x, int y, int depth, int channels, double level)
{
    // The level is a raw sample value, not a fraction: 8-bit callers pass numbers such as 10 or
    // 99, float callers pass 0.0.
    ImgPtr image = makeImage(w, h, x, y, depth, channels);
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
            for (int c = 0; c < channels; ++c)
                setSample(image.get(), px, py, c, level);
    return image;
}

// Draws the polygon into a float one-channel image of zeros with colour 1
// and mix: every pixel then holds its coverage.
ImgPtr
coverageOf(IM_Polygon *op, int w, int h)
{
    // With an input of 0 and a colour of 1, mix gives 0 + coverage * (1 - 0), which is the
    // coverage itself. Float samples also keep sums above 1, such as the 2.0 of two overlapping
    // contours.
    ImgPtr input = constantImage(w, h, 0, 0, IM_BitDepth::FLOAT32, 1, 0.0);
    ImgPtr result = makeImage(w, h, 0, 0, IM_BitDepth::FLOAT32, 1);
    const float one[5] = {1, 1, 1, 1, 1};
    op->setColor(one);
    // A failed execute comes back as a null pointer, so callers check the result with ASSERT_TRUE
    // before sampling it.
    if (!op->execute(result.get(), {input.get()}))
        return ImgPtr();
    return result;
}

// Adds up channel 0 over the whole window. On a coverage image this is the drawn area in pixels,
// so it can be compared with a geometric area. getTopY and getLastX are inclusive bounds, hence
// the <= in both loops.
double
sum(const IM_Img *image)
{
    double s = 0;
    for (int y = image->getY(); y <= image->getTopY(); ++y)
        for (int x = image->getX(); x <= image->getLastX(); ++x)
            s += sample(image, x, y, 0);
    return s;
}

class IMShapes : public OpsTest
{
};

} // namespace

// ---------------------------------------------------------------------------
// Coverage tree

TEST_F(IMShapes, CoverageTreeMatchesAnArray)
{
    // The seed is fixed, so a failing round number points to the same sequence of operations on
    // the next run.
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round)
    {
        // The tree keeps the pool's address, so the pool is declared first and is destroyed after
        // the tree.
        IM_CoveragePool pool(3);
        IM_CoverageTree tree(&pool);
        std::vector<double> model(64, 0.0);
        for (int op = 0; op < 30; ++op)
        {
            const int a = int(rng() % 64), b = int(rng() % 64);
            // Quarter steps from -1 to 1. The remainder is cast to int before 4 is subtracted,
            // because the unsigned difference would wrap. Negative values let ranges cancel
            // earlier ones, down to a total of 0.
            const float v = float(int(rng() % 9) - 4) * 0.25f;
            if (rng() % 3 == 0)
            {
                tree.addPoint(a, v);
                model[size_t(a)] += v;
            }
            else
            {
                // The two columns come in random order, so they are sorted here. Both ends belong
                // to the range, as the model loop's <= shows.
                tree.addRange(std::min(a, b), std::max(a, b), v);
                for (int c = std::min(a, b); c <= std::max(a, b); ++c)
                    model[size_t(c)] += v;
            }
        }
        // Walk the runs in order: disjoint, ordered, and holding the model.
        std::vector<double> got(64, 0.0);
        // In-order walk with an explicit stack: go left as far as possible, visit the run, then
        // turn to its right child. It relies on left holding smaller columns and right holding
        // larger ones, and the assertions below fail if that order is broken.
        std::vector<const IM_CoverageRun *> stack;
        const IM_CoverageRun *run = tree.getRoot();
        // Starts below any column used here, so the first run passes the order check.
        int lastEnd = INT_MIN;
        while (run || !stack.empty())
        {
            for (; run; run = run->left)
                stack.push_back(run);
            run = stack.back();
            stack.pop_back();
            ASSERT_LE(run->firstX, run->lastX);
            // Strictly greater catches overlaps as well as wrong order: after a run 2 - 4, a run
            // starting at 4 fails and one starting at 5 passes.
            ASSERT_GT(run->firstX, lastEnd);
            lastEnd = run->lastX;
            for (int c = run->firstX; c <= run->lastX; ++c)
                got[size_t(c)] += run->coverage;
            run = run->right;
        }
        // Columns without a run stay 0 in got, so a range the tree has lost shows up here, while a
        // run holding coverage 0 does no harm.
        for (int c = 0; c < 64; ++c)
            ASSERT_NEAR(got[size_t(c)], model[size_t(c)], 1e-5) << "round " << round << " column " << c;
    }
}

// Adding column 4 to the run 2 - 6 cuts it into three. The middle piece, with 1 + 0.5 = 1.5, is
// the root and the untouched pieces 2 - 3 and 5 - 6 are its children. The expected text also fixes
// the layout: two spaces of indent per level, left child before right, and NULL for a missing
// child.
TEST_F(IMShapes, CoverageTreePrint)
{
    IM_CoveragePool pool(4);
    IM_CoverageTree tree(&pool);
    tree.addRange(2, 6, 1.0f);
    tree.addPoint(4, 0.5f);
    testing::internal::CaptureStdout();
    tree.print(0);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text, "4 - 4 : 1.5\n{\n"
                    "  2 - 3 : 1\n  {\n    NULL\n    NULL\n  }\n"
                    "  5 - 6 : 1\n  {\n    NULL\n    NULL\n  }\n"
                    "}\n");
}

// ---------------------------------------------------------------------------
// Coverage

TEST_F(IMShapes, ConvexPolygonAreaAtEachSampling)
{
    std::mt19937 rng(11);
    // There are 1 << bits sub-rows to a pixel: 1, 16 and 256 for these values.
    for (int bits : {0, 4, 8})
        for (int round = 0; round < 20; ++round)
        {
            // A random convex polygon: points on an ellipse, sorted by angle.
            const int k = 3 + int(rng() % 8);
            std::uniform_real_distribution<float> uni(0.0f, 1.0f);
            std::vector<float> angles;
            for (int i = 0; i < k; ++i)
                angles.push_back(uni(rng) * 6.2831853f);
            // Joining the points in angle order keeps the outline convex. Unsorted points could
            // cross, and the signed area below would no longer equal the covered area.
            std::sort(angles.begin(), angles.end());
            // The centre lies in 12 .. 36 by 12 .. 28 and the radii stay within 11, so the shape
            // fits in 1 .. 47 by 1 .. 39. Nothing is clipped by the 48 x 40 image, and the
            // coverage sum can stand for the full area.
            const float cx = 12 + uni(rng) * 24, cy = 12 + uni(rng) * 16;
            const float rx = 1 + uni(rng) * 10, ry = 1 + uni(rng) * 10;
            OpRef<IM_Polygon> op;
            op->setSubsampleBits(bits);
            op->beginContour(1.0f);
            std::vector<double> xs, ys;
            for (float a : angles)
            {
                xs.push_back(cx + rx * std::cos(a));
                ys.push_back(cy + ry * std::sin(a));
                op->addPoint(float(xs.back()), float(ys.back()));
            }
            op->closeContour();
            double area = 0, rows = 0;
            double lo = ys[0], hi = ys[0];
            // Trapezoid sum over the edges, with j trailing i by one and starting at the last
            // point so that the closing edge is included. The sign depends on the winding
            // direction, which is why fabs is applied later.
            for (int i = 0, j = k - 1; i < k; j = i++)
            {
                area += (xs[size_t(j)] - xs[size_t(i)]) * (ys[size_t(j)] + ys[size_t(i)]) / 2;
                lo = std::min(lo, ys[size_t(i)]);
                hi = std::max(hi, ys[size_t(i)]);
            }
            // An upper estimate of the pixel rows the shape touches, used just for the tolerance.
            rows = std::ceil(hi) - std::floor(lo) + 1;
            ImgPtr cover = coverageOf(op.op, 48, 40);
            ASSERT_TRUE(cover);
            const double n = double(1 << bits);
            // The tolerance allows an error of k / n per pixel row and so shrinks with finer
            // sampling: for k = 4 and 10 rows it is about 40 at 0 bits, 2.5 at 4 bits and 0.16 at
            // 8 bits.
            EXPECT_NEAR(sum(cover.get()), std::fabs(area), k * rows / n + 1e-3)
                << "bits " << bits << " round " << round;
        }
}

// All edges lie on pixel boundaries, so no pixel is partly covered and the comparison can be exact
// at any sampling. The right and top edges are exclusive: column 7 and row 6 stay 0.
TEST_F(IMShapes, IntegerBoxIsExact)
{
    for (int bits : {0, 2, 4, 8})
    {
        OpRef<IM_Polygon> op;
        op->setSubsampleBits(bits);
        op->beginContour(1.0f);
        op->addPoint(2, 3);
        op->addPoint(7, 3);
        op->addPoint(7, 6);
        op->addPoint(2, 6);
        op->closeContour();
        ImgPtr cover = coverageOf(op.op, 10, 10);
        ASSERT_TRUE(cover);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(sample(cover.get(), x, y, 0), (x >= 2 && x < 7 && y >= 3 && y < 6) ? 1.0 : 0.0)
                    << "bits " << bits << " at " << x << "," << y;
    }
}

TEST_F(IMShapes, ContourEdgeCases)
{
    struct Case
    {
        const char *what;
        int bits;
        std::vector<std::vector<float>> contours; // weight, then x, y pairs
        int x, y;                                 // one pixel to check
        double expected;
        double total; // the sum over the image, or < 0 not to check
    };
    // With 0 bits a pixel has one sample, at its centre in x and its lower edge in y: a box over x
    // 1.4 .. 2.6 contains 1.5 and 2.5, while 1.6 .. 2.4 contains neither and draws nothing. The
    // sliver at 4 bits spans 32.16 .. 32.48 in sub-pixels and misses the sample at 32.5. The box
    // reaching left of the window counts columns 0 and 1 on two rows, giving 4.
    const std::vector<Case> cases = {
        {"one sample at the pixel's bottom centre", 0, {{1, 1.4f, 1.0f, 2.6f, 1.0f, 2.6f, 2.2f, 1.4f, 2.2f}}, 1, 1, 1.0, 4.0},
        {"sample outside below the lowest sub-row", 0, {{1, 1.6f, 1.0f, 2.4f, 1.0f, 2.4f, 2.2f, 1.6f, 2.2f}}, 1, 1, 0.0, 0.0},
        {"two points draw nothing", 4, {{1, 1, 1, 5, 5}}, 2, 2, 0.0, 0.0},
        {"points on one row draw nothing", 4, {{1, 1, 2, 5, 2, 3, 2}}, 2, 2, 0.0, 0.0},
        {"two contours add", 4, {{1, 0, 0, 4, 0, 4, 4, 0, 4}, {1, 0, 0, 4, 0, 4, 4, 0, 4}}, 2, 2, 2.0, 32.0},
        {"a negative weight cancels", 4, {{1, 0, 0, 4, 0, 4, 4, 0, 4}, {-1, 0, 0, 4, 0, 4, 4, 0, 4}}, 2, 2, 0.0, 0.0},
        {"reaching left of the window", 4, {{1, -5, 1, 2, 1, 2, 3, -5, 3}}, 0, 1, 1.0, 4.0},
        {"a sliver thinner than half a sub-pixel", 4, {{1, 2.01f, 1, 2.03f, 1, 2.03f, 3, 2.01f, 3}}, 2, 2, 0.0, 0.0},
        {"a vertex on a sub-row counts once", 4, {{1, 1, 1, 3, 2, 5, 1, 5, 4, 1, 4}}, 4, 3, 1.0, -1},
        {"half coverage on a half pixel", 4, {{1, 1, 1, 1.5f, 1, 1.5f, 2, 1, 2}}, 1, 1, 0.5, 0.5},
    };
    for (const Case &c : cases)
    {
        // A new op for each case, since contours add up within one op.
        OpRef<IM_Polygon> op;
        op->setSubsampleBits(c.bits);
        for (const auto &contour : c.contours)
        {
            op->beginContour(contour[0]);
            // Element 0 is the weight, so the x, y pairs start at index 1.
            for (size_t i = 1; i + 1 < contour.size(); i += 2)
                op->addPoint(contour[i], contour[i + 1]);
            op->closeContour();
        }
        ImgPtr cover = coverageOf(op.op, 8, 6);
        ASSERT_TRUE(cover) << c.what;
        EXPECT_NEAR(sample(cover.get(), c.x, c.y, 0), c.expected, 1e-6) << c.what;
        if (c.total >= 0)
        {
            EXPECT_NEAR(sum(cover.get()), c.total, 1e-4) << c.what;
        }
    }
}

TEST_F(IMShapes, CrossingCapacityCountsEdgesPerRow)
{
    OpRef<IM_Polygon> op;
    // Without contours the capacity is still 2, not 0.
    EXPECT_EQ(op->getCrossingCapacity(), 2);
    // A comb: seven tooth edges, the right side and the closing edge all
    // meet row 1.
    op->beginContour(1.0f);
    for (float p : {0.f, 2.f, 4.f, 6.f})
    {
        op->addPoint(p, 1);
        op->addPoint(p + 1, 5);
    }
    op->addPoint(8, 0);
    op->addPoint(0, 0);
    op->closeContour();
    // Seven tooth edges plus two sides make nine. The closing edge from (0, 0) to (0, 1) counts
    // although it just touches row 1 with its end; the flat edge along y = 0 does not.
    EXPECT_EQ(op->getCrossingCapacity(), 9);
}

// An unclosed contour with many crossings per sub-row still draws
// correctly (the crossing buffer is sized from the contours).
TEST_F(IMShapes, UnclosedContourWithManyCrossings)
{
    // Twelve vertical edges cross row 2, and closeContour is deliberately left out, so execute has
    // to deal with the open contour itself.
    OpRef<IM_Polygon> op;
    op->beginContour(1.0f);
    for (int t = 0; t < 6; ++t)
    {
        op->addPoint(float(2 * t), 0.0f);
        op->addPoint(float(2 * t), 4.0f);
        op->addPoint(float(2 * t + 1), 4.0f);
        op->addPoint(float(2 * t + 1), 0.0f);
    }
    ImgPtr cover = coverageOf(op.op, 14, 6);
    ASSERT_TRUE(cover);
    // The bars fill the even columns 0 to 10. The odd columns are the gaps between them, and
    // columns 12 and 13 lie past the last bar.
    for (int x = 0; x < 14; ++x)
        EXPECT_EQ(sample(cover.get(), x, 2, 0), x < 12 && x % 2 == 0 ? 1.0 : 0.0) << x;
}

// ---------------------------------------------------------------------------
// Fillers

namespace {

// The new value of one channel, modelled plainly: integer types round the
// exact quotient, float is computed in double and rounded once.
double
modelBlend(int depth, int mode, double c, double e, float coverage)
{
    // The float weight is the coverage as given, with no clamp: at coverage 2, mixing 0.25 over
    // 0.75 goes past the colour to -0.25.
    if (depth == IM_BitDepth::FLOAT32)
    {
        const double w = coverage;
        switch (mode)
        {
        case 0: return float(e + w * (c - e));
        case 1: return float(e + c * w);
        case 2: return float(e - c * w);
        // A comparison with NaN is false, so a NaN colour is picked here and in the next case and
        // reaches the result.
        case 3: return float(e + w * ((c > e ? e : c) - e));
        case 4: return float(e + w * ((c < e ? e : c) - e));
        default: return float(e + w * (e * c - e));
        }
    }
    const double top = depth == IM_BitDepth::UINT8 ? 255.0 : 65535.0;
    const double limit = depth == IM_BitDepth::UINT8 ? 0.99803925 : 0.99999237;
    // Turns coverage into an integer weight from 0 to top, rounding halves up: 0.5 at 8 bits gives
    // floor(127.5 + 0.5) = 128. The test is written as !(coverage > 0) so that NaN also ends up as
    // 0, together with zero and negative coverage.
    const double w = !(coverage > 0) ? 0 : coverage >= limit ? top : std::floor(coverage * top + 0.5);
    // One rounding at the very end. For 100 over 200 at coverage 0.25 the weight is 64, and (200 *
    // 255 - 100 * 64) / 255 = 174.9 rounds to 175.
    auto mix = [&](double v) { return std::round((e * top + (v - e) * w) / top); };
    switch (mode)
    {
    case 0: return mix(c);
    // The weighted colour is rounded before it is added: 100 at weight 128 gives 50.2, so 50, and
    // 200 becomes 250. The sum is then capped at top; subtraction mirrors this with a floor of 0.
    case 1: return std::min(top, e + std::round(c * w / top));
    case 2: return std::max(0.0, e - std::round(c * w / top));
    case 3: return mix(std::min(c, e));
    case 4: return mix(std::max(c, e));
    // Rounds twice: the product first, then the mix. For 128 and 200 the product is 100, and at
    // weight 128 the mix of 200 towards 100 gives 150.
    default: return mix(std::round(c * e / top));
    }
}

} // namespace

TEST_F(IMShapes, AllFillersMatchTheModel)
{
    std::mt19937 rng(3);
    for (int depth : {0, 1, 2})
        for (int mode = 0; mode < 6; ++mode)
            for (bool subset : {false, true})
            {
                std::unique_ptr<IM_PolygonFiller> filler(IM_PolygonFiller::create(depth, mode, subset));
                ASSERT_TRUE(filler);
                const int channels = 5;
                // A negative start checks that run columns are taken relative to startX. The line
                // covers columns -3 to 36.
                const int width = 40, startX = -3;
                ImgPtr line = makeImage(width, 1, startX, 0, depth, channels);
                fillPattern(line.get(), rng());
                // The fill blends in place, so the model needs its own copy of the values as they
                // were before.
                ImgPtr before = makeImage(width, 1, startX, 0, depth, channels);
                std::memcpy(before->getData(), line->getData(), size_t(line->getBytesPerRow()));
                // Reaches below 0 and above 1, so clamping of both colour and coverage is
                // exercised.
                std::uniform_real_distribution<float> uni(-0.2f, 1.2f);
                const float colour[5] = {uni(rng), uni(rng), uni(rng), uni(rng), uni(rng)};
                std::vector<unsigned char> flags = {1, 0, 1, 1}; // the fifth missing: off
                filler->setColor(channels, colour);
                filler->startX = startX;
                // An index counted from startX, not a column: 39 stands for column 36.
                filler->lastIndex = width - 1;
                filler->setChannels(flags);
                // Runs in a balanced-ish tree built through the coverage tree.
                IM_CoveragePool pool(8);
                IM_CoverageTree tree(&pool);
                // Indexed by column + 10. Ranges run from -10 to 56 and so use slots 0 to 66 of
                // the 80. The sums are kept in float and added in the same order as the ranges go
                // into the tree, because the final comparison is exact.
                std::vector<float> cover(size_t(width + 40), 0.0f);
                for (int r = 0; r < 12; ++r)
                {
                    const int a = int(rng() % 60) - 10, b = a + int(rng() % 8); // -10 .. 56
                    const float v = uni(rng);
                    tree.addRange(a, b, v);
                    for (int x = a; x <= b; ++x)
                        cover[size_t(x + 10)] += v;
                }
                filler->setLine(line->getLineAddr(0));
                filler->fillSpans(tree.getRoot());
                for (int x = startX; x < startX + width; ++x)
                    for (int c = 0; c < channels; ++c)
                    {
                        const double e = sample(before.get(), x, 0, c);
                        double col = colour[std::min(c, 4)];
                        // Integer fillers work with the colour already rounded to the sample type,
                        // so the model has to start from the same rounded value.
                        if (depth == 0)
                            col = IMquantize8(float(col));
                        else if (depth == 1)
                            col = IMquantize16(float(col));
                        const float cov = x + 10 < int(cover.size()) ? cover[size_t(x + 10)] : 0.0f;
                        // Coverage of exactly 0 leaves a pixel alone, while negative coverage does
                        // count as painted and changes float samples. Without subset the flags
                        // have no effect and all five channels are drawn; with it, channel 1 is
                        // off by its flag and channel 4 because it has none.
                        const bool painted = cov != 0.0f && (!subset || (c < 4 && flags[size_t(c)]));
                        const double want = painted ? modelBlend(depth, mode, col, e, cov) : e;
                        ASSERT_EQ(sample(line.get(), x, 0, c), want)
                            << "depth " << depth << " mode " << mode << " subset " << subset << " x " << x
                            << " c " << c;
                    }
            }
}

TEST_F(IMShapes, FillerEdgeCases)
{
    struct Case
    {
        const char *what;
        int depth, mode;
        float colour, coverage;
        double before, after;
    };
    // The integer rows can be followed through modelBlend. Before and after are raw sample values,
    // while colours are fractions, which is why 8-bit colours are written as n / 255.
    const std::vector<Case> cases = {
        {"8-bit mix at 0.5", 0, 0, 1.0f, 0.5f, 0, 128},
        {"8-bit mix of 100 over 200 at 0.25", 0, 0, 100 / 255.0f, 0.25f, 200, 175},
        {"8-bit coverage 0 leaves the pixel", 0, 1, 1.0f, 0.0f, 77, 77},
        {"8-bit negative coverage leaves the pixel", 0, 0, 1.0f, -1.0f, 77, 77},
        {"8-bit coverage above 1 is full", 0, 0, 40 / 255.0f, 1.7f, 200, 40},
        {"8-bit mult at full", 0, 5, 128 / 255.0f, 1.0f, 200, 100},
        {"8-bit mult at 0.5", 0, 5, 128 / 255.0f, 0.5f, 200, 150},
        {"8-bit add saturates", 0, 1, 100 / 255.0f, 1.0f, 200, 255},
        {"8-bit add at 0.5", 0, 1, 100 / 255.0f, 0.5f, 200, 250},
        {"8-bit sub floors at 0", 0, 2, 100 / 255.0f, 1.0f, 50, 0},
        {"8-bit NaN coverage counts as 0", 0, 0, 1.0f, NAN, 9, 9},
        {"8-bit colour above 1 clamps", 0, 0, 3.0f, 1.0f, 9, 255},
        {"16-bit mix at 0.5", 1, 0, 1.0f, 0.5f, 0, 32768},
        {"16-bit add saturates", 1, 1, 10000 / 65535.0f, 1.0f, 60000, 65535},
        {"float add", 2, 1, 0.5f, 1.0f, 0.9f, float(0.9 + 0.5)},
        {"float mix at coverage 2", 2, 0, 0.25f, 2.0f, 0.75f, -0.25},
        {"float min with NaN colour", 2, 3, NAN, 1.0f, 0.5f, NAN},
        {"float max with NaN colour", 2, 4, NAN, 1.0f, 0.5f, NAN},
        {"float colour passes unclamped", 2, 0, 3.0f, 1.0f, 0.0f, 3.0},
    };
    for (const Case &c : cases)
    {
        std::unique_ptr<IM_PolygonFiller> filler(IM_PolygonFiller::create(c.depth, c.mode, false));
        ImgPtr line = makeImage(3, 1, 0, 0, c.depth, 1);
        for (int x = 0; x < 3; ++x)
            setSample(line.get(), x, 0, 0, c.before);
        const float colour[5] = {c.colour, c.colour, c.colour, c.colour, c.colour};
        filler->setColor(1, colour);
        filler->lastIndex = 1; // the third pixel lies past the line
        // The run sticks out on both sides of the line, so the filler has to clip it at index 0
        // and at lastIndex.
        IM_CoverageRun run{-5, 9, nullptr, nullptr, c.coverage};
        filler->setLine(line->getLineAddr(0));
        filler->fillSpans(&run);
        // NaN is not equal to itself, so EXPECT_EQ can't check these rows.
        if (std::isnan(c.after))
        {
            EXPECT_TRUE(std::isnan(sample(line.get(), 0, 0, 0))) << c.what;
        }
        else
        {
            EXPECT_EQ(sample(line.get(), 0, 0, 0), c.after) << c.what;
            EXPECT_EQ(sample(line.get(), 1, 0, 0), c.after) << c.what;
        }
        EXPECT_EQ(sample(line.get(), 2, 0, 0), c.before) << c.what << ": clipped at the last index";
    }
    // Factory codes outside the table, and a filler without channels.
    EXPECT_EQ(IM_PolygonFiller::create(3, 0, false), nullptr);
    // Valid modes run from 0 to 5, so 6 and -1 are the nearest codes outside. The factory answers
    // these with null.
    EXPECT_EQ(IM_PolygonFiller::create(0, 6, true), nullptr);
    EXPECT_EQ(IM_PolygonFiller::create(0, -1, false), nullptr);
    std::unique_ptr<IM_PolygonFiller> empty(IM_PolygonFiller::create(0, 0, false));
    const float colour[5] = {1, 1, 1, 1, 1};
    // With zero channels the fill must leave the single byte alone, although the run covers its
    // column fully.
    empty->setColor(0, colour);
    unsigned char pixel = 7;
    IM_CoverageRun run{0, 0, nullptr, nullptr, 1.0f};
    empty->setLine(&pixel);
    empty->fillSpans(&run);
    EXPECT_EQ(pixel, 7);
}

// ---------------------------------------------------------------------------
// The shape operation

TEST_F(IMShapes, PolygonModesChannelsAndWindow)
{
    auto box = [](IM_Polygon *op, float x0, float y0, float x1, float y1) {
        op->beginContour(1.0f);
        op->addPoint(x0, y0);
        op->addPoint(x1, y0);
        op->addPoint(x1, y1);
        op->addPoint(x0, y1);
        op->closeContour();
    };
    // Five different values, so a channel that takes its neighbour's colour is noticed.
    const float colour[5] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    {
        // Mask 8 on four channels: only alpha changes. Half a pixel covered
        // moves it halfway.
        OpRef<IM_Polygon> op;
        op->setColor(colour);
        // Bit c of the mask stands for channel c: 8 is 1 << 3, the fourth channel.
        op->setChannelMask(8, 4);
        box(op.op, 1, 1, 2.5f, 2);
        ImgPtr in = constantImage(4, 3, 0, 0, IM_BitDepth::FLOAT32, 4, 0.0);
        ImgPtr out = makeImage(4, 3, 0, 0, IM_BitDepth::FLOAT32, 4);
        ASSERT_TRUE(op->execute(out.get(), {in.get()}));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(sample(out.get(), 1, 1, c), 0.0);
        EXPECT_FLOAT_EQ(float(sample(out.get(), 1, 1, 3)), 0.4f);
        // The box ends at x = 2.5, so pixel 2 is half covered and gets 0.4 * 0.5 = 0.2.
        EXPECT_FLOAT_EQ(float(sample(out.get(), 2, 1, 3)), 0.2f);
        EXPECT_EQ(sample(out.get(), 3, 1, 3), 0.0);
    }
    {
        // Six channels: the fifth and sixth take the fifth value; an image
        // one row high whose shape lies in its only row; the result window
        // wider than the input gets the input's backing colour.
        OpRef<IM_Polygon> op;
        op->setColor(colour);
        box(op.op, 0, 4, 2, 5);
        ImgPtr in = constantImage(2, 1, 0, 4, IM_BitDepth::UINT8, 6, 0);
        std::vector<float> backing(6, 1.0f);
        in->setBackingColor(backing);
        ImgPtr out = makeImage(3, 1, 0, 4, IM_BitDepth::UINT8, 6);
        ASSERT_TRUE(op->execute(out.get(), {in.get()}));
        // The colours times 255, halves rounded up: 25.5 gives 26, 76.5 gives 77 and 127.5 gives
        // 128.
        const double want[6] = {26, 51, 77, 102, 128, 128};
        for (int c = 0; c < 6; ++c)
        {
            EXPECT_EQ(sample(out.get(), 0, 4, c), want[c]) << c;
            // Column 2 lies outside the two-pixel input and outside the shape, so it shows the
            // backing value 1.0 as 255.
            EXPECT_EQ(sample(out.get(), 2, 4, c), 255) << c;
        }
    }
    {
        // The result descriptor drops the premultiplied flag.
        OpRef<IM_Polygon> op;
        IM_ImgDesc desc(IM_Region(4, 4), IM_BitDepth::FLOAT32, 4);
        desc.setPremultiplied(1);
        IM_ImgDesc result;
        ASSERT_TRUE(op->computeResultDesc({desc}, result));
        EXPECT_EQ(result.getPremultiplied(), 0);
    }
}

TEST_F(IMShapes, PolygonBadInputWritesNothing)
{
    ImgPtr in = constantImage(4, 4, 0, 0, IM_BitDepth::UINT8, 3, 10);
    // Filled with 99 where the input has 10, so even a plain copy of the input would be noticed.
    ImgPtr out = constantImage(4, 4, 0, 0, IM_BitDepth::UINT8, 3, 99);
    ImgPtr mismatched = constantImage(4, 4, 0, 0, IM_BitDepth::UINT16, 3, 10);
    const auto untouched = bytesOf(out.get());
    OpRef<IM_Polygon> op;
    op->beginContour(1);
    op->addPoint(0, 0);
    op->addPoint(4, 0);
    op->addPoint(4, 4);
    op->closeContour();
    op->setFillMode(6);
    EXPECT_FALSE(op->execute(out.get(), {in.get()}));
    EXPECT_NE(messages().find("Fill mode"), std::string::npos);
    // Back to a valid mode, so the failures that follow can come from the inputs alone: first an
    // empty list, then an input whose depth differs from the result's.
    op->setFillMode(0);
    EXPECT_FALSE(op->execute(out.get(), {}));
    EXPECT_NE(messages().find("NULL"), std::string::npos);
    EXPECT_FALSE(op->execute(out.get(), {mismatched.get()}));
    EXPECT_FALSE(messages().empty());
    EXPECT_EQ(bytesOf(out.get()), untouched);
}

TEST_F(IMShapes, PolygonSameBytesOnAnyWorkerCount)
{
    std::vector<std::vector<unsigned char>> results;
    for (int workers : {1, 3, 8})
    {
        restartPool(workers);
        // Seeded again inside the loop, so each worker count draws the same polygons.
        std::mt19937 rng(5);
        // The points spread beyond the window of 2 .. 62 by -3 .. 53, so clipping on all sides is
        // part of the comparison. Random order makes the outlines cross themselves, and the
        // weights of 0.7 add up where contours overlap.
        std::uniform_real_distribution<float> uni(-4.0f, 70.0f);
        OpRef<IM_Polygon> op;
        const float colour[5] = {0.9f, 0.5f, 0.2f, 1.0f, 1.0f};
        op->setColor(colour);
        op->setFillMode(1);
        for (int c = 0; c < 3; ++c)
        {
            op->beginContour(0.7f);
            for (int i = 0; i < 40; ++i)
                op->addPoint(uni(rng), uni(rng));
            op->closeContour();
        }
        for (int depth : {0, 1, 2})
        {
            ImgPtr in = makeImage(61, 57, 2, -3, depth, 4);
            fillPattern(in.get(), 9);
            ImgPtr out = makeImage(61, 57, 2, -3, depth, 4);
            ASSERT_TRUE(op->execute(out.get(), {in.get()}));
            results.push_back(bytesOf(out.get()));
        }
    }
    // Results are stored three depths at a time, so i % 3 is the one-worker result of the same
    // depth. Index 7, for example, is 16-bit with eight workers and is compared with index 1.
    for (size_t i = 3; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[i % 3]) << i;
}

// ---------------------------------------------------------------------------
// Bezier shapes

namespace {

// A square from (lo, lo) to (hi, hi) in unit coordinates as four straight
// cubic segments.
std::vector<UT_Value>
squareOutline(float lo, float hi)
{
    const float c[4][2] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
    std::vector<UT_Value> points;
    for (int i = 0; i < 4; ++i)
    {
        const float *a = c[i], *b = c[(i + 1) % 4];
        // Each side gives its start corner and the control points at 1/3 and 2/3. The end corner
        // is left to the next side, so four sides make 12 points and no corner is doubled.
        for (int k = 0; k < 3; ++k)
        {
            UT_Value v;
            v.setFloatElement(a[0] + (b[0] - a[0]) * float(k) / 3.0f, 0);
            v.setFloatElement(a[1] + (b[1] - a[1]) * float(k) / 3.0f, 1);
            points.push_back(v);
        }
    }
    return points;
}

} // namespace

TEST_F(IMShapes, BezierFeatherAndBuild)
{
    // The square spans 4 .. 16; the offset moves its corners by the feather
    // along their bisectors, so its sides move by feather / sqrt(2).
    struct Case
    {
        const char *what;
        float feather, transparency;
        size_t contours;
        float weight;
        int edgeX;             // a pixel in the soft edge at row 10
        double edgeLo, edgeHi; // its coverage lies strictly between
        int solidX;            // the first fully covered pixel of row 10
    };
    // Expected weights are (1 - transparency) / contours: 1, 0.5 and 0.25. A feather of 3 moves
    // the sides by 2.12, so the outside edge runs from 1.88 to 4 and the inside one from 4 to
    // 6.12, making column 7 the first solid one. The range -0.1 .. 0.1 stands for a coverage of 0
    // under the strict comparisons, and solidX of -1 skips the check because half transparency
    // never reaches 1.
    const std::vector<Case> cases = {
        {"no feather", 0.0f, 0.0f, 1, 1.0f, 3, -0.1, 0.1, 4},
        {"feather under a pixel draws the outline", 0.6f, 0.5f, 1, 0.5f, 3, -0.1, 0.1, -1},
        {"feather 3 outside", 3.0f, 0.0f, 4, 0.25f, 2, 0.0, 0.75, 4},
        {"feather 3 inside", -3.0f, 0.0f, 4, 0.25f, 5, 0.25, 0.75, 7},
    };
    for (const Case &c : cases)
    {
        OpRef<IM_Bezier> op;
        // The unit coordinates are scaled by the given 20 x 20 size, so 0.2 becomes 4 and 0.8
        // becomes 16.
        op->setPoints(squareOutline(0.2f, 0.8f), 20, 20);
        // Twelve points go in and 13 come out: setPoints adds one.
        EXPECT_EQ(op->getPoints().size(), 13u);
        op->setFeather(c.feather);
        op->setTransparency(c.transparency);
        ImgPtr first = coverageOf(op.op, 20, 20);
        ASSERT_TRUE(first) << c.what;
        // The contours are looked at after the first draw, since running the op is what builds
        // them.
        ASSERT_EQ(op->getContours().size(), c.contours) << c.what;
        for (const auto &contour : op->getContours())
            EXPECT_FLOAT_EQ(contour.weight, c.weight) << c.what;
        const double edge = sample(first.get(), c.edgeX, 10, 0);
        EXPECT_GT(edge, c.edgeLo) << c.what;
        EXPECT_LT(edge, c.edgeHi) << c.what;
        // The middle pixel lies inside all the contours, so their weights add up there to the full
        // opacity.
        EXPECT_NEAR(sample(first.get(), 10, 10, 0), 1.0 - c.transparency, 1e-6) << c.what;
        if (c.solidX >= 0)
        {
            EXPECT_NEAR(sample(first.get(), c.solidX, 10, 0), 1.0, 1e-6) << c.what;
            EXPECT_LT(sample(first.get(), c.solidX - 1, 10, 0), 1.0) << c.what;
        }
        // Built once: a second run draws the same and adds no contour.
        ImgPtr second = coverageOf(op.op, 20, 20);
        EXPECT_EQ(op->getContours().size(), c.contours) << c.what;
        EXPECT_EQ(bytesOf(first.get()), bytesOf(second.get())) << c.what;
    }
}
