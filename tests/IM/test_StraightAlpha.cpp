#include "IMOpsTestUtil.h"

#include "IM_StraightAlpha.h"

#include <algorithm>
#include <cmath>
#include <random>

using namespace imtest;
using namespace imtest::shared;

namespace {

class IMStraightAlpha : public OpsTest
{
};

// The nearest level of top * c / a (a tie to the even one, as the float
// round goes), at most the top; floats c / a; c itself under zero or full
// alpha.
double
reference(int depth, double c, double a)
{
    const double top = depth == U8 ? 255.0 : depth == U16 ? 65535.0 : 1.0;
    if (a == 0.0 || a == top)
        return c;
    if (depth == F32)
        return double(float(c) / float(a));
    return std::min(top, std::nearbyint(top * c / a));
}

// Random premultiplied-looking pixels of grey and alpha or RGBA, some clear,
// some opaque, some with colour above alpha, into a window inside the
// source: the plain division, and the same bytes on any number of workers.
TEST_F(IMStraightAlpha, RandomRowsOnAnyWorkerCount)
{
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int depth : {U8, U16, F32})
        for (int channels : {2, 4})
        {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", " + std::to_string(channels) +
                         " channels");
            const int w = 97, h = 31;
            const double top = depth == U8 ? 255 : depth == U16 ? 65535 : 1.0;
            ImgPtr source = makeImage(w, h, -3, 2, depth, channels);
            for (int y = 2; y < 2 + h; ++y)
                for (int x = -3; x < w - 3; ++x)
                {
                    const double pick = unit(random);
                    double a = pick < 0.1 ? 0.0 : pick < 0.2 ? top : unit(random) * top;
                    if (depth != F32)
                        a = std::floor(a);
                    for (int c = 0; c + 1 < channels; ++c)
                    {
                        const double v = unit(random) * std::min(top, a * 1.2 + 1);
                        setSample(source.get(), x, y, c,
                                  depth == F32 ? v : std::floor(std::min(v, top)));
                    }
                    setSample(source.get(), x, y, channels - 1, a);
                }
            const std::vector<unsigned char> before = bytesOf(source.get());
            std::vector<unsigned char> first;
            for (int workers : {1, 3, 8})
            {
                restartPool(workers);
                ImgPtr result = makeImage(w - 2, h - 1, -2, 3, depth, channels);
                IM_StraightAlpha op;
                ASSERT_TRUE(op.straighten(result.get(), source.get())) << messages();
                EXPECT_EQ(bytesOf(source.get()), before);
                if (!first.empty())
                {
                    EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
                    continue;
                }
                first = bytesOf(result.get());
                for (int y = 3; y < 2 + h; ++y)
                    for (int x = -2; x < w - 4; ++x)
                    {
                        const double a = sample(source.get(), x, y, channels - 1);
                        ASSERT_EQ(sample(result.get(), x, y, channels - 1), a);
                        for (int c = 0; c + 1 < channels; ++c)
                        {
                            const double want = reference(depth, sample(source.get(), x, y, c), a);
                            if (depth == F32)
                                ASSERT_NEAR(sample(result.get(), x, y, c), want,
                                            1e-6 * std::max(1.0, std::fabs(want)));
                            else
                                ASSERT_EQ(sample(result.get(), x, y, c), want)
                                    << "at " << x << "," << y << " channel " << c;
                        }
                    }
            }
        }
    EXPECT_EQ(messages(), "");
}

// Only images whose last channel is an alpha to divide by are taken; a
// refused run writes nothing.
TEST_F(IMStraightAlpha, RefusedImages)
{
    ImgPtr source = makeImage(4, 4, 0, 0, U8, 4);
    ImgPtr three = makeImage(4, 4, 0, 0, U8, 3);
    ImgPtr two = makeImage(4, 4, 0, 0, U8, 2);
    struct Case
    {
        IM_Img *result, *source;
        const char *message;
    } cases[] = {
        {three.get(), three.get(), "Image result needs 2 or 4 channels"},
        {two.get(), source.get(),
         "Images result and source don't have the same number of channels"},
        {source.get(), nullptr, "Image source is NULL"},
    };
    for (const Case &c : cases)
    {
        fillPattern(c.result, 5);
        const std::vector<unsigned char> before = bytesOf(c.result);
        IM_StraightAlpha op;
        EXPECT_FALSE(op.straighten(c.result, c.source));
        EXPECT_EQ(messages(), c.message);
        EXPECT_EQ(bytesOf(c.result), before);
    }
}

} // namespace
