/*
 * Checks the operation that pulls colours back inside the chroma and composite limits of two video
 * standards, either by lowering intensity or by lowering saturation. The fixture sends a single
 * colour through the whole operation, and fixed cases compare it with known answers or demand that
 * it pass unchanged. The limits, the backing colour and the refusals have tests of their own. The
 * last test recomputes random images in double precision and also compares integer results with
 * IM_VideoSafeBase, which must be set to the same standard as the operation. Its result for one
 * worker serves as the model for the larger pools.
 */
#include "IMOpsTestUtil.h"

#include "IM_VideoSafe.h"
#include "IM_UtilPixel.h"
#include "IM_VideoSafeBase.h"

#include <cmath>
#include <limits>
#include <random>

using namespace imtest;
using namespace imtest::shared;

namespace {

class IMVideoSafe : public OpsTest
{
protected:
    // The first pixel of a 3 x 2 image of one colour, through the operation.
    std::vector<double> limit(int depth, std::vector<double> px, int standard, bool intensity)
    {
        // The number of values given sets the number of channels, so a fourth value makes an image
        // with alpha.
        const int channels = int(px.size());
        ImgPtr source = makeImage(3, 2, 0, 0, depth, channels);
        ImgPtr result = makeImage(3, 2, 0, 0, depth, channels);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int c = 0; c < channels; ++c)
                    setSample(source.get(), x, y, c, px[size_t(c)]);
        IM_VideoSafe op;
        op.setVideoType(standard);
        op.setReduceIntensity(intensity);
        EXPECT_TRUE(op.execute(result.get(), Inputs{source.get()})) << messages();
        std::vector<double> out;
        // Reads column 2 of row 1, so the correction must have reached the last column and the
        // second row.
        for (int c = 0; c < channels; ++c)
            out.push_back(sample(result.get(), 2, 1, c));
        return out;
    }
};

TEST_F(IMVideoSafe, Pixels)
{
    struct Case
    {
        int depth;
        std::vector<double> in;
        int standard;
        bool intensity;
        std::vector<double> out;
    };
    // Full red under standard 0 has chroma 0.6326 against a limit of 0.4595, a ratio of 0.7263.
    // Lowering intensity gives 0.7263 to the power 2.2, or 0.4949, which is level 126. Lowering
    // saturation moves the channels toward the luma 0.299 instead, so red stays brighter at 160
    // and green and blue rise to 1.
    const Case cases[] = {
        {U8, {255, 0, 0}, 0, true, {126, 0, 0}},
        {U8, {255, 0, 0}, 0, false, {160, 1, 1}},
        {U8, {255, 0, 0}, 1, true, {132, 0, 0}},
        {U8, {255, 0, 0}, 1, false, {164, 0, 0}},
        // Alpha is copied, corrected or not.
        {U8, {255, 0, 0, 77}, 0, true, {126, 0, 0, 77}},
        {U8, {255, 255, 255, 9}, 1, false, {255, 255, 255, 9}},
        {U16, {65535, 0, 0, 1234}, 0, true, {126 * 257.0, 0, 0, 1234}},
    };
    for (const Case &c : cases)
    {
        std::vector<double> got = limit(c.depth, c.in, c.standard, c.intensity);
        // Alpha must still be exact at 16 bits, because it is copied and not computed.
        if (c.depth == U16)
        {
            // 16-bit red lands within a few levels of the 8-bit answer.
            EXPECT_NEAR(got[0], c.out[0], 300);
            EXPECT_EQ(got[3], c.out[3]);
            continue;
        }
        EXPECT_EQ(got, c.out) << "standard " << c.standard << " intensity " << c.intensity;
    }
}

TEST_F(IMVideoSafe, SafePixelsPassBitForBit)
{
    struct Case { int depth; std::vector<double> px; };
    // The cases include colours within the limits and some that are left alone for other reasons:
    // a grey of 3 has no chroma to reduce, and a negative or infinite channel is passed through.
    // The numbers have to come back exactly, at both standards and with both corrections.
    const Case cases[] = {
        {U8, {255, 255, 255}}, {U8, {0, 0, 255}}, {U8, {200, 30, 40}}, {U8, {0, 0, 0}},
        {U16, {40001, 30003, 20002, 65535}},
        {F32, {3, 3, 3}},
        {F32, {-1, 0.5, 0.25}},
        {F32, {std::numeric_limits<double>::infinity(), 0, 0}},
    };
    for (const Case &c : cases)
        for (int standard : {0, 1})
            for (bool intensity : {false, true})
                EXPECT_EQ(limit(c.depth, c.px, standard, intensity), c.px)
                    << c.px[0] << " standard " << standard;
}

