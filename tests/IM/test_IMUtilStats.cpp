/*
 * Checks the image statistics, the cubic spline sampler and the clamped pixel lookup against
 * values worked out by hand or by slow, direct formulas. The four statistics share one signature
 * and run through a table, so the same samples test each of them. A statistic takes an image, a
 * frame and a sample window: pixels with data count as they are, pixels only in the frame count as
 * the backing colour, and the rest are left out. The thread test first takes its answers with the
 * pool stopped and then repeats them on pools of several sizes.
 */
#include "IMTestUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_UtilBSpline.h"
#include "IM_UtilPixel.h"
#include "IM_UtilStats.h"
#include "UT_ErrorMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using IMTest::ImgPtr;

// Starts the error manager before creating the image, so the tests need no setup of their own. The
// caller owns the image.
ImgPtr
makeImage(const IM_Region &window, int depth, int channels)
{
    UT_ErrorMgr::start();
    return ImgPtr(IM_Img::create(IM_ImgDesc(window, depth, channels), "test"));
}

// Writes a value on the float scale into sample c of pixel (x, y).
constexpr auto put = IMTest::setValue;

// The arguments are the image, the frame, the sample window and the result with one value per
// channel.
typedef bool (*Stat)(const IM_Img &, const IM_Region &, const IM_Region &, std::vector<float> &);
// The order matters: theStatNames runs parallel to this table, and tests pick the average as entry
// 2 and the median as entry 3.
const Stat theStats[4] = {IM_UtilStats::getMinimum, IM_UtilStats::getMaximum,
                          IM_UtilStats::getAverage, IM_UtilStats::getMedian};
const char *const theStatNames[4] = {"minimum", "maximum", "average", "median"};

// The values reach a little past 0 and 1 at both ends. The standard fixes the numbers of mt19937
// but not how the distribution turns them into floats, so no test should hard-code a value drawn
// here.
void
fillRandom(IM_Img &image, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-0.1f, 1.1f);
    for (int y = image.getY(); y <= image.getTopY(); ++y)
        for (int x = image.getX(); x <= image.getLastX(); ++x)
            for (int c = 0; c < image.getChannels(); ++c)
                put(image, x, y, c, dist(rng));
}

} // namespace

// One-pixel samples: inside the data, in the frame but outside the data
// (backing colour; the median quantised to the pixel type), and outside
// both (false, zeros).
TEST(IMUtilStats, OnePixelSamples)
{
    const IM_Region frame(10, 10, 0, 0);
    for (int depth : {IM_BitDepth::UINT8, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32})
    {
        ImgPtr image = makeImage(IM_Region(4, 4, 2, 2), depth, 4);
        ASSERT_TRUE(image);
        image->setBackingColor({0.3f, 0.0f, 0.6f, 1.0f});
        fillRandom(*image, 7);
        // Known values replace the random ones at a single pixel, so reading a neighbour by
        // mistake gives a different answer.
        put(*image, 3, 4, 0, 0.2f);
        put(*image, 3, 4, 1, 0.4f);
        put(*image, 3, 4, 2, 0.6f);
        put(*image, 3, 4, 3, 0.8f);
        // What the pixel holds after storage: the integer depths keep only the nearest level, so
        // the expected value is rounded the same way before the exact comparison.
        std::vector<float> pixel(4);
        for (int c = 0; c < 4; ++c)
            pixel[size_t(c)] = depth == IM_BitDepth::UINT8    ? IMquantizeLevel8(0.2f * (c + 1))
                               : depth == IM_BitDepth::UINT16 ? IMquantizeLevel16(0.2f * (c + 1))
                                                              : 0.2f * (c + 1);
        std::vector<float> backing = {0.3f, 0.0f, 0.6f, 1.0f};
        std::vector<float> quantised = backing;
        IM_BitDepth::quantizeValues(depth, quantised);

        for (int s = 0; s < 4; ++s)
        {
            std::vector<float> result;
            ASSERT_TRUE(theStats[s](*image, frame, IM_Region(1, 1, 3, 4), result));
            EXPECT_EQ(result, pixel) << theStatNames[s] << " depth " << depth;

            // Pixel (8, 8) is in the frame, columns and rows 0 to 9, but outside the data at 2 to
            // 5. Three statistics return the backing colour as it was set, and only the median
            // returns it rounded to the pixel type.
            ASSERT_TRUE(theStats[s](*image, frame, IM_Region(1, 1, 8, 8), result));
            EXPECT_EQ(result, s == 3 ? quantised : backing) << theStatNames[s] << " depth " << depth;

            // Starts with the wrong size and non-zero values, so a failing call has to resize the
            // result to four channels and clear it.
            result.assign(2, 5.0f);
            EXPECT_FALSE(theStats[s](*image, frame, IM_Region(1, 1, 20, 20), result));
            EXPECT_EQ(result, std::vector<float>(4, 0.0f));

            // Data beyond the frame is read normally.
            ImgPtr wide = makeImage(IM_Region(4, 4, 12, 0), depth, 4);
            // The data covers columns 12 to 15, wholly outside the frame, and still counts. Only
            // channel 0 is written, so only that one is checked.
            put(*wide, 13, 1, 0, 1.0f);
            ASSERT_TRUE(theStats[s](*wide, frame, IM_Region(1, 1, 13, 1), result));
            EXPECT_EQ(result[0], 1.0f);
        }
    }
}

