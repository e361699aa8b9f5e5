/*
 * Checks the sharpening operation in three ways: single pixels with worked results, random images
 * against a slow scalar version of the formula, and failure and worker-count runs that compare raw
 * bytes. Pixels go in either as stored levels or as fractions of full scale. The reference
 * computes in fractions, and its result is converted to stored form only for the final comparison.
 * Cores are built by one factory whose defaults are the parameters behind the worked numbers, so
 * changing a default changes those expectations.
 */
#include "IMEngineTestUtil.h"
#include "IM_SharpenCore.h"

#include <cmath>
#include <random>

using namespace IMEngineTest;

namespace {

using IMTest::OpDeleter;
using IMTest::stored;
using IMTest::setStored;
using SharpPtr = std::unique_ptr<IM_SharpenCore, OpDeleter>;

// Five entries, one for each of the first four channels and one shared by the rest. A list of two
// is refused in BadInputWritesNothing.
const std::vector<float> kLevels(5, 0.01f);

SharpPtr
makeCore(const std::vector<float> &levels = kLevels, float exponent = 4.0f,
         float strength = 2.5f)
{
    return SharpPtr(new IM_SharpenCore(levels, exponent, strength));
}

// The correction written plainly: threshold |s| * level, pushed past the
// blurred value by ((D -/+ M) * K) * |D|^(1/E) within it.
double
referenceCore(double s, double b, double level, float exponent, float strength)
{
    // Example with s 0.5, b 0.498, level 0.01, exponent 4 and strength 2.5: d is 0.002 and m is
    // 0.005, so the correction applies. k is 37.5 and p is about 0.2115, giving 0.5 - 0.003 * 37.5
    // * 0.2115 = 0.476209.
    double d = s - b;
    double m = std::fabs(s) * level;
    // A difference beyond the threshold counts as detail and keeps the source. The NaN tests are
    // needed because a comparison with NaN is false and would let it through to the formula.
    if (std::fabs(d) > m || std::isnan(d) || std::isnan(m))
        return s;
    double k = float(15.0 * strength);
    double p = d == 0.0 ? 0.0 : float(std::pow(std::fabs(d), 1.0 / exponent));
    // Within the threshold the bracket has the opposite sign to d, so the value moves toward the
    // blur and may pass it. The step shrinks to zero both at d = 0 and at |d| = m, so there is no
    // jump at the threshold.
    return s + ((d >= 0 ? d - m : d + m) * k) * p;
}

// Converts a fraction of full scale to what stored() returns for the depth: a level for integers,
// the value narrowed to float otherwise.
double
toStored(int depth, double v)
{
    switch (depth)
    {
    case IM_BitDepth::UINT8:
        return IMquantizeWide8(v);
    case IM_BitDepth::UINT16:
        return IMquantizeWide16(v);
    default:
        return float(v);
    }
}

class IMSharpenCore : public Module
{
protected:
    // One pixel of one channel: source, blur and an optional mask value,
    // all stored as given (levels for integer depths).
    double runPixel(int depth, double s, double b, int maskDepth = -1, double m = 0,
                    int maskMode = IM_UnaryMask::MASK_MIX, IM_SharpenCore *op = nullptr)
    {
        IM_Region w(1, 1, 0, 0);
        ImgPtr src = makeImage(w, depth, 1), blur = makeImage(w, depth, 1),
               out = makeImage(w, depth, 1);
        setStored(*src, 0, 0, 0, s);
        setStored(*blur, 0, 0, 0, b);
        ImgPtr mask;
        // Declared outside the branch so that a core made here lives until after execute. A core
        // passed in is only borrowed.
        SharpPtr own;
        if (!op)
            op = (own = makeCore()).get();
        // Without a mask the pointer stays null and the mask mode is not set, so the m and
        // maskMode arguments then have no effect.
        if (maskDepth >= 0)
        {
            mask = makeImage(w, maskDepth, 1);
            setStored(*mask, 0, 0, 0, m);
            op->setMaskMode(maskMode);
        }
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failure the pixel is still read and returned.
        EXPECT_TRUE(op->execute(out.get(), {src.get(), blur.get(), mask.get()})) << messages();
        return stored(*out, 0, 0, 0);
    }
};

// Noise levels 0.01, exponent 4, strength 2.5.
TEST_F(IMSharpenCore, KnownValues)
{
    EXPECT_NEAR(runPixel(IM_BitDepth::FLOAT32, 0.5, 0.498), 0.476209, 1e-6);
    EXPECT_NEAR(runPixel(IM_BitDepth::FLOAT32, 0.5, 0.502), 0.523791, 1e-6);
    EXPECT_EQ(runPixel(IM_BitDepth::FLOAT32, 0.5, 0.49), 0.5);

    const struct
    {
        // Stored levels. For 128 and 127 the difference 1/255 lies under the threshold 1.28/255
        // and the step is -2.63 levels, so 125.37 becomes 125. For 128 and 126 the difference
        // exceeds the threshold and 128 stays.
        int s, b, want;
    } bytes[] = {{128, 127, 125}, {128, 129, 131}, {128, 126, 128}, {255, 254, 240}, {77, 77, 77}};
    for (const auto &c : bytes)
        EXPECT_EQ(runPixel(IM_BitDepth::UINT8, c.s, c.b), c.want) << c.s << " " << c.b;

    // The mask weight is 128/255, so the step of -2.63 levels becomes -1.32 and 126.68 rounds to
    // 127. Rounding the correction to 125 before mixing would give 126 instead.
    EXPECT_EQ(runPixel(IM_BitDepth::UINT8, 128, 127, IM_BitDepth::UINT8, 128), 127);
    EXPECT_EQ(runPixel(IM_BitDepth::UINT8, 128, 127, IM_BitDepth::UINT8, 0), 128);
    EXPECT_EQ(runPixel(IM_BitDepth::UINT8, 128, 127, IM_BitDepth::UINT8, 0,
                       IM_UnaryMask::MASK_ONOFF), 128);
    // On/off mode takes a nonzero mask value as fully on, even a negative one.
    EXPECT_EQ(runPixel(IM_BitDepth::UINT8, 128, 127, IM_BitDepth::FLOAT32, -1.0,
                       IM_UnaryMask::MASK_ONOFF), 125);

    // A threshold of 0 (noise level 0 or a source value of 0) changes
    // nothing.
    SharpPtr zero = makeCore(std::vector<float>(5, 0.0f));
    EXPECT_EQ(runPixel(IM_BitDepth::FLOAT32, 0.5, 0.498, -1, 0, 0, zero.get()), 0.5);
    EXPECT_EQ(runPixel(IM_BitDepth::FLOAT32, 0.0, 0.001), 0.0);
    EXPECT_EQ(runPixel(IM_BitDepth::UINT16, 0, 30), 0);
}

// Every pixel type under every mask type and mode, on random rows against
// the plain reference; a channel mask leaves the other channels bit for
// bit, and channels from the fifth on use the fifth level.
TEST_F(IMSharpenCore, EveryTypeAgainstReference)
{
    const int depths[] = {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32};
    // The sixth level is a decoy: channel index 5 has to use 0.2, and using 0.9 would widen its
    // threshold.
    const std::vector<float> levels = {0.01f, 0.02f, 0.05f, 0.1f, 0.2f, 0.9f};
    const int channels = 6, width = 53, height = 3;
    IM_Region w(width, height, 0, 0);
    // The fixed seed makes runs repeatable. The generator is shared by all combinations, so
    // changing the loops or the fill order changes the data of later cases.
    std::mt19937 rng(7);
    // Offsets up to 0.06 fall on both sides of the thresholds: at a source of 0.5 these run from
    // 0.005 for the first level to 0.1 for the fifth.
    std::uniform_real_distribution<float> value(0.0f, 1.0f), near(-0.06f, 0.06f);
    for (int depth : depths)
        for (int maskDepth : {-1, int(IM_BitDepth::UINT8), int(IM_BitDepth::UINT16),
                              int(IM_BitDepth::FLOAT32)})
            for (int mode : {IM_UnaryMask::MASK_ONOFF, IM_UnaryMask::MASK_MIX})
                for (int channelMask : {int(IM_ChannelMask::ALL), 0x12})
                {
                    // The mode matters only with a mask, so the unmasked case runs once.
                    if (maskDepth < 0 && mode == IM_UnaryMask::MASK_MIX)
                        continue;
                    SCOPED_TRACE(std::to_string(depth) + " " + std::to_string(maskDepth) + " " +
                                 std::to_string(mode) + " " + std::to_string(channelMask));
                    ImgPtr src = makeImage(w, depth, channels), blur = makeImage(w, depth, channels),
                           out = makeImage(w, depth, channels);
                    fillImage(*src, [&](int, int, int) { return value(rng); });
                    // The source must be filled first, since the blur is built from its stored
                    // pixels.
                    fillImage(*blur, [&](int x, int y, int c) {
                        return getValue(*src, x, y, c) + near(rng);
                    });
                    ImgPtr mask;
                    if (maskDepth >= 0)
                    {
                        // The two mask channels get separate random weights, so reading channel 0
                        // instead of the chosen channel 1 would show.
                        mask = makeImage(w, maskDepth, 2);
                        // Zeros, ones and weights in between on channel 1.
                        fillImage(*mask, [&](int x, int, int) {
                            return x % 5 == 0 ? 0.0f : x % 5 == 1 ? 1.0f : value(rng);
                        });
                    }
                    SharpPtr op = makeCore(levels, 3.0f, 1.5f);
                    op->setMaskChannel(1);
                    op->setMaskMode(mode);
                    op->setChannelMask(channelMask);
                    ASSERT_TRUE(op->execute(out.get(), {src.get(), blur.get(), mask.get()}))
                        << messages();
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x)
                            for (int c = 0; c < channels; ++c)
                            {
                                double s = getValue(*src, x, y, c);
                                // Channels from index 4 on share bit 4. The mask 0x12 has bits 1
                                // and 4 set, so it selects channels 1, 4 and 5.
                                bool selected = channelMask == IM_ChannelMask::ALL ||
                                                (channelMask >> std::min(c, 4) & 1);
                                // Unselected channels and pixels with a zero mask expect the
                                // stored source itself, with no conversion in between.
                                double want = stored(*src, x, y, c);
                                double m = mask ? getValue(*mask, x, y, 1) : 1.0;
                                if (selected && m != 0.0)
                                {
                                    double t = referenceCore(s, getValue(*blur, x, y, c),
                                                             levels[size_t(std::min(c, 4))],
                                                             3.0f, 1.5f);
                                    // Mixing happens on the unrounded correction, so integer
                                    // depths are rounded once, at the end.
                                    if (mask && mode == IM_UnaryMask::MASK_MIX)
                                        t = s + m * (t - s);
                                    want = toStored(depth, t);
                                }
                                double got = stored(*out, x, y, c);
                                if (depth == IM_BitDepth::FLOAT32)
                                    ASSERT_NEAR(got, want, 1e-6) << x << "," << y << "," << c;
                                else
                                    ASSERT_EQ(got, want) << x << "," << y << "," << c;
                            }
                }
}