TEST_F(IMVideoSafe, FloatPixels)
{
    // Twice the red gives the same answer. Doubling the linear value multiplies the encoded chroma
    // by 2 to the power 1/2.2, and the correction, raised to 2.2, takes exactly that factor out
    // again.
    const std::vector<double> one = limit(F32, {1, 0, 0}, 0, true);
    const std::vector<double> two = limit(F32, {2, 0, 0}, 0, true);
    EXPECT_NEAR(one[0], 0.494865, 1e-6);
    EXPECT_NEAR(two[0], 0.494865, 1e-6);
    EXPECT_EQ(two[1], 0.0);
    EXPECT_EQ(two[2], 0.0);

    // A luma above the composite limit: reduce saturation gives the grey of
    // the luma, which then passes the test.
    IM_VideoSafeBase base;
    ASSERT_TRUE(base.setVideoType(0));
    // The encoded luma of this colour is about 1.336, above the limit of about 1.108, so no amount
    // of chroma would fit under it and the chroma is reduced to zero.
    UT_Color bright(UT_Color::RGB, 3.0f, 1.5f, 1.5f);
    float luma = 0, chroma = 0;
    ASSERT_TRUE(base.isUnsafe(bright, luma, chroma));
    EXPECT_GT(luma, base.getCompositeLimit());
    ASSERT_TRUE(base.reduceSaturation(bright));
    EXPECT_FLOAT_EQ(bright[0], bright[1]);
    EXPECT_FLOAT_EQ(bright[1], bright[2]);
    // The grey is stored as a linear value, so it has to be encoded with the inverse gamma before
    // it can be compared with the luma.
    EXPECT_NEAR(std::pow(bright[0], 1 / 2.2), luma, 1e-5);
    // The luma is still above the limit, but the grey passes because the test compares the squared
    // chroma, now close to 0, with the squared distance to the limit.
    EXPECT_FALSE(base.isUnsafe(bright, luma, chroma));
}

TEST_F(IMVideoSafe, Limits)
{
    IM_VideoSafeBase base;
    // An unknown type is refused and leaves the colour space at RGB, where no standard is in
    // force.
    EXPECT_FALSE(base.setVideoType(2));
    EXPECT_EQ(base.getColorSpace(), UT_Color::RGB);
    ASSERT_TRUE(base.setVideoType(0));
    EXPECT_EQ(base.getColorSpace(), UT_Color::YIQ);
    EXPECT_EQ(base.getInverseGamma(), 1.0f / 2.2f);
    // These are compared for exact equality, so the quotient must be formed in double and then
    // rounded to float once.
    EXPECT_EQ(base.getChromaLimit(), float(42.5 / 92.5));
    EXPECT_EQ(base.getCompositeLimit(), float(102.5 / 92.5));
    ASSERT_TRUE(base.setVideoType(1));
    EXPECT_EQ(base.getColorSpace(), UT_Color::YUV);
    EXPECT_EQ(base.getInverseGamma(), 1.0f / 2.8f);
}

TEST_F(IMVideoSafe, BackingColour)
{
    struct Case { int depth; std::vector<float> backing; bool intensity; std::vector<float> want; };
    // The backing colour goes through the same correction as a pixel: red ends at level 126, as in
    // the pixel test, and is then expressed as a fraction of 255.
    const Case cases[] = {
        {U8, {1.0f, 0.0f, 0.0f, 1.0f}, true, {126 / 255.0f, 0.0f, 0.0f, 1.0f}},
        // A safe colour is only quantised.
        {U8, {0.5f, 0.5f, 0.5f, 0.3f}, false, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 77 / 255.0f}},
        {F32, {0.5f, 0.25f, 0.125f}, false, {0.5f, 0.25f, 0.125f}},
    };
    for (const Case &c : cases)
    {
        IM_ImgDesc in(IM_Region(4, 4), c.depth, int(c.backing.size()));
        in.setBackingColor(c.backing);
        IM_ImgDesc out;
        IM_VideoSafe op;
        op.setReduceIntensity(c.intensity);
        ASSERT_TRUE(op.computeResultDesc({in}, out));
        EXPECT_EQ(out.getBackingColor(), c.want);
    }
}

