// Grain statistics: sums of an image's difference from a smoothed copy and
// the grain settings estimated from them.

#include "IMOpsTestUtil.h"

#include "IM_GrainStats.h"
#include "IM_UtilPixel.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using StatsPtr = std::unique_ptr<IM_GrainStats, OpDeleter>;

// The members follow the order of getStats' arguments. Each array has one entry per channel, while
// count and cross are shared by the three channels.
struct Sums
{
    double count, sumSq[3], lag1[3], lag2[3], cross;
};

// The struct starts uninitialised, so the result depends on getStats writing every field.
Sums
sumsOf(const IM_GrainStats &op)
{
    Sums s;
    op.getStats(s.count, s.sumSq, s.lag1, s.lag2, s.cross);
    return s;
}

// The plain model of the sums over an area (rows top down).
Sums
model(const IM_Img *a, const IM_Img *b, const IM_Region &area)
{
    Sums s{};
    // At most three channels are measured. A fourth is ignored, and a missing one counts as a
    // difference of 0, so its sums stay 0.
    int nch = std::min(a->getChannels(), 3);
    // Integer samples through the engine's level tables.
    auto level = [](const IM_Img *img, int x, int y, int c) {
        // The integer level goes through a float before it widens to double, so the model carries
        // the same float rounding as the level tables.
        double v = sample(img, x, y, c);
        int depth = img->getBitDepth();
        return depth == U8 ? double(IMtoFloat(uint8_t(v)))
                           : depth == U16 ? double(IMtoFloat(uint16_t(v))) : v;
    };
    for (int y = area.getTopY(); y >= area.getY(); --y)
    {
        // The first pixel of a row has no left neighbour and isn't counted, so a row adds its
        // width less one. An area 20 wide and 14 high gives 19 * 14 = 266.
        s.count += area.getWidth() - 1;
        auto diff = [&](int x, int c) {
            return c < nch ? level(a, x, y, c) - level(b, x, y, c) : 0.0;
        };
        // Starting at the second pixel keeps x - 1 inside the area.
        for (int x = area.getX() + 1; x <= area.getLastX(); ++x)
        {
            double d[3];
            for (int c = 0; c < 3; ++c)
            {
                d[c] = diff(x, c);
                double p = diff(x - 1, c);
                // The second pixel of a row has nothing two to its left inside the area, so the
                // pixel one to its left stands in. Reading outside the area instead would change
                // lag2. The value is narrowed to float before the product.
                double q = double(float(x - 2 >= area.getX() ? diff(x - 2, c) : diff(x - 1, c)));
                s.sumSq[c] += d[c] * d[c];
                s.lag1[c] += p * d[c];
                s.lag2[c] += q * d[c];
            }
            // One sum holds the products of the three channel pairs. With two channels only the
            // first product can differ from 0, and with one channel cross stays 0.
            s.cross += d[0] * d[1] + d[1] * d[2] + d[2] * d[0];
        }
    }
    return s;
}

// Only what printGrainEstimate writes between the two capture calls is returned, so the text can
// be compared whole.
std::string
printed(const IM_GrainStats &op)
{
    testing::internal::CaptureStdout();
    op.printGrainEstimate();
    return testing::internal::GetCapturedStdout();
}

} // namespace

class IMGrainStats : public OpsTest
{
};

// A row of three pixels whose red differences are 0.1, -0.1 and 0.2.
TEST_F(IMGrainStats, ThreePixelRow)
{
    // Shrinking 19 x 17 by 8 on each side leaves 3 x 1 pixels, x 8 to 10 at y 8. Those are exactly
    // the three pixels set below.
    ImgPtr a = makeImage(19, 17, 0, 0, F32, 3), b = makeImage(19, 17, 0, 0, F32, 3);
    setSample(a.get(), 8, 8, 0, 0.1);
    setSample(a.get(), 9, 8, 0, -0.1);
    setSample(a.get(), 10, 8, 0, 0.2);
    StatsPtr op(new IM_GrainStats);
    ASSERT_TRUE(op->execute(nullptr, {a.get(), b.get()}));
    Sums s = sumsOf(*op);
    // Pixels 9 and 10 are counted. Squares: 0.01 + 0.04 = 0.05. Lag 1: 0.1 * -0.1 + -0.1 * 0.2 =
    // -0.03. Lag 2: pixel 9 falls back to pixel 8, giving -0.01, and pixel 10 also pairs with
    // pixel 8, giving 0.02, so 0.01 in all.
    EXPECT_EQ(s.count, 2);
    EXPECT_NEAR(s.sumSq[0], 0.05, 1e-8);
    EXPECT_NEAR(s.lag1[0], -0.03, 1e-8);
    EXPECT_NEAR(s.lag2[0], 0.01, 1e-8);
    EXPECT_EQ(s.sumSq[1], 0);
    EXPECT_EQ(s.cross, 0);
}

