/*
 * Checks the conversion of samples between 8-bit, 16-bit and float at three levels: one sample, a
 * line of samples, and a whole image run through IM_ConvertBitDepth. The levels build on each
 * other: the engine's quantisers are the reference for IMconvertSample, which is then the
 * reference for the line conversions. The image tests make source and result windows, run the
 * operation and read samples back as doubles, with convertOne as the one-pixel reference for
 * larger images. They also pin down what a refused run leaves behind and that the pool size does
 * not change the bytes.
 */
#include "IMOpsTestUtil.h"

#include "IM_ConvertBitDepth.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace imtest;

namespace {

class IMConvertBitDepth : public OpsTest
{
};

constexpr int U8 = IM_BitDepth::UINT8;
constexpr int U16 = IM_BitDepth::UINT16;
constexpr int F32 = IM_BitDepth::FLOAT32;

// The floats the conversions to integers are checked on: a sweep from 0 to
// just above 1, every float around both top thresholds and around 1/2, and
// the special values.
std::vector<float>
thresholdFloats()
{
    std::vector<float> values;
    // Walks the floats by bit pattern: among non-negative floats a larger pattern read as an
    // integer is a larger value, so a step of 1 visits each representable float and a step of 61
    // every 61st. Both ends must be non-negative, with from no larger than to; a negative start
    // has its sign bit set and would break the order.
    auto sweep = [&](float from, float to, uint32_t step) {
        uint32_t first, last;
        memcpy(&first, &from, sizeof first);
        memcpy(&last, &to, sizeof last);
        for (uint32_t bits = first; bits <= last; bits += step)
        {
            float v;
            memcpy(&v, &bits, sizeof v);
            values.push_back(v);
        }
    };
    // There are about 1.07 billion bit patterns from 0 to 1.01, so a step of 61 leaves about 17
    // million values, spread over the small exponents as well as the range near 1.
    sweep(0.0f, 1.01f, 61);
    sweep(0.99f, 1.01f, 1); // both top thresholds, every float
    sweep(0.5f, 0.51f, 1);
    for (float v : {IM_UINT8_TOP, std::nextafter(IM_UINT8_TOP, 0.0f), IM_UINT16_TOP,
                    std::nextafter(IM_UINT16_TOP, 0.0f), -0.0f, -1e30f, 1e30f, 0.5f,
                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                    std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                    -std::numeric_limits<float>::max()})
        values.push_back(v);
    return values;
}

// The sample conversions from float give exactly the engine's quantisers.
TEST(IMSampleConversion, FloatToIntegerMatchesTheQuantisers)
{
    for (float v : thresholdFloats())
    {
        ASSERT_EQ((IMconvertSample<uint8_t, float>(v)), IMquantize8(v)) << v;
        ASSERT_EQ((IMconvertSample<uint16_t, float>(v)), IMquantize16(v)) << v;
    }
}

// The line conversions from float, four samples at a time in vector
// registers, give every sample exactly as IMconvertSample does: over the
// threshold floats and random bit patterns (every exponent, NaNs
// included), at lengths and offsets that leave a scalar tail of every
// size.
TEST(IMSampleConversion, VectorLinesMatchTheSampleRule)
{
    std::vector<float> values = thresholdFloats();
    // The fixed seed and arithmetic modulo 2^32 give the same bit patterns on each run, so a
    // failure can be repeated.
    uint32_t state = 12345u;
    for (int i = 0; i < 200000; ++i)
    {
        state = state * 1664525u + 1013904223u;
        float v;
        memcpy(&v, &state, sizeof v);
        values.push_back(v);
    }
    const size_t n = values.size();
    std::vector<uint8_t> bytes(n + 64);
    std::vector<uint16_t> words(n + 64);
    // Offsets 1 and 3 start the source 4 and 12 bytes further on, so the starts cannot all sit on
    // a 16-byte boundary. Subtracting the offset keeps the longest run inside values.
    for (size_t offset : {size_t(0), size_t(1), size_t(3)})
        for (size_t length : {n - offset, size_t(1), size_t(7), size_t(15), size_t(17), size_t(33)})
        {
            IMconvertBitDepthLines<uint8_t, float>(bytes.data(), values.data() + offset, length);
            IMconvertBitDepthLines<uint16_t, float>(words.data(), values.data() + offset, length);
            for (size_t i = 0; i < length; ++i)
            {
                const float v = values[offset + i];
                ASSERT_EQ(bytes[i], (IMconvertSample<uint8_t, float>(v))) << v << " at " << i;
                ASSERT_EQ(words[i], (IMconvertSample<uint16_t, float>(v))) << v << " at " << i;
            }
        }
}

// Converts one one-pixel, one-channel image and answers the result sample.
double
convertOne(int resultDepth, int sourceDepth, double value)
{
    ImgPtr source = makeImage(1, 1, 0, 0, sourceDepth, 1);
    ImgPtr result = makeImage(1, 1, 0, 0, resultDepth, 1);
    setSample(source.get(), 0, 0, 0, value);
    IM_ConvertBitDepth op;
    // EXPECT is used because ASSERT needs a function that returns void; after a failed run the
    // sample is still read and handed back.
    EXPECT_TRUE(op.execute(result.get(), source.get()));
    return sample(result.get(), 0, 0, 0);
}

TEST_F(IMConvertBitDepth, SampleRules)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { int result, source; double in, out; };
    // Between the integer depths the rule is a shift by 8 bits, not a rescale to the full range:
    // 65280 becomes 255, where 65280 / 257 rounded would give 254, and 255 becomes 65280, not
    // 65535. From float the value is scaled and rounded: 0.998 * 255 = 254.49 gives 254, while
    // 0.99803925 * 255 lies just above 254.5 and gives 255. Float to float keeps values outside
    // 0..1.
    const Case cases[] = {
        {U8, U16, 0x80FF, 0x80},
        {U8, U16, 65535, 255},
        {U16, U8, 255, 65280},
        {U8, U16, 65280, 255},
        {U16, U8, 1, 256},
        {U8, F32, 0.5, 128},
        {U16, F32, 0.5, 32768},
        {U8, F32, 1.2, 255},
        {U16, F32, 1.2, 65535},
        {U8, F32, -0.1, 0},
        {U16, F32, -0.1, 0},
        {U8, F32, 0.0, 0},
        {U8, F32, double(0.99803925f), 255},
        {U8, F32, double(0.998f), 254},
        {U16, F32, double(0.99999237f), 65535},
        {U8, F32, nan, 0},
        {U16, F32, nan, 0},
        {F32, F32, 1.7, double(1.7f)},
        {F32, F32, -3.25, -3.25},
        {F32, U8, 255, 1.0},
        {F32, U8, 51, double(51.0f / 255.0f)},
        {F32, U16, 65535, 1.0},
        {F32, U16, 257, double(257.0f / 65535.0f)},
        {U8, U8, 77, 77},
        {U16, U16, 40000, 40000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(convertOne(c.result, c.source, c.in), c.out)
            << "result depth " << c.result << " source depth " << c.source << " value " << c.in;
    EXPECT_EQ(messages(), "");
}

TEST_F(IMConvertBitDepth, ResultWindowInsideSource)
{
    // The result shows a part of the source away from the origin: its
    // pixels come from the same positions.
    ImgPtr source = makeImage(7, 5, -2, 3, U8, 3);
    // The source covers x -2..4 and y 3..7, the result x 0..3 and y 5..6, so a conversion that
    // matched pixels by index instead of position would read the wrong ones.
    ImgPtr result = makeImage(4, 2, 0, 5, U16, 3);
    fillPattern(source.get(), 1);
    IM_ConvertBitDepth op;
    ASSERT_TRUE(op.execute(result.get(), std::vector<IM_Img *>{source.get()}));
    for (int y = 5; y <= 6; ++y)
        for (int x = 0; x < 4; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(sample(result.get(), x, y, c), sample(source.get(), x, y, c) * 256);
}

TEST_F(IMConvertBitDepth, RefusedImagesLeaveTheResultUntouched)
{
    ImgPtr source = makeImage(4, 4, 0, 0, F32, 4);
    ImgPtr wide = makeImage(5, 4, 0, 0, U8, 4);
    ImgPtr three = makeImage(4, 4, 0, 0, U8, 3);
    ImgPtr four = makeImage(4, 4, 0, 0, U8, 4);
    fillPattern(source.get(), 2);
    struct Case { IM_Img *result, *source; const char *message; };
    const Case cases[] = {
        {wide.get(), source.get(), "Result doesn't fit inside source"},
        {three.get(), source.get(), "Images result and source don't have the same number of channels"},
        {nullptr, source.get(), "Image result is NULL"},
        {four.get(), nullptr, "Image source is NULL"},
    };
    for (const Case &c : cases)
    {
        std::vector<unsigned char> before;
        if (c.result)
        {
            fillPattern(c.result, 3);
            before = bytesOf(c.result);
        }
        IM_ConvertBitDepth op;
        EXPECT_FALSE(op.execute(c.result, c.source));
        // The equality can hold on each pass only if messages() hands over the text gathered since
        // its last call and clears it.
        EXPECT_EQ(messages(), c.message);
        if (c.result)
        {
            EXPECT_EQ(bytesOf(c.result), before);
        }
    }

    // An undetermined depth has no pixel type: refused, not a stop.
    IM_ImgDesc unknown(IM_Region(4, 4), IM_BitDepth::UNKNOWN, 4);
    // Room for 4 x 4 pixels of 4 floats. The vector is declared before the wrapped image, so it is
    // destroyed after it.
    std::vector<float> pixels(64);
    CPI_Image record{};
    unknown.toPluginDesc(&record);
    record.data = pixels.data();
    ImgPtr wrapped(IM_Img::create(&record, "wrapped"));
    ASSERT_NE(wrapped, nullptr);
    fillPattern(four.get(), 4);
    std::vector<unsigned char> before = bytesOf(four.get());
    IM_ConvertBitDepth op;
    EXPECT_FALSE(op.execute(four.get(), wrapped.get()));
    EXPECT_EQ(messages(), "Bit depth is invalid");
    EXPECT_EQ(bytesOf(four.get()), before);
}

TEST_F(IMConvertBitDepth, SharedPixelsNeedNoWork)
{
    ImgPtr image = makeImage(4, 4, 0, 0, U8, 1);
    fillPattern(image.get(), 5);
    std::vector<unsigned char> before = bytesOf(image.get());
    ImgPtr clone(image->clone("clone"));
    IM_ConvertBitDepth op;
    EXPECT_TRUE(op.execute(clone.get(), image.get()));
    EXPECT_EQ(bytesOf(image.get()), before);
    EXPECT_EQ(messages(), "");
}

// Every pair of depths gives the same bytes whatever the number of workers,
// and matches the plain per-sample conversion.
TEST_F(IMConvertBitDepth, SameBytesOnAnyNumberOfWorkers)
{
    const int depths[] = {U8, U16, F32};
    for (int sd : depths)
        for (int rd : depths)
        {
            ImgPtr source = makeImage(37, 23, 3, -4, sd, 3);
            fillPattern(source.get(), uint32_t(sd * 3 + rd));
            std::vector<unsigned char> first;
            for (int workers : {1, 3, 8})
            {
                restartPool(workers);
                ImgPtr result = makeImage(31, 19, 5, -2, rd, 3);
                IM_ConvertBitDepth op;
                ASSERT_TRUE(op.execute(result.get(), source.get()));
                // first is empty only on the pass with one worker. That pass is checked against
                // the one-pixel conversion at 20 positions of channel 1 (y -2, 3, 8, 13 and x 5 to
                // 33 in steps of 7); the passes with 3 and 8 workers inherit the check through the
                // byte comparison.
                if (first.empty())
                {
                    first = bytesOf(result.get());
                    for (int y = -2; y < 17; y += 5)
                        for (int x = 5; x < 36; x += 7)
                            EXPECT_EQ(sample(result.get(), x, y, 1),
                                      convertOne(rd, sd, sample(source.get(), x, y, 1)));
                }
                else
                    EXPECT_EQ(bytesOf(result.get()), first) << workers << " workers";
            }
        }
}

} // namespace