TEST_F(IMSharpenCore, BadInputWritesNothing)
{
    IM_Region w(4, 3, 0, 0);
    ImgPtr src = makeImage(w, IM_BitDepth::UINT8, 3), out = makeImage(w, IM_BitDepth::UINT8, 3);
    ImgPtr blur16 = makeImage(w, IM_BitDepth::UINT16, 3);
    ImgPtr blurSmall = makeImage(IM_Region(4, 2, 0, 0), IM_BitDepth::UINT8, 3);
    ImgPtr blur2 = makeImage(w, IM_BitDepth::UINT8, 2);
    ImgPtr blur = makeImage(w, IM_BitDepth::UINT8, 3);
    fillImage(*src, [](int x, int y, int c) { return 0.1f * float(x + y + c); });
    fillImage(*out, [](int, int, int) { return 0.5f; });
    // Snapshot of the prefilled result. Each refusal in the loop is compared with it, so a partial
    // write before an error is caught.
    std::vector<uint8_t> before = bytesOf(*out);
    const struct
    {
        // Borrowed from the images above, which must outlive the table. Each case has a single
        // fault, so the expected message can come only from that one.
        IM_Img *blur;
        std::vector<float> levels;
        const char *message;
    } cases[] = {
        {nullptr, kLevels, "Image blur image is NULL"},
        {blur16.get(), kLevels, "Images result and blur image don't have the same bit depth"},
        {blurSmall.get(), kLevels, "Image result is not inside of image blur image"},
        {blur2.get(), kLevels,
         "Images result and blur image don't have the same number of channels"},
        {blur.get(), {0.01f, 0.01f}, "Noise levels is invalid"},
    };
    for (const auto &c : cases)
    {
        SharpPtr op = makeCore(c.levels);
        EXPECT_FALSE(op->execute(out.get(), {src.get(), c.blur, nullptr}));
        EXPECT_NE(messages().find(c.message), std::string::npos) << c.message;
        EXPECT_EQ(bytesOf(*out), before) << c.message;
    }
    SharpPtr op = makeCore();
    EXPECT_FALSE(op->execute(nullptr, {src.get(), blur.get(), nullptr}));
    EXPECT_NE(messages().find("Image result is NULL"), std::string::npos);
    EXPECT_FALSE(op->execute(out.get(), {nullptr, blur.get(), nullptr}));
    EXPECT_NE(messages().find("Image source is NULL"), std::string::npos);
}

