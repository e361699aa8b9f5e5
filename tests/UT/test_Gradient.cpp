#include "UT_Colors.h"
#include "UT_GradientColor.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

const UT_GradientColor theGreyRamp(UT_Color::RGB, UT_BLACK, UT_WHITE);

} // namespace

TEST(UT_GradientColor, FillsEightBitRows)
{
    std::vector<unsigned char> row(3 * 256 + 4, 0xAA);
    theGreyRamp.fill(256, row.data(), 0.0f, 1.0f, 3);
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(row[3 * i + c], i) << "pixel " << i;
    EXPECT_EQ(row[768], 0xAA);   // nothing past 3 * count

    // One channel: count values, the green component only.
    UT_GradientColor red(UT_Color::RGB, UT_BLACK, UT_RED);
    std::vector<unsigned char> one(257, 0xAA);
    red.fill(256, one.data(), 0.0f, 1.0f, 1);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(one[i], 0);
    EXPECT_EQ(one[256], 0xAA);
    red.fill(256, one.data(), 0.0f, 1.0f, 0);
    EXPECT_EQ(one[255], 255);
    EXPECT_EQ(one[128], 128);

    // Count 1 takes the start position; reversed positions run backwards.
    unsigned char px[3] = { 1, 2, 3 };
    theGreyRamp.fill(1, px, 0.5f, 1.0f, 3);
    EXPECT_EQ(px[0], 128);
    EXPECT_EQ(px[2], 128);
    unsigned char back[3];
    theGreyRamp.fill(3, back, 1.0f, 0.0f, 2);
    EXPECT_EQ(back[0], 255);
    EXPECT_EQ(back[1], 128);
    EXPECT_EQ(back[2], 0);

    // Nothing is written for a null row, a count below 1 or a bad channel.
    unsigned char keep[3] = { 7, 7, 7 };
    theGreyRamp.fill(0, keep, 0.0f, 1.0f, 3);
    theGreyRamp.fill(-4, keep, 0.0f, 1.0f, 3);
    theGreyRamp.fill(1, keep, 1.0f, 1.0f, 4);
    theGreyRamp.fill(1, keep, 1.0f, 1.0f, -1);
    theGreyRamp.fill(3, static_cast<unsigned char *>(nullptr), 0.0f, 1.0f, 3);
    EXPECT_EQ(keep[0], 7);
    EXPECT_EQ(keep[2], 7);
}

TEST(UT_GradientColor, FillsSixteenBitAndFloatRows)
{
    std::vector<unsigned short> row16(3 * 5);
    theGreyRamp.fill(5, row16.data(), 0.0f, 1.0f, 3);
    const unsigned short expect16[5] = { 0, 16384, 32768, 49151, 65535 };
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(row16[3 * i + c], expect16[i]) << i;

    std::vector<float> rowf(5);
    theGreyRamp.fill(5, rowf.data(), 0.0f, 1.0f, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(rowf[i], 0.25f * i);

    // Past the end the ramp extrapolates and then clamps.
    float f3[3];
    theGreyRamp.fill(1, f3, 2.0f, 2.0f, 3);
    EXPECT_EQ(f3[0], 1.0f);
    unsigned short w16;
    theGreyRamp.fill(1, &w16, 1.0f, 1.0f, 2);
    EXPECT_EQ(w16, 65535);
}

TEST(UT_GradientColor, InterpolatesInItsSpace)
{
    // Hues are plain numbers: 350 to 10 passes through cyan, not red.
    UT_GradientColor hsv(UT_Color::HSV, UT_Color(UT_Color::HSV, 350, 1, 1),
                         UT_Color(UT_Color::HSV, 10, 1, 1));
    UT_Color mid;
    hsv.getColor(0.5f, mid);
    EXPECT_EQ(mid.getType(), UT_Color::HSV);
    EXPECT_NEAR(mid[0], 180.0f, 1e-4f);
    float rgb[3];
    hsv.getValue(0.5f, rgb);
    EXPECT_NEAR(rgb[0], 0.0f, 1e-5f);
    EXPECT_NEAR(rgb[1], 1.0f, 1e-5f);
    EXPECT_NEAR(rgb[2], 1.0f, 1e-5f);
    EXPECT_EQ(hsv.getNumChannels(), 3);

    // A saturation that falls near zero gets hue 0 (the clamping rule).
    UT_GradientColor hsl(UT_Color::HSL, UT_Color(UT_Color::HSL, 100, 0.5f, 0.5f),
                         UT_Color(UT_Color::HSL, 200, -0.5f, 0.5f));
    UT_Color grey;
    hsl.getColor(0.5f, grey);
    EXPECT_EQ(grey[0], 0.0f);

    // Extrapolation, then clamping: 0.2 + 3 * 0.4 = 1.4 becomes 1.
    UT_GradientColor g(UT_Color::RGB, UT_GREY20, UT_Color(UT_Color::RGB, 0.6f, 0.6f, 0.6f));
    UT_Color far;
    g.getColor(3.0f, far);
    EXPECT_EQ(far[0], 1.0f);

    // The ends are held in the interpolation space; changing it converts them.
    UT_GradientColor s(UT_Color::HSV, UT_RED, UT_BLUE);   // hue 0 to 240
    s.getColor(0.5f, mid);
    EXPECT_NEAR(mid[0], 120.0f, 1e-4f);   // green
    s.setSpace(UT_Color::RGB);
    s.getValue(0.5f, rgb);
    EXPECT_NEAR(rgb[0], 0.5f, 1e-6f);
    EXPECT_NEAR(rgb[1], 0.0f, 1e-6f);
    EXPECT_NEAR(rgb[2], 0.5f, 1e-6f);
    s.setColors(UT_Color(UT_Color::HSV, 0, 0, 1), UT_BLACK);
    EXPECT_EQ(s.getSpace(), UT_Color::RGB);
    s.getValue(0.25f, rgb);
    EXPECT_NEAR(rgb[1], 0.75f, 1e-6f);

    UT_GradientColor def;
    def.getValue(0.7f, rgb);
    EXPECT_EQ(rgb[0], 0.0f);
}

TEST(UT_GradientColor, SaturatesOutsideTheRgbCube)
{
    // YIQ with a strong I gives red above 1 and blue below 0 after the
    // conversion; the integer rows saturate instead of wrapping.
    UT_GradientColor yiq(UT_Color::YIQ, UT_Color(UT_Color::YIQ, 0.5f, 0.59f, 0),
                         UT_Color(UT_Color::YIQ, 0.5f, 0.59f, 0));
    unsigned char p8[3];
    unsigned short p16[3];
    float pf[3];
    yiq.fill(1, p8, 0.0f, 0.0f, 3);
    yiq.fill(1, p16, 0.0f, 0.0f, 3);
    yiq.fill(1, pf, 0.0f, 0.0f, 3);
    ASSERT_GT(pf[0], 1.0f);
    ASSERT_LT(pf[2], 0.0f);
    EXPECT_EQ(p8[0], 255);
    EXPECT_EQ(p8[2], 0);
    EXPECT_EQ(p16[0], 65535);
    EXPECT_EQ(p16[2], 0);
}
