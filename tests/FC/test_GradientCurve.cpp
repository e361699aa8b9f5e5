/*
 * Checks how a gradient samples its curve into rows of pixels and into single colours. A small
 * helper builds a curve from positions and stop values and hands it to the gradient, and each case
 * then reads rows back as 8-bit, 16-bit or float samples. Buffers are filled with odd starting
 * numbers first, so an assertion can tell a sample that was written from one that was left alone.
 * That is why several checks look at elements beyond or between the written ones, and why a row
 * reused by a later call carries its earlier result along.
 */
#include "FC_Curve.h"
#include "FC_GradientCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

UT_Value
floats(std::vector<float> values)
{
    UT_Value value;
    value.setFloatVector(values);
    return value;
}

// A gradient through the stops, joined by linear segments.
void
setStops(FC_GradientCurve &gradient, int type, const std::vector<float> &positions,
         const std::vector<UT_Value> &colors, int after = 0)
{
    // The curve is a local and is gone once this returns, while the tests sample the gradient
    // afterwards, so they depend on setCurve not needing the pointer later.
    FC_Curve curve(type);
    for (size_t i = 0; i < positions.size(); ++i)
        curve.setKey(colors[i], positions[i], FC_BaseStatic::SPLIT_AFTER);
    curve.setAfterMode(after);
    gradient.setCurve(&curve);
}

} // namespace

TEST(FC_GradientCurve, OneChannelRows)
{
    FC_GradientCurve gradient;
    setStops(gradient, UT_Value::FLOAT, { 0, 1 }, { UT_Value(0.0f), UT_Value(1.0f) });
    EXPECT_EQ(gradient.getNumChannels(), 1);

    unsigned char row[3] = { 9, 9, 9 };
    // Three pixels over 0 to 1 include both ends, so they sample 0, 0.5 and 1. The middle one is
    // 0.5 * 255 = 127.5, which rounds up to 128.
    gradient.fill(3, row, 0, 1, 0);
    EXPECT_EQ(row[0], 0);
    EXPECT_EQ(row[1], 128);
    EXPECT_EQ(row[2], 255);
    gradient.fill(3, row, -1, -0.5f, 0);            // before the first stop
    EXPECT_EQ(row[2], 0);
    gradient.fill(1, row, 0.5f, 7, 0);              // one pixel: the start position
    EXPECT_EQ(row[0], 128);
    // The 0 is left from the previous fill; a count of 1 must not touch the second element.
    EXPECT_EQ(row[1], 0);

    // Without a value after the last stop, a position on it stays unwritten.
    setStops(gradient, UT_Value::FLOAT, { 0, 1 }, { UT_Value(0.0f), UT_Value(1.0f) }, 1);
    // The 7 in the last element is the mark that must survive, because the third pixel falls
    // exactly on the stop at 1.
    unsigned short wide[3] = { 7, 7, 7 };
    gradient.fill(3, wide, 0, 1, 0);
    EXPECT_EQ(wide[0], 0);
    EXPECT_EQ(wide[1], 32768);
    EXPECT_EQ(wide[2], 7);

    // There is nothing to assert here: a zero count and a null row must simply return without
    // touching memory.
    gradient.fill(0, row, 0, 1, 0);
    gradient.fill(3, static_cast<unsigned char *>(nullptr), 0, 1, 0);
}

TEST(FC_GradientCurve, SampleThresholds)
{
    const struct { float v; int eight; int sixteen; } cases[] = {
        { -0.5f, 0, 0 },
        { 0.0f, 0, 0 },
        { 0.998f, 254, 65404 },
        { 0.9981f, 255, 65410 },
        { 0.99999f, 255, 65534 },
        { 0.999993f, 255, 65535 },
        { 0.5f, 128, 32768 },
        { 1.5f, 255, 65535 },
        { NAN, 0, 0 },
    };
    for (const auto &c : cases)
    {
        FC_GradientCurve gradient;
        setStops(gradient, UT_Value::FLOAT, { 0 }, { UT_Value(c.v) });
        unsigned char eight = 1;
        unsigned short sixteen = 1;
        float real = 0;
        gradient.fill(1, &eight, 0, 0, 0);
        gradient.fill(1, &sixteen, 0, 0, 0);
        gradient.fill(1, &real, 0, 0, 0);
        EXPECT_EQ(eight, c.eight) << c.v;
        EXPECT_EQ(sixteen, c.sixteen) << c.v;
        // NaN compares unequal even to itself, so EXPECT_EQ could not pass for that row.
        if (!std::isnan(c.v))
        {
            EXPECT_EQ(real, c.v);                   // floats are not clamped
        }
    }
}

