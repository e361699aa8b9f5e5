/*
 * Checks the small shared conversions of image samples: depth names and sizes, quantising floats
 * to integer levels, channel masks, and luminance weights. The tests call static functions and
 * free helpers directly and compare the results with fixed tables or with plain arithmetic. They
 * share only a NaN constant, so they can run in any order. Much of the input sits at edges:
 * rounding points, NaN, null or unknown names, and codes just outside the valid range.
 */
#include "IM_BitDepth.h"
#include "IM_ChannelMask.h"
#include "IM_UtilLuminance.h"
#include "IM_UtilPixel.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {

const float theNaN = std::numeric_limits<float>::quiet_NaN();

TEST(IMBitDepth, NamesAndSizes)
{
    // A name matches in either its underscore or its space form, and case matters. Anything else,
    // including an empty or null name, gives the unknown depth 3.
    struct Case { const char *name; int depth; };
    const Case cases[] = {
        {"8_Bit", 0}, {"8 bit", 0}, {"16_Bit", 1}, {"16 bit", 1}, {"Float", 2},
        {"Unknown", 3}, {"unknown", 3}, {"8_BIT", 3}, {"8 BIT", 3}, {"", 3}, {nullptr, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IM_BitDepth::fromName(c.name), c.depth) << (c.name ? c.name : "(null)");

    const char *labels[] = {"8 bit", "16 bit", "Float", "unknown"};
    const char *tokens[] = {"8_Bit", "16_Bit", "Float", "Unknown"};
    const int bytes[] = {1, 2, 4, 0};
    // The index is the depth code. Code 3 is a valid code with a name but 0 bytes per channel.
    for (int d = 0; d < 4; ++d)
    {
        EXPECT_STREQ(IM_BitDepth::getName(d), labels[d]);
        EXPECT_STREQ(IM_BitDepth::getToken(d), tokens[d]);
        EXPECT_EQ(IM_BitDepth::getBytesPerChannel(d), bytes[d]);
    }
    EXPECT_EQ(IM_BitDepth::getBytesPerChannel(-1), 0);
    EXPECT_EQ(IM_BitDepth::getBytesPerChannel(4), 0);
}

// Each statement runs in a child process, so the dup2 doesn't disturb the output of the test
// program. Depth codes end at 3 and luminance types at 5, so 4, -1 and 6 are just outside.
TEST(IMBitDepthDeathTest, UnknownCodeIsInternalError)
{
    // The report goes to standard output; the death test reads standard error.
    EXPECT_DEATH((dup2(2, 1), IM_BitDepth::getName(4)),
                 "File lib/IM/IM_BitDepth, line [0-9]+ should not have been reached"
                 "Unknown bit depth \\( 4 \\)");
    EXPECT_DEATH((dup2(2, 1), IM_BitDepth::getToken(-1)), "Unknown bit depth \\( -1 \\)");
    EXPECT_DEATH((dup2(2, 1), IM_UtilLuminance::getFloatWeights(6)),
                 "File lib/IM/IM_UtilLuminance, line [0-9]+ should not have been reached:\n"
                 "\tUnknown luminance type");
}

TEST(IMBitDepth, QuantizeValues)
{
    // Values are clamped and rounded to the nearest level: 0.998 * 255 = 254.49 gives 254, while
    // 0.99803925 * 255 is just over 254.5 and gives 255. NaN becomes 0.
    const std::vector<float> in = {-0.2f, 0.0f, 0.001f, 0.998f, 0.99803925f, 1.7f, theNaN};

    std::vector<float> v8 = in;
    IM_BitDepth::quantizeValues(IM_BitDepth::UINT8, v8);
    const std::vector<float> want8 = {0.0f, 0.0f, 0.0f, 254.0f / 255.0f, 1.0f, 1.0f, 0.0f};
    EXPECT_EQ(v8, want8);

    std::vector<float> v16 = {-1.0f, 0.5f, 0.99999230f, 0.99999237f, 2.0f, theNaN};
    IM_BitDepth::quantizeValues(IM_BitDepth::UINT16, v16);
    // 0.5 * 65535 = 32767.5 rounds up to 32768.
    const std::vector<float> want16 = {0.0f, 32768.0f / 65535.0f, 65534.0f / 65535.0f, 1.0f, 1.0f,
                                       0.0f};
    EXPECT_EQ(v16, want16);

    // Float, unknown and undefined depths leave the values alone, without even clamping them.
    for (int depth : {2, 3, 7})
    {
        std::vector<float> v = {-0.2f, 0.001f, 1.7f};
        IM_BitDepth::quantizeValues(depth, v);
        EXPECT_EQ(v, (std::vector<float>{-0.2f, 0.001f, 1.7f})) << depth;
    }
}

// Every level's float converts back to the same level, and the thresholds
// sit exactly where the top level begins.
TEST(IMBitDepth, PixelHelpersRoundTrip)
{
    for (int i = 0; i < 256; ++i)
    {
        EXPECT_EQ(IMuint8LevelTable[i], float(i) / 255.0f);
        EXPECT_EQ(IMquantize8(IMtoFloat(uint8_t(i))), i);
    }
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(IMquantize16(IMtoFloat(uint16_t(i))), i) << i;
    EXPECT_EQ(IMquantize8(0.998f), 254);
    EXPECT_EQ(IMquantize8(IM_UINT8_TOP), 255);
    // The float directly below the threshold must still give the level below the top, which fixes
    // the threshold to a single float step.
    EXPECT_EQ(IMquantize16(std::nextafter(IM_UINT16_TOP, 0.0f)), 65534);
    EXPECT_EQ(IMquantize16(IM_UINT16_TOP), 65535);
    EXPECT_EQ(IMquantize8(theNaN), 0);
    EXPECT_EQ(IMquantize16(-theNaN), 0);
    EXPECT_EQ(IMfromFloat<uint8_t>(0.5f), 128);
    EXPECT_EQ(IMfromFloat<uint16_t>(0.5f), 32768);
    EXPECT_EQ(IMfromFloat<float>(1.7f), 1.7f);
    // The integer depths convert by a shift of 8 bits and not by scaling, so 255 becomes 255 * 256
    // = 65280 and not 65535. The way back drops the low byte.
    EXPECT_EQ(IMuint8ToUint16(255), 65280);
    EXPECT_EQ(IMuint16ToUint8(0x80FF), 0x80);

    // The rounded divisions against a plain rounding, over their whole range.
    for (uint32_t x = 0; x <= 255u * 255u; ++x)
        ASSERT_EQ(IMdiv255(x), uint32_t(std::floor(x / 255.0 + 0.5))) << x;
    // The range has over four billion values, so it is sampled in steps. The steps miss the last
    // product, which is checked on its own below.
    for (uint64_t x = 0; x <= 65535ull * 65535ull; x += 4093)
        ASSERT_EQ(IMdiv65535(uint32_t(x)), uint32_t(std::floor(double(x) / 65535.0 + 0.5))) << x;
    EXPECT_EQ(IMdiv65535(65535u * 65535u), 65535u);
}

TEST(IMBitDepth, AllZeroAndAllOne)
{
    // An empty list counts as all zero and also as all one. The tolerance is strict: 0.000009
    // passes and 0.00001 does not. NaN fails.
    EXPECT_TRUE(IMisAllZero({}));
    EXPECT_TRUE(IMisAllZero({0.0f, -0.000009f, 0.000009f}));
    EXPECT_FALSE(IMisAllZero({0.00001f}));
    EXPECT_FALSE(IMisAllZero({0.0f, theNaN}));
    EXPECT_TRUE(IMisAllOne({}));
    EXPECT_TRUE(IMisAllOne({1.0f, 1.000005f}));
    EXPECT_FALSE(IMisAllOne({1.0f, 1.00002f}));
}

TEST(IMChannelMask, AllChannelsAndExpand)
{
    struct Case { int mask, channels; bool all; };
    // Bits 1, 2, 4 and 8 stand for the first four channels, and 16 for the fifth and all after it.
    // So 15 covers four channels but not five. With a count of 0 or less, 31 passes and 15 does
    // not.
    const Case cases[] = {
        {7, 3, true},   {7, 4, false},  {47, 4, false}, {15, 4, true},  {31, 4, true},
        {15, 5, false}, {31, 5, true},  {255, 2, true}, {1, 1, true},   {2, 1, false},
        {31, 0, true},  {15, 0, false}, {31, -1, true}, {3, 2, true},   {5, 2, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IM_ChannelMask::isAllChannels(c.mask, c.channels), c.all)
            << c.mask << " / " << c.channels;

    std::vector<bool> flags;
    // 21 is 16 + 4 + 1, so the first, third and fifth flags are set. The sixth channel follows bit
    // 16 as well.
    IM_ChannelMask::expand(21, flags, 6);
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false, true, true}));
    flags.assign(1, false);
    // Flags are appended after what the vector holds, and at least four are added even for two
    // channels.
    IM_ChannelMask::expand(21, flags, 2);
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true, false}));
}