// The same bytes on 1, 3 and 8 workers, with a mix mask over part of the
// result and a source smaller than the result.
TEST_F(IMSharpenCore, SameBytesOnAnyWorkerCount)
{
    IM_Region w(61, 47, 0, 0);
    // Covers x 3 to 52 and y 2 to 41 of the 61 by 47 result, leaving a border on all sides where
    // the source has no pixels.
    ImgPtr src = makeImage(IM_Region(50, 40, 3, 2), IM_BitDepth::UINT16, 4, {0.3f, 0.3f, 0.3f, 1});
    ImgPtr blur = makeImage(w, IM_BitDepth::UINT16, 4);
    ImgPtr mask = makeImage(IM_Region(30, 30, 20, 10), IM_BitDepth::UINT8, 1, {1.0f});
    fillImage(*src, [](int x, int y, int c) { return 0.5f + 0.01f * float((x * 7 + y * 3 + c) % 5); });
    fillImage(*blur, [](int x, int y, int c) { return 0.5f + 0.01f * float((x * 3 + y + c) % 4); });
    fillImage(*mask, [](int x, int y, int) { return float((x + y) % 9) / 8.0f; });
    std::vector<uint8_t> first;
    for (int workers : {1, 3, 8})
    {
        // The worker count has to be set before the operation runs. The image and core are made
        // afresh each round, so nothing carries over but the reference bytes.
        restart(workers);
        ImgPtr out = makeImage(w, IM_BitDepth::UINT16, 4);
        SharpPtr op = makeCore();
        op->setMaskMode(IM_UnaryMask::MASK_MIX);
        ASSERT_TRUE(op->execute(out.get(), {src.get(), blur.get(), mask.get()})) << messages();
        // The single-worker round comes first and supplies the bytes that the other rounds must
        // match.
        if (first.empty())
            first = bytesOf(*out);
        else
            EXPECT_EQ(bytesOf(*out), first) << workers;
    }
}

} // namespace
