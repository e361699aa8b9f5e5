/*
 * Recomputes random windows of a result and holds them against the whole. compareParts() runs the
 * loop and counts; comparePart() draws a window, asks a fresh operation for the input region, cuts
 * that region out, executes and compares sample by sample. The generator is passed by reference,
 * so each part continues the sequence where the one before stopped.
 */
#include "IMCompareParts.h"

#include "IMOpsTestUtil.h"

#include "IM_ImgDesc.h"

#include <gtest/gtest.h>
#include <vector>

namespace imtest {

IMTest::ImgPtr
partOf(const IM_Img &whole, const IM_Region &window)
{
    IM_ImgDesc desc(whole);
    desc.setWindow(window);
    return IMTest::ImgPtr(IM_Img::create(desc, "part"));
}

namespace {

// One part: fatal failures return from here, and the caller stops on them.
void
comparePart(const MakeOp &makeOp, const IM_Img &input, const IM_Img &whole,
            std::mt19937 &random, const std::string &what, const MakePart &makePart,
            bool &compared)
{
    auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    compared = false;
    const IM_Region full = whole.getWindow();
    // Starting at least one before the last column and row means the whole result must be 2 x 2 or
    // larger. With columns 0 to 9 and x0 = 8, the width is 1 or 2.
    const int x0 = between(full.getX(), full.getLastX() - 1);
    const int y0 = between(full.getY(), full.getTopY() - 1);
    const IM_Region window(between(1, full.getLastX() - x0 + 1),
                           between(1, full.getTopY() - y0 + 1), x0, y0);
    OpPtr op = makeOp();
    ASSERT_TRUE(op) << what;
    std::vector<IM_Region> needed;
    ASSERT_TRUE(op->computeInputDescs(window, needed)) << what;
    ASSERT_EQ(needed.size(), 1u) << what;
    IM_Region read = needed[0];
    // Also trims the region to the input, so that getSubImage is asked for existing pixels only.
    if (!read.intersect(input.getWindow()))
        return;
    IMTest::ImgPtr source(input.getSubImage(read));
    ASSERT_TRUE(source) << what;
    IMTest::ImgPtr result = makePart ? makePart(*source, window) : partOf(whole, window);
    ASSERT_TRUE(result) << what;
    ASSERT_TRUE(op->execute(result.get(), std::vector<IM_Img *>{source.get()})) << what;
    const int channels = whole.getChannels();
    for (int y = window.getY(); y <= window.getTopY(); ++y)
        for (int x = window.getX(); x <= window.getLastX(); ++x)
            for (int c = 0; c < channels; ++c)
                ASSERT_EQ(sample(result.get(), x, y, c), sample(&whole, x, y, c))
                    << what << ": " << window.getWidth() << " x " << window.getHeight() << " at "
                    << x0 << "," << y0 << ", pixel " << x << "," << y << " channel " << c;
    compared = true;
}

} // namespace

int
compareParts(const MakeOp &makeOp, const IM_Img &input, const IM_Img &whole,
             std::mt19937 &random, int parts, const std::string &what, const MakePart &makePart)
{
    int count = 0;
    for (int part = 0; part < parts; ++part)
    {
        bool compared = false;
        comparePart(makeOp, input, whole, random, what, makePart, compared);
        // An ASSERT in comparePart() returns from that function alone, so the failure is asked for
        // here. An earlier fatal failure in the same test also ends the loop, after one part.
        if (::testing::Test::HasFatalFailure())
            break;
        if (compared)
            ++count;
    }
    return count;
}

} // namespace imtest