TEST(IMUtilStats, BackingColourJoinsTheSample)
{
    // 4 x 1 sample whose left two pixels lie outside the data window.
    ImgPtr image = makeImage(IM_Region(2, 1, 2, 0), IM_BitDepth::FLOAT32, 1);
    put(*image, 2, 0, 0, 0.5f);
    put(*image, 3, 0, 0, 1.0f);
    const IM_Region frame(10, 10, 0, 0);
    const IM_Region sample(4, 1, 0, 0);
    // The sample is 0, 0, 0.5, 1, the zeros being the backing colour. The average is 1.5 / 4 =
    // 0.375. With an even count the median is the upper of the two middle values, 0.5, not their
    // mean of 0.25.
    const float expected[4] = {0.0f, 1.0f, 0.375f, 0.5f};
    for (int s = 0; s < 4; ++s)
    {
        std::vector<float> result;
        ASSERT_TRUE(theStats[s](*image, frame, sample, result));
        ASSERT_EQ(result.size(), 1u);
        EXPECT_FLOAT_EQ(result[0], expected[s]) << theStatNames[s];
    }

    // Past the frame only pixels with data count: the in-frame part lies
    // inside the data.
    ImgPtr data = makeImage(IM_Region(20, 4, 0, 0), IM_BitDepth::FLOAT32, 1);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 4; ++y)
            put(*data, x, y, 0, x < 10 ? 0.2f : 0.6f);
    // A value far above the data: if one backing pixel joined the sample, the maximum would be 5
    // and not 0.6. The sample spans columns 5 to 14, half at 0.2 and half at 0.6, which averages
    // to 0.4.
    data->setBackingColor({5.0f});
    std::vector<float> result;
    ASSERT_TRUE(IM_UtilStats::getAverage(*data, IM_Region(10, 10, 0, 0), IM_Region(10, 2, 5, 0),
                                         result));
    EXPECT_FLOAT_EQ(result[0], 0.4f);
    ASSERT_TRUE(IM_UtilStats::getMaximum(*data, IM_Region(10, 10, 0, 0), IM_Region(10, 2, 5, 0),
                                         result));
    EXPECT_FLOAT_EQ(result[0], 0.6f);

    // Each channel meets its own backing value.
    ImgPtr rgba = makeImage(IM_Region(2, 2, 0, 0), IM_BitDepth::UINT8, 4);
    rgba->setBackingColor({0.0f, 0.0f, 0.0f, 1.0f});
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            for (int c = 0; c < 4; ++c)
                put(*rgba, x, y, c, 1.0f);
    // The sample has 16 pixels, 4 with data at 1 and 12 with the backing colour. The first three
    // channels average 4 / 16 = 0.25, while the last stays at 1 because its backing value is 1 as
    // well.
    ASSERT_TRUE(IM_UtilStats::getMinimum(*rgba, IM_Region(10, 10, 0, 0), IM_Region(4, 4, 0, 0),
                                         result));
    EXPECT_EQ(result, (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
    ASSERT_TRUE(IM_UtilStats::getAverage(*rgba, IM_Region(10, 10, 0, 0), IM_Region(4, 4, 0, 0),
                                         result));
    EXPECT_EQ(result, (std::vector<float>{0.25f, 0.25f, 0.25f, 1.0f}));
}

// A float channel whose first pixel is not a number stays so; later ones
// never win.
TEST(IMUtilStats, NotANumber)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ImgPtr image = makeImage(IM_Region(3, 2, 0, 0), IM_BitDepth::FLOAT32, 2);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
        {
            put(*image, x, y, 0, float(x + y));
            put(*image, x, y, 1, float(x + y));
        }
    // Row 1 is visited before row 0, as the scan goes from the top row down. Comparisons with NaN
    // are false, so once it is the starting value no later pixel replaces it.
    put(*image, 0, 1, 0, nan); // the first pixel visited
    put(*image, 2, 0, 1, nan);
    std::vector<float> result;
    ASSERT_TRUE(IM_UtilStats::getMinimum(*image, IM_Region(3, 2, 0, 0), IM_Region(3, 2, 0, 0), result));
    EXPECT_TRUE(std::isnan(result[0]));
    EXPECT_EQ(result[1], 0.0f);
    ASSERT_TRUE(IM_UtilStats::getMaximum(*image, IM_Region(3, 2, 0, 0), IM_Region(3, 2, 0, 0), result));
    EXPECT_EQ(result[1], 3.0f);
    // Besides the NaN, channel 1 holds 0, 1, 1, 2 and 3. With the NaN ordered last, the upper
    // middle of the six is 2; leaving it out would give 1.
    ASSERT_TRUE(IM_UtilStats::getMedian(*image, IM_Region(3, 2, 0, 0), IM_Region(3, 2, 0, 0), result));
    EXPECT_EQ(result[1], 2.0f); // 0 1 1 2 2 NaN
}