TEST_F(IMVideoSafe, RefusedImages)
{
    ImgPtr rgb = makeImage(4, 4, 0, 0, U8, 3);
    ImgPtr rgba = makeImage(4, 4, 0, 0, U8, 4);
    ImgPtr two = makeImage(4, 4, 0, 0, U8, 2);
    // The two-channel case needs a result and a source that agree with each other, so that the
    // minimum of three channels is the requirement that fails.
    ImgPtr two2 = makeImage(4, 4, 0, 0, U8, 2);
    ImgPtr words = makeImage(4, 4, 0, 0, U16, 3);
    // Covers columns 2 to 5 while the source ends at column 3, so part of the result has no source
    // pixels.
    ImgPtr outside = makeImage(4, 4, 2, 0, U8, 3);
    struct Case { IM_Img *result; Inputs in; const char *message; };
    const Case cases[] = {
        {nullptr, {rgb.get()}, "Image result is NULL"},
        {rgb.get(), {}, "Image source is NULL"},
        {words.get(), {rgb.get()}, "Images result and source don't have the same bit depth"},
        {rgba.get(), {rgb.get()}, "Images source and result don't have the same number of channels"},
        {two.get(), {two2.get()}, "Image source needs 3 channels"},
        {outside.get(), {rgb.get()}, "Image result is not inside of image source"},
    };
    for (const Case &c : cases)
    {
        std::vector<unsigned char> before;
        if (c.result)
        {
            fillPattern(c.result, 5);
            before = bytesOf(c.result);
        }
        IM_VideoSafe op;
        EXPECT_FALSE(op.execute(c.result, c.in));
        // The whole text is compared, so a second message from the same call would fail the test.
        EXPECT_EQ(messages(), c.message);
        if (c.result)
        {
            EXPECT_EQ(bytesOf(c.result), before);
        }
    }
}

