/*
 * Tests the directional blur through its numbers and its pixels: kernel sizes and the input region
 * derived from them, the cutting of a tap row to extents, and whole runs on small images. makeBlur
 * gives the tests a common setup and runBlur sizes the result from the operation's own description
 * before executing. Impulse images then show where the blur puts its weight, by centroid, by
 * spread along the angle and by side.
 */
#include "IMOpsTestUtil.h"

#include "IM_Filter.h"
#include "IM_VectorBlurUD.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace imtest;
using namespace imtest::shared;

namespace {

using UDPtr = std::unique_ptr<IM_VectorBlurUD, OpDeleter>;

// The angle comes in degrees and is passed on in radians, so 90 becomes about 1.5708. Both lengths
// are set alike; tests that need them to differ call setLength again.
UDPtr
makeBlur(int filter, float length, float angleDegrees = 0.0f)
{
    UDPtr op(new IM_VectorBlurUD);
    op->setFilter(filter, 4, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    op->setAngle(angleDegrees * 3.1415927f / 180.0f);
    op->setLength(length, length);
    op->setBorderMode(2);
    return op;
}

ImgPtr
runBlur(IM_VectorBlurUD &op, IM_Img *input, bool expectOk = true)
{
    IM_ImgDesc desc;
    EXPECT_TRUE(op.computeResultDesc({*input, *input}, desc));
    ImgPtr result(IM_Img::create(desc, "result"));
    EXPECT_EQ(op.execute(result.get(), {input}), expectOk);
    return result;
}

class IMVectorUD : public OpsTest
{
};

TEST_F(IMVectorUD, KernelSizes)
{
    // The size depends on filter and length together and is odd in each row, which leaves a centre
    // tap: length 2 gives 3 taps for BOX but 5 for QUADRATIC.
    struct Case
    {
        int filter;
        float length;
        int taps;
    } cases[] = {
        {IM_Filter::TRIANGLE, 10, 11}, {IM_Filter::GAUSSIAN, 10, 11}, {IM_Filter::BOX, 1, 3},
        {IM_Filter::LANCZOS3, 1, 3},   {IM_Filter::BOX, 2, 3},        {IM_Filter::MITCHELL, 2, 3},
        {IM_Filter::QUADRATIC, 2, 5},  {IM_Filter::GAUSSIAN, 2, 5},   {IM_Filter::CUBIC, 50, 51},
        {IM_Filter::BESSEL, 50, 53},
    };
    for (const Case &c : cases)
    {
        UDPtr op = makeBlur(c.filter, c.length);
        EXPECT_EQ(op->getKernelWidth(), c.taps) << c.filter << " " << c.length;
        EXPECT_EQ(op->getKernelHeight(), c.taps) << c.filter << " " << c.length;
    }
    // The size follows a later change of filter, and the input region the
    // kernel.
    UDPtr op = makeBlur(IM_Filter::BOX, 2);
    // Length 2 was set under BOX, which gives 3 taps; changing only the filter must bring 5, so
    // the size can't be fixed when setLength is called.
    op->setFilter(IM_Filter::GAUSSIAN, 4, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    EXPECT_EQ(op->getKernelWidth(), 5);
    op->setFilter(IM_Filter::TRIANGLE, 4, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    op->setLength(10, 4);
    std::vector<IM_Region> needed;
    ASSERT_TRUE(op->computeInputDescs(IM_Region(8, 6, 2, 3), needed));
    ASSERT_EQ(needed.size(), 2u);
    // The kernel reaches 5 pixels to each side in x and 2 in y: width 8 + 10 = 18 from x 2 - 5 =
    // -3, height 6 + 4 = 10 from y 3 - 2 = 1. The second input is needed only at the result's own
    // region.
    EXPECT_EQ(needed[0], IM_Region(18, 10, -3, 1));
    EXPECT_EQ(needed[1], IM_Region(8, 6, 2, 3));
}

TEST_F(IMVectorUD, ExtentCuts)
{
    // The 11 taps stand for positions -1 to 1 in steps of 0.2, with index 5 at 0. Both halves keep
    // that centre tap, extents past the ends cut nothing, and -1 to -1 drops even the tap at -1.
    struct Case
    {
        float low, high;
        int first, end; // kept: first <= i < end
    } cases[] = {{-1, 1, 0, 11}, {0, 1, 5, 11}, {-1, 0, 0, 6}, {-3, 3, 0, 11}, {-1, -1, 0, 0}};
    for (const Case &c : cases)
    {
        std::vector<float> row(11, 1.0f);
        IM_VectorBlurUD::cutToExtents(row.data(), 11, c.low, c.high);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(row[size_t(i)], (i >= c.first && i < c.end) ? 1.0f : 0.0f)
                << c.low << " " << c.high << " " << i;
    }
}

TEST_F(IMVectorUD, CopiesAndRefusals)
{
    ImgPtr in = makeImage(9, 7, 0, 0, U16, 3);
    fillPattern(in.get(), 3);

    UDPtr unset(new IM_VectorBlurUD);
    unset->setFilter(IM_Filter::TRIANGLE, 4, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    unset->setBorderMode(2);
    EXPECT_EQ(bytesOf(runBlur(*unset, in.get()).get()), bytesOf(in.get()));

    UDPtr zero = makeBlur(IM_Filter::TRIANGLE, 0);
    EXPECT_EQ(bytesOf(runBlur(*zero, in.get()).get()), bytesOf(in.get()));

    // Extents that keep no tap must give the input back, not an empty image, and without an error
    // message.
    UDPtr nothingKept = makeBlur(IM_Filter::TRIANGLE, 4, 30);
    nothingKept->setExtents(-1, -1);
    EXPECT_EQ(bytesOf(runBlur(*nothingKept, in.get()).get()), bytesOf(in.get()));
    EXPECT_EQ(messages(), "");

    for (int type : {11, -1, 40})
    {
        UDPtr bad(new IM_VectorBlurUD);
        bad->setFilter(type, 4, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
        // A real length, so that the run is not one of the plain copies above.
        bad->setLength(5, 5);
        ImgPtr result = makeImage(9, 7, 0, 0, U16, 3);
        EXPECT_FALSE(bad->execute(result.get(), {in.get()}));
        EXPECT_NE(messages().find("Filter type"), std::string::npos);
    }

    // A missing input is told before a missing result.
    UDPtr blur = makeBlur(IM_Filter::TRIANGLE, 4);
    EXPECT_FALSE(blur->execute(nullptr, {nullptr}));
    EXPECT_EQ(messages(), "Image Input is NULL");
    EXPECT_FALSE(blur->execute(nullptr, {in.get()}));
    EXPECT_EQ(messages(), "Image Result is NULL");
}

// An impulse blurred in any direction keeps its centroid, and spreads along
// the direction.
TEST_F(IMVectorUD, ImpulseKeepsItsCentroid)
{
    // Length 2 with the quadratic filter: a table of 3 taps in a kernel of
    // 5, which must still sit on the kernel's centre (its outer taps are 0,
    // so it hardly spreads).
    struct Case
    {
        int filter;
        float length;
    } cases[] = {{IM_Filter::TRIANGLE, 10}, {IM_Filter::GAUSSIAN, 10}, {IM_Filter::BOX, 10},
                 {IM_Filter::QUADRATIC, 2}};
    for (float angle : {0.0f, 90.0f, 30.0f})
        for (const Case &c : cases)
        {
            const int filter = c.filter;
            ImgPtr in = makeImage(41, 41, 0, 0, F32, 1);
            setSample(in.get(), 20, 20, 0, 1.0);
            UDPtr op = makeBlur(filter, c.length, angle);
            ImgPtr out = runBlur(*op, in.get());
            double sum = 0, sx = 0, sy = 0, spreadAlong = 0;
            const double a = angle * M_PI / 180.0;
            for (int y = 0; y < 41; ++y)
                for (int x = 0; x < 41; ++x)
                {
                    double v = sample(out.get(), x, y, 0);
                    sum += v;
                    sx += v * x;
                    sy += v * y;
                    // The pixel's distance from the impulse along the blur direction; the weighted
                    // mean of its square measures the streak's spread that way.
                    double along = (x - 20) * std::cos(a) + (y - 20) * std::sin(a);
                    spreadAlong += v * along * along;
                }
            EXPECT_NEAR(sum, 1.0, 1e-4) << angle << " " << filter;
            EXPECT_NEAR(sx / sum, 20.0, 0.01) << angle << " " << filter;
            EXPECT_NEAR(sy / sum, 20.0, 0.01) << angle << " " << filter;
            if (c.length > 5)
            {
                EXPECT_GT(spreadAlong / sum, 1.0) << angle << " " << filter;
            }
        }
}

TEST_F(IMVectorUD, HalfStreakBlursToOneSide)
{
    ImgPtr in = makeImage(31, 1, 0, 0, F32, 1);
    setSample(in.get(), 15, 0, 0, 1.0);
    for (float low : {0.0f, -1.0f})
    {
        UDPtr op = makeBlur(IM_Filter::BOX, 10);
        op->setLength(10, 1);
        // Extents 0 to 1 must streak toward smaller x, and -1 to 0 toward larger x.
        op->setExtents(low, low + 1.0f);
        ImgPtr out = runBlur(*op, in.get());
        // The kernel's resampling may leak into the pixel next to the
        // impulse, never further.
        double before = 0, after = 0;
        // Pixels 14 to 16 are left out of both sums. Absolute values keep leaks of opposite sign
        // from cancelling.
        for (int x = 0; x < 31; ++x)
            if (std::abs(x - 15) > 1)
                (x < 15 ? before : after) += std::fabs(sample(out.get(), x, 0, 0));
        EXPECT_GT(low == 0.0f ? before : after, 0.1) << low;
        EXPECT_NEAR(low == 0.0f ? after : before, 0.0, 1e-6) << low;
    }
}

} // namespace