// The answers do not depend on the number of workers.
TEST(IMStatsThreads, SameAnswerOnEveryPoolSize)
{
    UT_ErrorMgr::start();
    // The reference answers are taken with the pool stopped, so an earlier test's workers cannot
    // take part.
    IM_Op::stop();
    struct Case
    {
        int depth;
        int channels;
    } cases[] = {{IM_BitDepth::UINT8, 4},
                 {IM_BitDepth::UINT16, 3},
                 {IM_BitDepth::FLOAT32, 4},
                 {IM_BitDepth::FLOAT32, 1}};
    const IM_Region frame(300, 200, 0, 0);
    // Covers all three kinds of pixel: data, frame only (such as columns 0 to 4), and neither
    // (columns -10 to -1 and rows 200 to 204), which must not be counted.
    const IM_Region sample(280, 190, -10, 15);
    for (const Case &k : cases)
    {
        ImgPtr image = makeImage(IM_Region(250, 170, 5, 3), k.depth, k.channels);
        fillRandom(*image, 11);
        std::vector<float> backing(size_t(k.channels), 0.25f);
        image->setBackingColor(backing);
        std::vector<std::vector<float>> plain(4);
        for (int s = 0; s < 4; ++s)
            ASSERT_TRUE(theStats[s](*image, frame, sample, plain[size_t(s)]));

        // A plain double reference of the average.
        double sum = 0.0;
        for (int y = 15; y < 205; ++y)
            for (int x = -10; x < 270; ++x)
            {
                // Sums channel 0 only. The first byte is read at all depths but multiplied by 0
                // unless the image is 8-bit, and the other two terms are 0 unless their depth
                // matches.
                if (image->getWindow().contains(x, y))
                    sum += IMtoFloat(*static_cast<const uint8_t *>(image->getPixelAddr(x, y))) *
                               (k.depth == IM_BitDepth::UINT8) +
                           (k.depth == IM_BitDepth::UINT16
                                ? IMtoFloat(*static_cast<const uint16_t *>(image->getPixelAddr(x, y)))
                                : 0.0f) +
                           (k.depth == IM_BitDepth::FLOAT32
                                ? *static_cast<const float *>(image->getPixelAddr(x, y))
                                : 0.0f);
                else if (frame.contains(x, y))
                    sum += 0.25;
            }
        // Data or frame holds columns 0 to 269 and rows 15 to 199 of the sample, so 270 * 185 =
        // 49950 of its 53200 pixels are counted.
        int64_t count = 0;
        for (int y = 15; y < 205; ++y)
            for (int x = -10; x < 270; ++x)
                count += image->getWindow().contains(x, y) || frame.contains(x, y);
        EXPECT_NEAR(plain[2][0], sum / double(count), 1e-4);

        for (int workers : {1, 3, 8})
        {
            // Ends the pool of the previous round so that the next one starts with this number of
            // workers.
            IM_Op::stop();
            ASSERT_TRUE(IM_Op::start(workers));
            for (int s = 0; s < 4; ++s)
            {
                std::vector<float> result;
                ASSERT_TRUE(theStats[s](*image, frame, sample, result));
                // Compared exactly, unlike the average above: splitting the work differently may
                // not change even the last bit of a sum.
                EXPECT_EQ(result, plain[size_t(s)]) << theStatNames[s] << ", " << workers
                                                    << " workers, depth " << k.depth;
            }
        }
        // Leaves no pool running, so the next case again takes its reference answers without
        // workers.
        IM_Op::stop();
    }
}