TEST(FC_GradientCurve, ChannelsOfVectorStops)
{
    FC_GradientCurve gradient;
    setStops(gradient, UT_Value::FLOATVEC, { 0, 1 },
             { floats({ 0, 0.2f, 0.4f, 1 }), floats({ 1, 0.2f, 0.8f, 0 }) });
    EXPECT_EQ(gradient.getNumChannels(), 4);

    // The last argument equals the channel count, which asks for all channels interleaved. The
    // vector has one extra element as a guard behind the 2 * 4 samples.
    std::vector<unsigned short> all(2 * 4 + 1, 5);
    gradient.fill(2, all.data(), 0, 1, 4);
    const unsigned short expected[8] = { 0, 13107, 26214, 65535, 65535, 13107, 52428, 0 };
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(all[i], expected[i], 1) << i;
    EXPECT_EQ(all[8], 5);                           // nothing past count * channels

    float third[3];
    // A channel index below the channel count picks that channel alone, one float per pixel: 0.4
    // to 0.8 passes 0.6 halfway.
    gradient.fill(3, third, 0, 1, 2);
    EXPECT_FLOAT_EQ(third[0], 0.4f);
    EXPECT_FLOAT_EQ(third[1], 0.6f);
    EXPECT_FLOAT_EQ(third[2], 0.8f);

    for (int channels : { 2, 3, 5 })
    {
        std::vector<float> stop0(channels, 0.0f), stop1(channels, 1.0f);
        setStops(gradient, UT_Value::FLOATVEC, { 0, 1 }, { floats(stop0), floats(stop1) });
        // The middle of three pixels starts at index channels, and each of its channels lies
        // halfway between 0 and 1.
        std::vector<float> row(3 * channels, -1.0f);
        gradient.fill(3, row.data(), 0, 1, channels);
        for (int k = 0; k < channels; ++k)
            EXPECT_FLOAT_EQ(row[channels + k], 0.5f) << channels;
    }

    // A later stop with a shorter vector leaves the missing channels alone;
    // a longer one writes no more than the gradient's channels.
    setStops(gradient, UT_Value::FLOATVEC, { 0, 1 }, { floats({ 1, 1, 1 }), floats({ 0.5f }) });
    float pixel[4] = { -1, -1, -1, -1 };
    // Position 2 is past the last stop, so the one-element vector there is held without any
    // blending with the first stop.
    gradient.fill(1, pixel, 2, 2, 3);
    EXPECT_FLOAT_EQ(pixel[0], 0.5f);
    EXPECT_EQ(pixel[1], -1.0f);
    setStops(gradient, UT_Value::FLOATVEC, { 0, 1 },
             { floats({ 1, 1, 1 }), floats({ 0, 0, 0, 0, 0, 0 }) });
    float colour[4] = { -1, -1, -1, -1 };
    gradient.getValue(2, colour);
    EXPECT_EQ(colour[2], 0.0f);
    EXPECT_EQ(colour[3], -1.0f);
}

TEST(FC_GradientCurve, WithoutCurve)
{
    FC_GradientCurve gradient;
    EXPECT_EQ(gradient.getNumChannels(), 0);
    float colour[2] = { 3, 3 };
    gradient.getValue(0.5f, colour);
    EXPECT_EQ(colour[0], 3.0f);
    unsigned char row[2] = { 4, 4 };
    gradient.fill(2, row, 0, 1, 0);
    EXPECT_EQ(row[0], 4);

    setStops(gradient, UT_Value::FLOAT, { 0 }, { UT_Value(0.25f) });
    // Position 9 holds the only stop's value, and a one-channel gradient writes one element, so
    // the second keeps its 3.
    gradient.getValue(9, colour);
    EXPECT_EQ(colour[0], 0.25f);
    EXPECT_EQ(colour[1], 3.0f);
    gradient.setCurve(nullptr);
    EXPECT_EQ(gradient.getNumChannels(), 0);
}