TEST(IMChannelMask, Text)
{
    UT_CharString text("m=");
    // The number is appended and the existing text kept.
    IM_ChannelMask::toText(31, text);
    EXPECT_STREQ(text.buffer(), "m=31");
    int mask = 5;
    EXPECT_TRUE(IM_ChannelMask::fromText("21", mask));
    EXPECT_EQ(mask, 21);
    EXPECT_FALSE(IM_ChannelMask::fromText("x", mask));
    EXPECT_FALSE(IM_ChannelMask::fromText("-3", mask));
    EXPECT_FALSE(IM_ChannelMask::fromText("99999999999", mask));
    // Text that is no number, a negative one or one too large leaves the mask as the last good
    // call set it.
    EXPECT_EQ(mask, 21);
}

TEST(IMUtilLuminance, Weights)
{
    for (unsigned t = 0; t < 6; ++t)
    {
        const uint8_t *w8 = IM_UtilLuminance::getUInt8Weights(t);
        const uint16_t *w16 = IM_UtilLuminance::getUInt16Weights(t);
        // The integer weights must add up to exactly full scale, or a grey pixel would change its
        // level when weighted.
        EXPECT_EQ(w8[0] + w8[1] + w8[2], 255) << t;
        EXPECT_EQ(w16[0] + w16[1] + w16[2], 65535) << t;
    }
    const float *f1 = IM_UtilLuminance::getFloatWeights(1);
    EXPECT_EQ(f1[0], 0.299f);
    EXPECT_EQ(f1[1], 0.587f);
    EXPECT_EQ(f1[2], 0.114f);
    EXPECT_EQ(IM_UtilLuminance::getFloatWeights(0)[2], 0.3333f);
    EXPECT_EQ(IM_UtilLuminance::getUInt16Weights(2)[1], 46884);
    // With a sum of 255, the full weight on the third channel leaves 0 for the other two.
    EXPECT_EQ(IM_UtilLuminance::getUInt8Weights(5)[2], 255);
}

} // namespace