namespace {

// Weights of the uniform cubic B-spline for the four pixels around a position, with t from 0 to 1
// being the distance past the second one. They add up to 1: t = 0 gives 1/6, 4/6, 1/6, 0 and t =
// 0.5 gives 1/48, 23/48, 23/48, 1/48.
double
splineWeight(int i, double t)
{
    switch (i)
    {
    case 0:
        return (1 - t) * (1 - t) * (1 - t) / 6;
    case 1:
        return (3 * t * t * t - 6 * t * t + 4) / 6;
    case 2:
        return (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6;
    default:
        return t * t * t / 6;
    }
}

// The spline by its definition, with edge pixels repeated.
double
reference(const IM_Img &image, double x, double y, int channel)
{
    // floor, not a cast, because a cast rounds towards zero: -0.25 must give pixel -1 with t =
    // 0.75, not pixel 0 with a negative t.
    int ix = int(std::floor(x));
    int iy = int(std::floor(y));
    double sum = 0.0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
        {
            // Each of the 16 pixels is clamped by itself, which repeats the edge outwards. The
            // image must be float and have at least one pixel, or there is nothing to read.
            int px = std::min(std::max(ix - 1 + i, image.getX()), image.getLastX());
            int py = std::min(std::max(iy - 1 + j, image.getY()), image.getTopY());
            float v = static_cast<const float *>(image.getPixelAddr(px, py))[channel];
            sum += splineWeight(j, y - iy) * splineWeight(i, x - ix) * v;
        }
    return sum;
}

} // namespace

TEST(IMUtilBSpline, SamplesTheSpline)
{
    ImgPtr image = makeImage(IM_Region(8, 6, -2, 3), IM_BitDepth::FLOAT32, 1);
    ImgPtr pair = makeImage(IM_Region(8, 6, -2, 3), IM_BitDepth::FLOAT32, 2);
    fillRandom(*image, 3);
    fillRandom(*pair, 5);

    // On a pixel: the 1-4-1 average of its neighbourhood, not the pixel.
    float v = -1.0f;
    EXPECT_EQ(IM_UtilBSpline::sampleScalar(*image, 1.0f, 5.0f, &v), &v);
    double expected = 0.0;
    // At a whole position the fourth weight is 0, so 3 x 3 pixels remain: columns 0 to 2 and rows
    // 4 to 6 around (1, 5). The pixel itself counts for only 16/36.
    const double w[3] = {1.0 / 6, 4.0 / 6, 1.0 / 6};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            expected += w[i] * w[j] * *static_cast<const float *>(image->getPixelAddr(i, 4 + j));
    EXPECT_NEAR(v, expected, 1e-5);

    // The window covers columns -2 to 5 and rows 3 to 8. The positions lie inside, just past an
    // edge, far outside, and exactly on two corner pixels.
    const float positions[][2] = {{-0.25f, 4.5f}, {0.3f, 6.7f},  {-3.2f, 5.1f},  {5.9f, 8.9f},
                                  {-40.0f, 5.5f}, {50.0f, 50.0f}, {-2.0f, 3.0f}, {5.0f, 8.0f}};
    for (const auto &p : positions)
    {
        IM_UtilBSpline::sampleScalar(*image, p[0], p[1], &v);
        EXPECT_NEAR(v, reference(*image, p[0], p[1], 0), 1e-5) << p[0] << ", " << p[1];
        float a = 0.0f;
        float b = 0.0f;
        EXPECT_EQ(IM_UtilBSpline::sampleVector(*pair, p[0], p[1], &a, &b), &a);
        EXPECT_NEAR(a, reference(*pair, p[0], p[1], 0), 1e-5);
        EXPECT_NEAR(b, reference(*pair, p[0], p[1], 1), 1e-5);
    }

    // Beyond a corner: the corner pixel; far out, held positions give the
    // same answer as near ones.
    IM_UtilBSpline::sampleScalar(*image, 100.0f, -100.0f, &v);
    EXPECT_FLOAT_EQ(v, *static_cast<const float *>(image->getPixelAddr(5, 3)));
    float near = 0.0f;
    // At x = -4 the four columns are -5 to -2, which all clamp to column -2, so moving further
    // left cannot change the value. Infinity is among the positions tried because it has no
    // integer pixel index.
    IM_UtilBSpline::sampleScalar(*image, -4.0f, 4.25f, &near);
    for (float far : {-4.5f, -1.0e9f, -std::numeric_limits<float>::infinity()})
    {
        IM_UtilBSpline::sampleScalar(*image, far, 4.25f, &v);
        EXPECT_EQ(v, near) << far;
    }

    // Not a number, a wrong image, an image without pixels: 0.
    IM_UtilBSpline::sampleScalar(*image, std::nanf(""), 4.0f, &v);
    EXPECT_EQ(v, 0.0f);
    ImgPtr bytes = makeImage(IM_Region(8, 6, 0, 0), IM_BitDepth::UINT8, 1);
    IM_UtilBSpline::sampleScalar(*bytes, 2.0f, 2.0f, &v);
    EXPECT_EQ(v, 0.0f);
    // Both start at 1, so the call must write the zeros itself when a one-channel image cannot
    // supply two values.
    float a = 1.0f;
    float b = 1.0f;
    IM_UtilBSpline::sampleVector(*image, 2.0f, 5.0f, &a, &b);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    ImgPtr empty = makeImage(IM_Region(), IM_BitDepth::FLOAT32, 1);
    ASSERT_TRUE(empty);
    IM_UtilBSpline::sampleScalar(*empty, 0.0f, 0.0f, &v);
    EXPECT_EQ(v, 0.0f);
}

// Each axis is clamped separately: with columns 10 to 13 and rows 20 to 22, (100, 100) gives (13,
// 22) and (12, -5) gives (12, 20). An image without pixels has no nearest one, so callers must be
// ready for a null pointer.
TEST(IMUtilBSpline, PixelAddressClamped)
{
    ImgPtr image = makeImage(IM_Region(4, 3, 10, 20), IM_BitDepth::FLOAT32, 2);
    EXPECT_EQ(image->getPixelAddrClamped(11, 21), image->getPixelAddr(11, 21));
    EXPECT_EQ(image->getPixelAddrClamped(-100, 21), image->getPixelAddr(10, 21));
    EXPECT_EQ(image->getPixelAddrClamped(100, 100), image->getPixelAddr(13, 22));
    EXPECT_EQ(image->getPixelAddrClamped(12, -5), image->getPixelAddr(12, 20));
    ImgPtr empty = makeImage(IM_Region(), IM_BitDepth::FLOAT32, 2);
    EXPECT_EQ(empty->getPixelAddrClamped(0, 0), nullptr);
}