// Random inputs of every depth and channel count against the model, the
// overlap of the windows shrunk by 8; identical inputs give zeros.
TEST_F(IMGrainStats, MatchesModel)
{
    struct Case
    {
        int depth, channels;
    };
    for (Case c : {Case{U8, 3}, Case{U16, 4}, Case{F32, 3}, Case{F32, 2}, Case{U8, 1}})
    {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " channels " << c.channels);
        // The first image is wider and the second taller, and their origins differ. Neither
        // contains the other, so the overlap takes its x range from one and its y range from the
        // other.
        ImgPtr a = makeImage(40, 30, -5, 2, c.depth, c.channels);
        ImgPtr b = makeImage(36, 33, -2, 0, c.depth, c.channels);
        fillPattern(a.get(), 1);
        fillPattern(b.get(), 2);
        StatsPtr op(new IM_GrainStats);
        ASSERT_TRUE(op->execute(nullptr, {a.get(), b.get()}));
        IM_Region area(20, 14, 6, 10); // the overlap x -2..33, y 2..31, shrunk by 8
        Sums want = model(a.get(), b.get(), area), got = sumsOf(*op);
        EXPECT_EQ(got.count, want.count);
        for (int k = 0; k < 3; ++k)
        {
            // The tolerance grows with the expected sum and stays at 1e-9 when that sum is near 0.
            EXPECT_NEAR(got.sumSq[k], want.sumSq[k], 1e-9 * (1 + want.sumSq[k])) << k;
            EXPECT_NEAR(got.lag1[k], want.lag1[k], 1e-9 * (1 + std::fabs(want.lag1[k]))) << k;
            EXPECT_NEAR(got.lag2[k], want.lag2[k], 1e-9 * (1 + std::fabs(want.lag2[k]))) << k;
            if (k >= c.channels)
            {
                EXPECT_EQ(got.sumSq[k], 0) << k; // only the channels the images have
            }
        }
        EXPECT_NEAR(got.cross, want.cross, 1e-9 * (1 + std::fabs(want.cross)));
        double e[7];
        // With fewer than three channels some sumSq is 0, and it is a divisor in the estimate, so
        // the answer is false.
        EXPECT_EQ(op->getGrainEstimate(e), c.channels >= 3);

        ASSERT_TRUE(op->execute(nullptr, {a.get(), a.get()}));
        Sums same = sumsOf(*op);
        // The same op runs again on a larger overlap. The count is 23 * 14 = 322 and not 322 plus
        // the earlier 266, so a run replaces the old sums.
        EXPECT_EQ(same.count, double(40 - 16 - 1) * (30 - 16));
        EXPECT_EQ(same.sumSq[0], 0);
        EXPECT_EQ(same.cross, 0);
    }
}

