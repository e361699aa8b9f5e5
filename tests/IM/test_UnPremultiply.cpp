/*
 * Divides colour by alpha through IM_UnPremultiply and checks pixels, refused calls and result
 * descriptions at three depths. Hand-worked pixels and backing colours pin the rounding, while
 * random images are held against a small arithmetic model and then compared byte for byte across
 * worker counts. The last test runs IM_Premultiply first and expects the division to bring the
 * colours back. Passing no source, as a null pointer or an empty input list, makes the operation
 * work on the result image itself.
 */
#include "IMOpsTestUtil.h"

#include "IM_Premultiply.h"
#include "IM_UnPremultiply.h"

#include <algorithm>
#include <cmath>
#include <random>

using namespace imtest;
using namespace imtest::shared;

namespace {

class IMUnPremultiply : public OpsTest
{
};

// Writes exactly channels 0 to 3, so the image needs four channels and the list at least four
// values.
void
setPixel(IM_Img *image, int x, int y, const std::vector<double> &values)
{
    for (int c = 0; c < 4; ++c)
        setSample(image, x, y, c, values[size_t(c)]);
}

TEST_F(IMUnPremultiply, Pixels)
{
    struct Case { int depth; std::vector<double> in, out; };
    // Integer results are maximum * colour / alpha, rounded and then limited to the maximum. In
    // the first case 255 * 64 / 128 = 127.5 gives 128; in the second 255 * 200 / 100 = 510 is cut
    // to 255. Alpha is kept, zero alpha leaves the pixel alone, and floats are neither limited nor
    // barred from a negative alpha.
    const Case cases[] = {
        {U8, {64, 32, 16, 128}, {128, 64, 32, 128}},
        // Rounded by half the alpha: near-transparent black stays black.
        {U8, {200, 0, 0, 100}, {255, 0, 0, 100}},
        {U8, {0, 0, 0, 1}, {0, 0, 0, 1}},
        {U8, {1, 2, 255, 1}, {255, 255, 255, 1}},
        {U8, {17, 90, 255, 255}, {17, 90, 255, 255}},
        {U8, {17, 90, 255, 0}, {17, 90, 255, 0}},
        {U16, {32768, 0, 16384, 32768}, {65535, 0, 32768, 32768}},
        {U16, {65535, 65535, 1, 1}, {65535, 65535, 65535, 1}},
        {U16, {12, 34, 56, 0}, {12, 34, 56, 0}},
        {F32, {0.25, 0.5, 2.0, 0.5}, {0.5, 1.0, 4.0, 0.5}},
        {F32, {0.25, -0.5, 2.0, -0.5}, {-0.5, 1.0, -4.0, -0.5}},
        {F32, {0.25, 0.5, 2.0, 0.0}, {0.25, 0.5, 2.0, 0.0}},
    };
    for (const Case &c : cases)
    {
        ImgPtr source = makeImage(3, 2, 0, 0, c.depth, 4);
        // The result covers only pixels (1, 1) and (2, 1) of the 3 by 2 source, so its window
        // origin differs from the source's.
        ImgPtr result = makeImage(2, 1, 1, 1, c.depth, 4);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                setPixel(source.get(), x, y, c.in);
        IM_UnPremultiply op;
        // This must come before the in-place call, which overwrites the source pixels it reads.
        ASSERT_TRUE(op.unpremultiply(result.get(), source.get()));
        // In place, without a source.
        ASSERT_TRUE(op.execute(source.get(), Inputs{}));
        for (int ch = 0; ch < 4; ++ch)
        {
            EXPECT_EQ(sample(result.get(), 2, 1, ch), c.out[size_t(ch)])
                << "depth " << c.depth << " channel " << ch << " in " << c.in[0];
            EXPECT_EQ(sample(source.get(), 0, 0, ch), c.out[size_t(ch)])
                << "depth " << c.depth << " channel " << ch << " in " << c.in[0];
        }
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(IMUnPremultiply, RefusedImages)
{
    ImgPtr source = makeImage(4, 4, 0, 0, U8, 4);
    ImgPtr three = makeImage(4, 4, 0, 0, U8, 3);
    // Shifted one column right, so its last column, x = 4, lies beyond the source's last, x = 3.
    ImgPtr outside = makeImage(4, 4, 1, 0, U8, 4);
    ImgPtr words = makeImage(4, 4, 0, 0, U16, 4);
    struct Case { IM_Img *result, *source; const char *message; };
    const Case cases[] = {
        {nullptr, source.get(), "Image result is NULL"},
        {words.get(), source.get(), "Images result and source don't have the same bit depth"},
        {three.get(), source.get(), "Image result needs 4 channels"},
        {three.get(), nullptr, "Image result needs 4 channels"},
        {source.get(), three.get(), "Image source needs 4 channels"},
        {outside.get(), source.get(), "Image result is not inside of image source"},
    };
    for (const Case &c : cases)
    {
        std::vector<unsigned char> before;
        if (c.result)
        {
            // A known pattern makes the later byte comparison show that a refused call left the
            // result untouched.
            fillPattern(c.result, 5);
            before = bytesOf(c.result);
        }
        IM_UnPremultiply op;
        EXPECT_FALSE(op.unpremultiply(c.result, c.source));
        EXPECT_EQ(messages(), c.message);
        if (c.result)
        {
            EXPECT_EQ(bytesOf(c.result), before);
        }
    }
}

TEST_F(IMUnPremultiply, ResultDescription)
{
    struct Case { int depth; std::vector<float> backing, want; };
    // Integer depths round the backing colour to a level before dividing: 0.3 * 255 = 76.5 becomes
    // 77, and 0.5 becomes 128 even when alpha is 0. For 16 bits, 0.25 becomes 16384, and 65535 *
    // 16384 / 32768 = 32767.5 rounds to 32768. Alpha comes back as given, as does a fifth channel.
    const Case cases[] = {
        {U8, {0.3f, 0.3f, 0.3f, 1.0f}, {77 / 255.0f, 77 / 255.0f, 77 / 255.0f, 1.0f}},
        {U8, {64 / 255.0f, 0.0f, 200 / 255.0f, 128 / 255.0f},
         {128 / 255.0f, 0.0f, 1.0f, 128 / 255.0f}},
        {U8, {0.5f, 0.25f, 0.0f, 0.0f}, {128 / 255.0f, 64 / 255.0f, 0.0f, 0.0f}},
        {U16, {0.5f, 0.0f, 0.25f, 0.5f}, {1.0f, 0.0f, 32768 / 65535.0f, 0.5f}},
        {F32, {0.25f, 0.5f, 2.0f, 0.5f, 7.0f}, {0.5f, 1.0f, 4.0f, 0.5f, 7.0f}},
        {F32, {0.25f, 0.5f, 2.0f, 0.0f}, {0.25f, 0.5f, 2.0f, 0.0f}},
        // Without alpha the colour is left as it is.
        {U8, {1.0f, 0.5f, 0.25f}, {1.0f, 0.5f, 0.25f}},
    };
    for (const Case &c : cases)
    {
        IM_ImgDesc in(IM_Region(4, 4), c.depth, int(c.backing.size()));
        in.setBackingColor(c.backing);
        in.setPremultiplied(1);
        IM_ImgDesc out;
        IM_UnPremultiply op;
        ASSERT_TRUE(op.computeResultDesc({in}, out));
        EXPECT_EQ(out.getBackingColor(), c.want) << "depth " << c.depth;
        EXPECT_FALSE(out.getPremultiplied());
    }
    IM_ImgDesc untouched;
    // Set beforehand so the last check proves that even the failing call, with no inputs, clears
    // the flag.
    untouched.setPremultiplied(1);
    IM_UnPremultiply op;
    EXPECT_FALSE(op.computeResultDesc({}, untouched));
    EXPECT_FALSE(untouched.getPremultiplied());
}

// The nearest level of maximum * c / a, at most the maximum; floats c / a.
double
reference(int depth, double c, double a)
{
    if (a == 0.0)
        return c;
    // Dividing in single precision keeps the model at the precision of the float pixels.
    if (depth == F32)
        return double(float(c) / float(a));
    const double top = depth == U8 ? 255.0 : 65535.0;
    return std::min(top, std::floor(top * c / a + 0.5));
}

TEST_F(IMUnPremultiply, RandomRowsOnAnyWorkerCount)
{
    std::mt19937 random(65);
    for (int depth : {U8, U16, F32})
    {
        const int w = 97, h = 31;
        ImgPtr source = makeImage(w, h, -3, 2, depth, 4);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int y = 2; y < 2 + h; ++y)
            for (int x = -3; x < w - 3; ++x)
            {
                const double top = depth == U8 ? 255 : depth == U16 ? 65535 : 1.0;
                // Premultiplied-looking pixels, some with colour above alpha.
                double a = unit(random) < 0.1 ? 0.0 : unit(random) * top;
                // Whole levels only, so the integer images hold exactly what was drawn.
                if (depth != F32)
                    a = std::floor(a);
                for (int c = 0; c < 3; ++c)
                {
                    // The limit reaches past alpha so that some quotients exceed the maximum: an
                    // 8-bit alpha of 100 allows colours up to 120. At zero alpha integer colours
                    // floor to 0, whereas float colours still range up to 1.
                    double v = unit(random) * std::min(top, a * 1.2 + 1);
                    setSample(source.get(), x, y, c, depth == F32 ? v : std::floor(std::min(v, top)));
                }
                setSample(source.get(), x, y, 3, a);
            }
        std::vector<unsigned char> first;
        for (int workers : {1, 3, 8})
        {
            restartPool(workers);
            // Leaves out the source's first line and its outer columns, so reads must be offset by
            // window position.
            ImgPtr result = makeImage(w - 2, h - 1, -2, 3, depth, 4);
            IM_UnPremultiply op;
            ASSERT_TRUE(op.unpremultiply(result.get(), source.get()));
            // The single-worker run comes first and is checked against the model; later runs need
            // only match its bytes.
            if (first.empty())
            {
                first = bytesOf(result.get());
                for (int y = 3; y < 2 + h; ++y)
                    for (int x = -2; x < w - 4; ++x)
                    {
                        const double a = sample(source.get(), x, y, 3);
                        for (int c = 0; c < 3; ++c)
                        {
                            const double want = reference(depth, sample(source.get(), x, y, c), a);
                            // The tolerance grows with the expected value because a tiny alpha can
                            // give a very large quotient.
                            if (depth == F32)
                                ASSERT_NEAR(sample(result.get(), x, y, c), want,
                                            1e-6 * std::max(1.0, std::fabs(want)));
                            else
                                ASSERT_EQ(sample(result.get(), x, y, c), want)
                                    << "depth " << depth << " at " << x << "," << y;
                        }
                        ASSERT_EQ(sample(result.get(), x, y, 3), a);
                    }
            }
            else
            {
                EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
            }
        }
    }
}

TEST_F(IMUnPremultiply, UndoesPremultiply)
{
    // Straight 8-bit colours survive a round trip within one level where
    // alpha leaves enough levels.
    ImgPtr image = makeImage(256, 1, 0, 0, U8, 4);
    // At alpha 128 one premultiplied level spans 255 / 128, about two straight levels, so an exact
    // return can't be expected.
    for (int x = 0; x < 256; ++x)
        setPixel(image.get(), x, 0, {double(x), double(255 - x), 200, 128});
    ASSERT_TRUE(IM_Premultiply().premultiply(image.get(), nullptr));
    ASSERT_TRUE(IM_UnPremultiply().unpremultiply(image.get(), nullptr));
    for (int x = 0; x < 256; ++x)
    {
        EXPECT_NEAR(sample(image.get(), x, 0, 0), x, 1.0);
        EXPECT_NEAR(sample(image.get(), x, 0, 1), 255 - x, 1.0);
        EXPECT_NEAR(sample(image.get(), x, 0, 2), 200, 1.0);
    }
}

} // namespace
