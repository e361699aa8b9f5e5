/*
 * Checks the numeric helpers against results known by other means: exact polynomials, the standard
 * library's erf and lgamma, fixed byte patterns and the cubic B-spline weights. The tests share no
 * state.
 */
#include "UT_Math.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>

TEST(UT_Math, PolyInterp)
{
    // The line y = 1 + 2x: 0.5 gives 2, and 2, outside the points, extrapolates to 5.
    const float xs2[] = { 0, 1 }, ys2[] = { 1, 3 };
    float v = 0, err = -1;
    UTpolyInterp(xs2, ys2, 2, 0.5f, v, err);
    EXPECT_NEAR(v, 2.0f, 1e-6f);
    UTpolyInterp(xs2, ys2, 2, 2.0f, v, err);
    EXPECT_NEAR(v, 5.0f, 1e-6f);

    // Three points of y = x^2 reproduce x^2 whichever point is nearest.
    const float xs3[] = { -1, 0.5f, 2 }, ys3[] = { 1, 0.25f, 4 };
    for (float x : { -3.0f, -1.0f, 0.2f, 0.5f, 1.3f, 5.0f }) {
        UTpolyInterp(xs3, ys3, 3, x, v, err);
        EXPECT_NEAR(v, x * x, 1e-4f) << x;
    }

    const float one[] = { 7 };
    // A marker: with a single point the value is that point's y and err is left alone, so 42 must
    // survive.
    err = 42;
    UTpolyInterp(one, one, 1, 3.0f, v, err);
    EXPECT_EQ(v, 7.0f);
    EXPECT_EQ(err, 42.0f);
}

TEST(UT_Math, ErrorFunctionAndLogGamma)
{
    EXPECT_EQ(UTerf(0.0), 0.0);
    // Both branches (series below x^2 = 1.5, continued fraction above).
    for (double x : { 0.01, 0.3, 0.9, 1.2, 1.23, 1.25, 1.5, 2.0, 3.5 }) {
        // 1.2 (square 1.44) and 1.23 (square 1.5129) fall on either side of the switch.
        EXPECT_NEAR(UTerf(x), std::erf(x), 3e-7) << x;
        EXPECT_EQ(UTerf(-x), -UTerf(x)) << x;
    }
    EXPECT_NEAR(UTlogGamma(1.0), 0.0, 1e-10);
    EXPECT_NEAR(UTlogGamma(2.0), 0.0, 1e-10);
    EXPECT_NEAR(UTlogGamma(0.5), std::lgamma(0.5), 1e-9);
    EXPECT_NEAR(UTlogGamma(10.0), std::lgamma(10.0), 1e-9);
}

TEST(UT_Math, SwapFloat)
{
    float v = 1.0f;   // 0x3f800000
    float s = UTswapFloat(v);
    unsigned char b[4];
    // The swapped pattern is examined as bytes, since its value as a float says nothing useful.
    // The expected order, high byte first, holds on a little-endian machine.
    std::memcpy(b, &s, 4);
    EXPECT_EQ(b[0], 0x3f);
    EXPECT_EQ(b[1], 0x80);
    EXPECT_EQ(b[3], 0x00);
    float back = UTswapFloat(s);
    EXPECT_EQ(std::memcmp(&back, &v, 4), 0);
}

TEST(UT_Math, Orientation)
{
    // p holds x and y of p0, p1 and p2 in turn.
    struct Case { float p[6]; bool ccw; };
    const Case cases[] = {
        { { 0, 0, 1, 0, 0, 1 }, true },
        { { 0, 0, 0, 1, 1, 0 }, false },
        { { 0, 0, 1, 0, 2, 0 }, true },    // collinear, p2 beyond p1
        { { 0, 0, 2, 0, 1, 0 }, false },   // collinear, p2 between
        { { 0, 0, 1, 0, -1, 0 }, false },  // opposite sides of p0
    };
    for (const Case &c : cases)
        EXPECT_EQ(UTccw(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]), c.ccw);
}

TEST(UT_Math, BsplineForwardDifferencesWalkTheSegment)
{
    const float p[4] = { 1, 4, -2, 3 };
    const int steps = 8;
    float h = 1.0f / steps, f, d1, d2, d3;
    // f starts as the value at t = 0: (1 + 4 * 4 - 2) / 6 = 2.5.
    UTbsplineForwardDifferences(h, p[0], p[1], p[2], p[3], f, d1, d2, d3);
    for (int i = 0; i <= steps; ++i) {
        double t = i * double(h);
        double b0 = (1 - t) * (1 - t) * (1 - t) / 6;
        double b1 = (3 * t * t * t - 6 * t * t + 4) / 6;
        double b2 = (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6;
        double b3 = t * t * t / 6;
        EXPECT_NEAR(f, b0 * p[0] + b1 * p[1] + b2 * p[2] + b3 * p[3], 1e-5) << i;
        // The order matters: each term adds the next difference before that one is advanced. d3
        // stays constant because the curve is cubic.
        f += d1; d1 += d2; d2 += d3;
    }
}
