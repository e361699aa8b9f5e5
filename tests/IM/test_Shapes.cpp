// Polygon scan conversion, the coverage tree, the fillers and the shape
// operation, each against a plain model computed here.

#include "IMOpsTestUtil.h"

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

template <typename Op> struct OpRef
{
    Op *op = new Op;
    ~OpRef() { IM_Op::decRef(op); }
    Op *operator->() { return op; }
};

ImgPtr
constantImage(int w, int h, int x, int y, int depth, int channels, double level)
{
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
    ImgPtr input = constantImage(w, h, 0, 0, IM_BitDepth::FLOAT32, 1, 0.0);
    ImgPtr result = makeImage(w, h, 0, 0, IM_BitDepth::FLOAT32, 1);
    const float one[5] = {1, 1, 1, 1, 1};
    op->setColor(one);
    if (!op->execute(result.get(), {input.get()}))
        return ImgPtr();
    return result;
}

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
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round)
    {
        IM_CoveragePool pool(3);
        IM_CoverageTree tree(&pool);
        std::vector<double> model(64, 0.0);
        for (int op = 0; op < 30; ++op)
        {
            const int a = int(rng() % 64), b = int(rng() % 64);
            const float v = float(int(rng() % 9) - 4) * 0.25f;
            if (rng() % 3 == 0)
            {
                tree.addPoint(a, v);
                model[size_t(a)] += v;
            }
            else
            {
                tree.addRange(std::min(a, b), std::max(a, b), v);
                for (int c = std::min(a, b); c <= std::max(a, b); ++c)
                    model[size_t(c)] += v;
            }
        }
        // Walk the runs in order: disjoint, ordered, and holding the model.
        std::vector<double> got(64, 0.0);
        std::vector<const IM_CoverageRun *> stack;
        const IM_CoverageRun *run = tree.getRoot();
        int lastEnd = INT_MIN;
        while (run || !stack.empty())
        {
            for (; run; run = run->left)
                stack.push_back(run);
            run = stack.back();
            stack.pop_back();
            ASSERT_LE(run->firstX, run->lastX);
            ASSERT_GT(run->firstX, lastEnd);
            lastEnd = run->lastX;
            for (int c = run->firstX; c <= run->lastX; ++c)
                got[size_t(c)] += run->coverage;
            run = run->right;
        }
        for (int c = 0; c < 64; ++c)
            ASSERT_NEAR(got[size_t(c)], model[size_t(c)], 1e-5) << "round " << round << " column " << c;
    }
}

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
    for (int bits : {0, 4, 8})
        for (int round = 0; round < 20; ++round)
        {
            // A random convex polygon: points on an ellipse, sorted by angle.
            const int k = 3 + int(rng() % 8);
            std::uniform_real_distribution<float> uni(0.0f, 1.0f);
            std::vector<float> angles;
            for (int i = 0; i < k; ++i)
                angles.push_back(uni(rng) * 6.2831853f);
            std::sort(angles.begin(), angles.end());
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
            for (int i = 0, j = k - 1; i < k; j = i++)
            {
                area += (xs[size_t(j)] - xs[size_t(i)]) * (ys[size_t(j)] + ys[size_t(i)]) / 2;
                lo = std::min(lo, ys[size_t(i)]);
                hi = std::max(hi, ys[size_t(i)]);
            }
            rows = std::ceil(hi) - std::floor(lo) + 1;
            ImgPtr cover = coverageOf(op.op, 48, 40);
            ASSERT_TRUE(cover);
            const double n = double(1 << bits);
            EXPECT_NEAR(sum(cover.get()), std::fabs(area), k * rows / n + 1e-3)
                << "bits " << bits << " round " << round;
        }
}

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
        OpRef<IM_Polygon> op;
        op->setSubsampleBits(c.bits);
        for (const auto &contour : c.contours)
        {
            op->beginContour(contour[0]);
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
    EXPECT_EQ(op->getCrossingCapacity(), 9);
}

// An unclosed contour with many crossings per sub-row still draws
// correctly (the crossing buffer is sized from the contours).
TEST_F(IMShapes, UnclosedContourWithManyCrossings)
{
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
    for (int x = 0; x < 14; ++x)
        EXPECT_EQ(sample(cover.get(), x, 2, 0), x < 12 && x % 2 == 0 ? 1.0 : 0.0) << x;
}