// The estimates from known sums, printed as seven "%f" fields; a divisor
// of 0 gives 0 and a false answer, never an infinity or NaN.
TEST_F(IMGrainStats, Estimates)
{
    ImgPtr a = makeImage(30, 20, 0, 0, F32, 3), b = makeImage(30, 20, 0, 0, F32, 3);
    fillPattern(a.get(), 5);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            for (int c = 0; c < 3; ++c)
                setSample(b.get(), x, y, c, sample(a.get(), x, y, c) * 0.95);
    StatsPtr op(new IM_GrainStats);
    ASSERT_TRUE(op->execute(nullptr, {a.get(), b.get()}));
    Sums s = sumsOf(*op);
    double want[7];
    // The cross sum is taken relative to the squares of all three channels together, which is why
    // the last estimate is a single value and not one per channel.
    double a3 = s.cross / (s.sumSq[0] + s.sumSq[1] + s.sumSq[2]);
    want[6] = 0.0109246 + 0.939988 * a3 + 1.05415 * std::pow(a3, 2) - 4.01424 * std::pow(a3, 3) +
              2.95371 * std::pow(a3, 4);
    for (int k = 0; k < 3; ++k)
    {
        // The measured area is 14 x 4, so count is 52 and the mean square divides by 51. The two
        // lag sums are divided by the channel's own squares.
        double e = std::sqrt(s.sumSq[k] / (s.count - 1)), d = s.lag1[k] / s.sumSq[k],
               t = s.lag2[k] / s.sumSq[k];
        want[k] = 0.003245 + 0.8840182 * e + 0.0059585 * d - 0.0868895 * t + 0.7152006 * e * e +
                  2.0679482 * e * d + 0.7559376 * e * t + 0.0254957 * d * d - 0.1993676 * d * t +
                  0.3469969 * t * t + 5.0622426 * e * d * t;
        // The logarithm and the 1 / e term need e above 0, so a channel without any difference has
        // no finite value here.
        want[k + 3] = 333.31 + 34.418 * std::log(e) - 0.027609 / e - 713.65 * e + 539.67 * e * e -
                      445.89 * e * e * e - 1561.7 * std::pow(e, 1.0 / 3) + 1700.4 * std::sqrt(e) +
                      6.9857 * d + 4.4602 * t - 9.6653 * d * d + 24.115 * d * t - 19.894 * t * t;
    }
    double got[7];
    ASSERT_TRUE(op->getGrainEstimate(got));
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9 * (1 + std::fabs(want[i]))) << i;
    char line[512];
    std::snprintf(line, sizeof line, "%f %f %f %f %f %f %f\n", want[0], want[1], want[2], want[3],
                  want[4], want[5], want[6]);
    EXPECT_EQ(printed(*op), line);

    // A 17 x 17 overlap leaves a 1 x 1 area: count 0, zeros printed.
    ImgPtr c = makeImage(17, 17, 3, 3, F32, 3), d = makeImage(20, 20, 0, 0, F32, 3);
    fillPattern(c.get(), 7);
    StatsPtr small(new IM_GrainStats);
    ASSERT_TRUE(small->execute(nullptr, {c.get(), d.get()}));
    // One pixel per row leaves no pair to count, so every divisor is 0.
    EXPECT_EQ(sumsOf(*small).count, 0);
    EXPECT_FALSE(small->getGrainEstimate(got));
    // The array still held the estimates of the first op, so this shows that a false answer
    // overwrites all seven entries.
    for (double v : got)
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(printed(*small), "0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n");
    // A smaller overlap measures nothing and keeps the sums.
    ImgPtr e = makeImage(16, 40, 0, 0, F32, 3);
    // The overlap is 16 wide, and taking 8 from each side leaves nothing. The call still succeeds,
    // and the count stays at 52.
    ASSERT_TRUE(op->execute(nullptr, {e.get(), a.get()}));
    EXPECT_EQ(sumsOf(*op).count, s.count);
}

TEST_F(IMGrainStats, DescriptionsAndBadInput)
{
    StatsPtr op(new IM_GrainStats);
    op->setRegion(IM_Region(10, 10, 5, 5));
    std::vector<IM_Region> needed;
    // The requested 3 x 3 region plays no part: the op asks both inputs for the region it was set
    // to.
    ASSERT_TRUE(op->computeInputDescs(IM_Region(3, 3, 0, 0), needed));
    EXPECT_EQ(needed, (std::vector<IM_Region>{IM_Region(10, 10, 5, 5), IM_Region(10, 10, 5, 5)}));
    IM_ImgDesc a(IM_Region(12, 12, 0, 0), U8, 3), b(IM_Region(12, 12, 3, 3), U8, 3), out;
    ASSERT_TRUE(op->computeResultDesc({a, b}, out));
    // The windows overlap from 3 to 11, and the region starts at 5, which leaves 5 to 11 on both
    // axes.
    EXPECT_EQ(out.getWindow(), IM_Region(7, 7, 5, 5));
    op->setRegion(IM_Region(2, 2, 40, 40));
    ASSERT_TRUE(op->computeResultDesc({a, b}, out));
    // A region that misses the overlap is not an error; the result is an empty window.
    EXPECT_TRUE(out.getWindow().isEmpty());
    EXPECT_FALSE(op->computeResultDesc({a}, out));
    EXPECT_FALSE(op->canCache());
    EXPECT_EQ(op->getNumInputs(), 2);
    EXPECT_FALSE(op->threadedExecute(0));

    ImgPtr i8 = makeImage(20, 20, 0, 0, U8, 3), i16 = makeImage(20, 20, 0, 0, U16, 3);
    ImgPtr i8b = makeImage(20, 20, 0, 0, U8, 4);
    fillPattern(i8.get(), 1);
    EXPECT_FALSE(op->execute(nullptr, {i8.get()}));
    EXPECT_FALSE(op->execute(nullptr, {i8.get(), nullptr}));
    EXPECT_FALSE(op->execute(nullptr, {i8.get(), i8.get(), i8.get()}));
    // A wrong number of inputs or a null one fails without a message. Only the mismatches below
    // report one.
    EXPECT_EQ(messages(), "");
    EXPECT_FALSE(op->execute(nullptr, {i8.get(), i16.get()}));
    EXPECT_NE(messages().find("don't have the same bit depth"), std::string::npos);
    EXPECT_FALSE(op->execute(nullptr, {i8.get(), i8b.get()}));
    EXPECT_NE(messages().find("don't have the same number of channels"), std::string::npos);
    // The op has had only failed runs, and none of them left anything in the sums.
    Sums s = sumsOf(*op);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.sumSq[0], 0);
}
