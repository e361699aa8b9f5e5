/*
 * Checks IM_WallisOp on small float images against the formula s + (s - mean) * amount * gain *
 * dev, where s, mean and dev come from the first three inputs and an optional mask is the fourth.
 * Single pixels worked out by hand come first, then random images across mask depths, mask modes
 * and channel masks. The other tests cover refused inputs, which must leave the result's bytes
 * alone, and equal output for different worker counts. The tests own the images and hand the op
 * plain pointers.
 */
#include "IMEngineTestUtil.h"
#include "IM_WallisOp.h"

#include <random>

using namespace IMEngineTest;

namespace {

using IMTest::OpDeleter;
using IMTest::stored;
using IMTest::setStored;
using WallisPtr = std::unique_ptr<IM_WallisOp, OpDeleter>;

class IMWallisOp : public Module
{
protected:
    // One float pixel of one channel with amount 0.5 and gain factor 50.
    double runPixel(float s, float mean, float dev, int maskDepth = -1, double m = 0,
                    int maskMode = IM_UnaryMask::MASK_MIX)
    {
        IM_Region w(1, 1, 0, 0);
        ImgPtr src = makeImage(w, IM_BitDepth::FLOAT32, 1), mn = makeImage(w, IM_BitDepth::FLOAT32, 1),
               sd = makeImage(w, IM_BitDepth::FLOAT32, 1), out = makeImage(w, IM_BitDepth::FLOAT32, 1);
        setStored(*src, 0, 0, 0, s);
        setStored(*mn, 0, 0, 0, mean);
        setStored(*sd, 0, 0, 0, dev);
        // Stays null when maskDepth is negative, and that null goes to execute as the fourth
        // input, meaning no mask.
        ImgPtr mask;
        WallisPtr op(new IM_WallisOp(50.0f, 0.5f));
        if (maskDepth >= 0)
        {
            mask = makeImage(w, maskDepth, 1);
            // The mask value is given as a stored level, so full strength is 255 in an 8 bit mask
            // but 1.0 in a float mask.
            setStored(*mask, 0, 0, 0, m);
            op->setMaskMode(maskMode);
        }
        EXPECT_TRUE(op->execute(out.get(), {src.get(), mn.get(), sd.get(), mask.get()}))
            << messages();
        return stored(*out, 0, 0, 0);
    }
};

TEST_F(IMWallisOp, KnownValues)
{
    // Amount 0.5 times gain 50 makes 25, so this is 0.5 + (0.5 - 0.4) * 25 * 0.1 = 0.75. A source
    // below the mean moves down instead: 0.3 - 0.1 * 25 * 0.1 = 0.05.
    EXPECT_NEAR(runPixel(0.5f, 0.4f, 0.1f), 0.75, 1e-6);
    EXPECT_NEAR(runPixel(0.3f, 0.4f, 0.1f), 0.05, 1e-6);
    // 0.3 - 0.1 * 25 * 0.2 = -0.2, so results may go below zero and a clamp in the op would fail
    // here.
    EXPECT_NEAR(runPixel(0.3f, 0.4f, 0.2f), -0.2, 1e-6);
    // A zero deviation, or a source equal to the mean, makes the added term zero. The source then
    // has to come back exactly, so no tolerance is given.
    EXPECT_EQ(runPixel(0.3f, 0.4f, 0.0f), 0.3f);
    EXPECT_EQ(runPixel(0.3f, 0.3f, 0.7f), 0.3f);
    // Half a mask in mix mode gives half the change: 0.5 + 0.5 * (0.75 - 0.5) = 0.625.
    EXPECT_NEAR(runPixel(0.5f, 0.4f, 0.1f, IM_BitDepth::FLOAT32, 0.5), 0.625, 1e-6);
    EXPECT_NEAR(runPixel(0.5f, 0.4f, 0.1f, IM_BitDepth::UINT8, 255), 0.75, 1e-6);
    EXPECT_EQ(runPixel(0.5f, 0.4f, 0.1f, IM_BitDepth::UINT8, 0, IM_UnaryMask::MASK_ONOFF), 0.5f);
    // In on/off mode level 1 of 65535 already gives the full effect; a mix would leave the pixel
    // almost at 0.5.
    EXPECT_NEAR(runPixel(0.5f, 0.4f, 0.1f, IM_BitDepth::UINT16, 1, IM_UnaryMask::MASK_ONOFF), 0.75,
                1e-6);
}

// Every mask type and mode on random rows against the plain formula; a
// channel mask leaves the other channels bit for bit.
TEST_F(IMWallisOp, EveryMaskAgainstReference)
{
    const int channels = 5, width = 41, height = 3;
    IM_Region w(width, height, 0, 0);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (int maskDepth : {-1, int(IM_BitDepth::UINT8), int(IM_BitDepth::UINT16),
                          int(IM_BitDepth::FLOAT32)})
        for (int mode : {IM_UnaryMask::MASK_ONOFF, IM_UnaryMask::MASK_MIX})
            for (int channelMask : {int(IM_ChannelMask::ALL), 0x15})
            {
                // The mode makes no difference without a mask, so the unmasked case runs once per
                // channel mask, which leaves 14 combinations.
                if (maskDepth < 0 && mode == IM_UnaryMask::MASK_MIX)
                    continue;
                SCOPED_TRACE(std::to_string(maskDepth) + " " + std::to_string(mode) + " " +
                             std::to_string(channelMask));
                ImgPtr src = makeImage(w, IM_BitDepth::FLOAT32, channels),
                       mn = makeImage(w, IM_BitDepth::FLOAT32, channels),
                       sd = makeImage(w, IM_BitDepth::FLOAT32, channels),
                       out = makeImage(w, IM_BitDepth::FLOAT32, channels);
                for (IM_Img *img : {src.get(), mn.get(), sd.get()})
                    fillImage(*img, [&](int, int, int) { return value(rng); });
                ImgPtr mask;
                if (maskDepth >= 0)
                {
                    mask = makeImage(w, maskDepth, 1);
                    // One column in four is fully off and one fully on, so both ends of the mask
                    // range turn up in each row; random values alone would seldom hit them.
                    fillImage(*mask, [&](int x, int, int) {
                        return x % 4 == 0 ? 0.0f : x % 4 == 1 ? 1.0f : value(rng);
                    });
                }
                WallisPtr op(new IM_WallisOp(3.0f, 0.7f));
                op->setMaskMode(mode);
                op->setChannelMask(channelMask);
                ASSERT_TRUE(op->execute(out.get(), {src.get(), mn.get(), sd.get(), mask.get()}))
                    << messages();
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        for (int c = 0; c < channels; ++c)
                        {
                            double s = getValue(*src, x, y, c);
                            // Channel c is ruled by bit c, and channels from 4 up share bit 4.
                            // With 0x15, binary 10101, channels 0, 2 and 4 are processed while 1
                            // and 3 pass through.
                            bool selected = channelMask == IM_ChannelMask::ALL ||
                                            (channelMask >> std::min(c, 4) & 1);
                            // Read back from the mask image and not taken from the generator, so
                            // rounding to 8 or 16 bits is part of the expected value. No mask
                            // counts as 1.
                            double m = mask ? getValue(*mask, x, y, 0) : 1.0;
                            double want = s;
                            if (selected && m != 0.0)
                            {
                                double t = s + (s - getValue(*mn, x, y, c)) * 0.7 * 3.0 *
                                                   getValue(*sd, x, y, c);
                                // Mix goes the fraction m of the way from s to t, while on/off
                                // takes t whole for a non-zero m.
                                want = mask && mode == IM_UnaryMask::MASK_MIX ? s + m * (t - s) : t;
                            }
                            // Samples the op must leave alone are compared exactly; the others get
                            // a tolerance because the reference is worked out in doubles.
                            if (!selected || m == 0.0)
                                ASSERT_EQ(getValue(*out, x, y, c), float(s));
                            else
                                ASSERT_NEAR(getValue(*out, x, y, c), want, 1e-6);
                        }
            }
}

TEST_F(IMWallisOp, BadInputWritesNothing)
{
    IM_Region w(4, 3, 0, 0);
    ImgPtr src = makeImage(w, IM_BitDepth::FLOAT32, 3), out = makeImage(w, IM_BitDepth::FLOAT32, 3);
    ImgPtr src8 = makeImage(w, IM_BitDepth::UINT8, 3), out8 = makeImage(w, IM_BitDepth::UINT8, 3);
    ImgPtr mn = makeImage(w, IM_BitDepth::FLOAT32, 3), sd = makeImage(w, IM_BitDepth::FLOAT32, 3);
    ImgPtr mn16 = makeImage(w, IM_BitDepth::UINT16, 3), mn2 = makeImage(w, IM_BitDepth::FLOAT32, 2);
    // Three pixels wide where the result has four, so the result sticks out on the right.
    ImgPtr sdSmall = makeImage(IM_Region(3, 3, 0, 0), IM_BitDepth::FLOAT32, 3);
    ImgPtr src2 = makeImage(w, IM_BitDepth::FLOAT32, 2);
    // A fill of 0.5 makes a result that was cleared or partly computed before the refusal differ
    // from the saved bytes.
    fillImage(*out, [](int, int, int) { return 0.5f; });
    fillImage(*out8, [](int, int, int) { return 0.5f; });
    const struct
    {
        IM_Img *out, *src, *mean, *dev;
        const char *message;
    } cases[] = {
        {nullptr, src.get(), mn.get(), sd.get(), "Image result is NULL"},
        {out.get(), nullptr, mn.get(), sd.get(), "Image source is NULL"},
        {out.get(), src.get(), nullptr, sd.get(), "Image mean image is NULL"},
        {out.get(), src.get(), mn.get(), nullptr, "Image standard dev image is NULL"},
        {out.get(), src2.get(), mn.get(), sd.get(),
         "Images result and source don't have the same number of channels"},
        {out.get(), src8.get(), mn.get(), sd.get(),
         "Images result and source don't have the same bit depth"},
        {out.get(), src.get(), mn.get(), sdSmall.get(),
         "Image result is not inside of image standard dev image"},
        {out.get(), src.get(), mn2.get(), sd.get(),
         "Images result and mean image don't have the same number of channels"},
        {out.get(), src.get(), mn16.get(), sd.get(), "Image mean image needs to be Float"},
        {out8.get(), src8.get(), mn.get(), sd.get(), "Image result needs to be Float"},
    };
    // Each case spoils one thing and keeps the remaining images fitting, so the expected message
    // belongs to that one check. In the last case source and result are both 8 bit, which gets
    // past the check for equal depths.
    for (const auto &c : cases)
    {
        std::vector<uint8_t> before = c.out ? bytesOf(*c.out) : std::vector<uint8_t>();
        WallisPtr op(new IM_WallisOp(50.0f, 0.5f));
        EXPECT_FALSE(op->execute(c.out, {c.src, c.mean, c.dev, nullptr}));
        EXPECT_NE(messages().find(c.message), std::string::npos) << c.message;
        if (c.out)
        {
            EXPECT_EQ(bytesOf(*c.out), before) << c.message;
        }
    }
}

// The same bytes on 1, 3 and 8 workers, with an on/off mask over part of
// the result.
TEST_F(IMWallisOp, SameBytesOnAnyWorkerCount)
{
    IM_Region w(70, 45, 0, 0);
    // The deviation image covers x -5 to 74 and y -2 to 47, more than the result on all sides, so
    // the op has to find its samples by position and not by row and column count.
    ImgPtr src = makeImage(w, IM_BitDepth::FLOAT32, 4), mn = makeImage(w, IM_BitDepth::FLOAT32, 4),
           sd = makeImage(IM_Region(80, 50, -5, -2), IM_BitDepth::FLOAT32, 4);
    ImgPtr mask = makeImage(IM_Region(30, 30, 20, 10), IM_BitDepth::FLOAT32, 1, {1.0f});
    fillImage(*src, [](int x, int y, int c) { return 0.1f * float((x + 2 * y + c) % 9); });
    fillImage(*mn, [](int x, int y, int c) { return 0.1f * float((x + y + c) % 7); });
    fillImage(*sd, [](int x, int y, int c) { return 0.05f * float((x * y + c) % 5); });
    // The values run 0, 1, 2 along a row, so the mask switches on and off from pixel to pixel
    // inside its window.
    fillImage(*mask, [](int x, int y, int) { return float((x + y) % 3); });
    std::vector<uint8_t> first;
    for (int workers : {1, 3, 8})
    {
        // The pool is restarted before the op runs. One worker goes first, and its bytes become
        // the reference for 3 and 8.
        restart(workers);
        ImgPtr out = makeImage(w, IM_BitDepth::FLOAT32, 4);
        WallisPtr op(new IM_WallisOp(2.0f, 0.5f));
        op->setMaskMode(IM_UnaryMask::MASK_ONOFF);
        ASSERT_TRUE(op->execute(out.get(), {src.get(), mn.get(), sd.get(), mask.get()}))
            << messages();
        if (first.empty())
            first = bytesOf(*out);
        else
            EXPECT_EQ(bytesOf(*out), first) << workers;
    }
}

} // namespace