TEST_F(IMVideoSafe, RandomRowsOnAnyWorkerCount)
{
    for (int depth : {U8, U16, F32})
        for (int standard : {0, 1})
            for (bool intensity : {false, true})
            {
                ImgPtr source = makeImage(53, 19, 1, -2, depth, 4);
                // The seed is different for every combination of depth, standard and correction.
                fillPattern(source.get(), uint32_t(7 + depth * 4 + standard * 2 + intensity));
                IM_VideoSafeBase base;
                ASSERT_TRUE(base.setVideoType(standard));
                std::vector<unsigned char> first;
                for (int workers : {1, 3, 8})
                {
                    restartPool(workers);
                    ImgPtr result = makeImage(53, 19, 1, -2, depth, 4);
                    IM_VideoSafe op;
                    op.setVideoType(standard);
                    op.setReduceIntensity(intensity);
                    ASSERT_TRUE(op.execute(result.get(), Inputs{source.get()}));
                    // The first pool size leaves this vector empty and goes on to the reference
                    // check. The larger pools must then match it byte for byte and need no
                    // reference of their own.
                    if (!first.empty())
                    {
                        EXPECT_EQ(bytesOf(result.get()), first);
                        continue;
                    }
                    first = bytesOf(result.get());
                    // The level that stands for 1.0, used to bring samples to a common range and
                    // back.
                    const double top = depth == U8 ? 255 : depth == U16 ? 65535 : 1;
                    for (int y = -2; y < 17; ++y)
                        for (int x = 1; x < 54; ++x)
                        {
                            double in[4];
                            for (int c = 0; c < 4; ++c)
                                in[c] = sample(source.get(), x, y, c);
                            // Plain reference: encode, YIQ/YUV, test, correct.
                            const double g = standard ? 2.8 : 2.2;
                            double e[3];
                            bool bad = false;
                            for (int c = 0; c < 3; ++c)
                            {
                                const double v = in[c] / top;
                                // A negative channel marks the pixel as one to pass through
                                // unchanged. Its encoded value is set to 0, since a fractional
                                // power of a negative number is NaN.
                                bad = bad || v < 0;
                                e[c] = v > 0 ? std::pow(v, 1 / g) : 0;
                            }
                            const double Y = 0.299 * e[0] + 0.587 * e[1] + 0.114 * e[2];
                            double c1, c2;
                            if (standard == 0)
                            {
                                c1 = 0.596 * e[0] - 0.274 * e[1] - 0.322 * e[2];
                                c2 = 0.212 * e[0] - 0.523 * e[1] + 0.311 * e[2];
                            }
                            else
                            {
                                c1 = -0.147 * e[0] - 0.289 * e[1] + 0.436 * e[2];
                                c2 = 0.615 * e[0] - 0.515 * e[1] - 0.100 * e[2];
                            }
                            // The chroma is the length of the two colour difference components, so
                            // the hue has no influence on the limit.
                            const double chroma = std::sqrt(c1 * c1 + c2 * c2);
                            const double cl = standard ? 0.5 : 42.5 / 92.5;
                            const double ml = standard ? 1.1 : 102.5 / 92.5;
                            // The composite test compares squares.
                            const bool unsafe =
                                !bad && (chroma > cl || chroma * chroma > (ml - Y) * (ml - Y));
                            // A pixel that needs no correction is expected to keep its stored
                            // values.
                            double want[3] = {in[0], in[1], in[2]};
                            if (unsafe)
                            {
                                for (int c = 0; c < 3; ++c)
                                {
                                    // Lowering intensity multiplies the encoded colour by one
                                    // factor, so chroma and luma shrink together and chroma + Y
                                    // has to fit under the composite limit. The factor is raised
                                    // to g because it is applied to the linear value.
                                    double v;
                                    if (intensity)
                                        v = in[c] / top *
                                            std::pow(std::min(cl / chroma, ml / (chroma + Y)), g);
                                    else
                                    {
                                        // Lowering saturation holds the luma and shrinks the
                                        // distance from it, so the chroma has just ml - Y to fit
                                        // into. When Y is above ml that room is negative, and the
                                        // clamp at 0 leaves pure grey.
                                        const double k = std::max(0.0, std::min(cl / chroma, (ml - Y) / chroma));
                                        v = std::pow(Y + k * (e[c] - Y), g);
                                    }
                                    // Integer results are clamped and rounded to the nearest
                                    // level, while float results are neither.
                                    want[c] = depth == F32 ? v : std::floor(std::min(1.0, std::max(0.0, v)) * top + 0.5);
                                }
                            }
                            for (int c = 0; c < 3; ++c)
                            {
                                // Corrected integer pixels may be one level off, because this
                                // reference works in double. Pixels within the limits must match
                                // exactly.
                                const double tol = depth == F32 ? 1e-5 : unsafe ? 1.0 : 0.0;
                                ASSERT_NEAR(sample(result.get(), x, y, c), want[c], tol)
                                    << "depth " << depth << " standard " << standard << " at "
                                    << x << "," << y << " channel " << c << " in " << in[0] << " " << in[1]
                                    << " " << in[2];
                            }
                            ASSERT_EQ(sample(result.get(), x, y, 3), in[3]);
                            // Integer levels: exactly the colour path's result.
                            if (depth != F32)
                            {
                                // The colour is built in single precision from the source sample,
                                // so this check has no tolerance, unlike the one above.
                                UT_Color color(UT_Color::RGB, float(in[0] / top),
                                               float(in[1] / top), float(in[2] / top));
                                // The colour is changed in place, and the comparison is made when
                                // the call returns true. Each integer depth uses its own quantiser
                                // on the corrected channels.
                                if (intensity ? base.reduceIntensity(color)
                                              : base.reduceSaturation(color))
                                {
                                    for (int c = 0; c < 3; ++c)
                                        ASSERT_EQ(sample(result.get(), x, y, c),
                                                  depth == U8 ? IMquantize8(color[c])
                                                              : IMquantize16(color[c]));
                                }
                            }
                        }
                }
            }
}

} // namespace
