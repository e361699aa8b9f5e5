/*
 * Checks the cubic curve functions against values worked out by hand and against dense searches
 * along the curve. A curve is a flat list of knot, control, control, knot and so on, so n segments
 * take 3n + 1 points and knot i is point 3i. The parameter runs from 0 to n, its whole part
 * choosing the segment. Most tests take their curves from the small builders below, and functions
 * such as insertKnot, flatten and offset change the list they are given, so a copy is kept where
 * the old shape is needed.
 */
#include "UT_BezierUtil.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

typedef UT_SplineUtil::Points Points;

UT_Value pt(float x, float y)
{
    const float xy[2] = { x, y };
    return UT_Value(2, xy);
}

Points curve(std::initializer_list<std::pair<float, float>> xy)
{
    Points p;
    for (const auto &v : xy)
        p.push_back(pt(v.first, v.second));
    return p;
}

// One segment: (0, 0), controls (0, 1) and (1, 1), to (1, 0).
Points arch() { return curve({ { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } }); }

// Straight lines with evenly spaced controls: the parameter is linear.
Points line3() { return curve({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 } }); }
// Two segments with knots at x = 0, 3 and 6. x is three times the parameter, so 1.5 lies at x =
// 4.5; the expected lengths, samples and nearest points on this line follow from that.
Points line6()
{
    return curve({ { 0, 0 }, { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 6, 0 } });
}

} // namespace

TEST(UT_BezierUtil, EvaluateAndSplit)
{
    UT_BezierUtil b;
    Points p = arch();
    float out[2];
    // At 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8: x = 3/8 + 1/8 = 0.5 and y = 3/8 + 3/8 =
    // 0.75.
    b.evaluate(p, 0.5f, out);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], 0.75f);
    b.evaluate(p, 1.0f, out);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 0.0f);

    // Within 0.00001 above a knot: the knot itself, without the cubic.
    Points odd = curve({ { 0, 0 }, { 100, 100 }, { 200, -100 }, { 7, 7 }, { 9, 9 }, { 9, 9 }, { 9, 9 } });
    b.evaluate(odd, 1.000005f, out);
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(out[1], 7.0f);
    // Just outside the snapping distance the cubic is evaluated: x is about 3 * 0.00002 * 100 =
    // 0.006, small but not the knot's 0.
    b.evaluate(odd, 0.00002f, out);
    EXPECT_NE(out[0], 0.0f);

    // Splitting keeps the curve: the new knot is the old point at 0.5 and
    // later parameters shift by one.
    EXPECT_TRUE(b.insertKnot(p, 0.5f));
    // A split replaces 4 points by 7, two segments sharing the new knot at index 3.
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(UT_BezierUtil::numSegments(p), 2);
    EXPECT_FLOAT_EQ(p[3].getFloatElement(0), 0.5f);
    EXPECT_FLOAT_EQ(p[3].getFloatElement(1), 0.75f);
    b.evaluate(p, 2.0f, out);
    EXPECT_EQ(out[0], 1.0f);
    Points q = arch();
    float a[2];
    // All three parameters lie below the split at 0.5, so they fall in the new first segment,
    // where the old t has become 2t.
    for (float t : { 0.1f, 0.3f, 0.45f }) {
        b.evaluate(q, t, a);
        b.evaluate(p, t * 2.0f, out);
        EXPECT_NEAR(out[0], a[0], 1e-6f);
        EXPECT_NEAR(out[1], a[1], 1e-6f);
    }

    UT_Value in[4] = { pt(0, 0), pt(0, 1), pt(1, 1), pt(1, 0) }, l[4], r[4];
    b.splitCubic(in, l, r, 0.25f);
    // The first control of the left part lies a quarter of the way from (0, 0) to (0, 1).
    EXPECT_FLOAT_EQ(l[1].getFloatElement(1), 0.25f);
    EXPECT_EQ(l[3].getFloatElement(0), r[0].getFloatElement(0));
    EXPECT_EQ(r[3].getFloatElement(0), 1.0f);

    EXPECT_EQ(UT_BezierUtil::knotPoint(p, 1), &p[3]);
    // With two segments, index 3 is out of range and gives null.
    EXPECT_EQ(UT_BezierUtil::segmentPoints(p, 3), nullptr);
}

TEST(UT_BezierUtil, FlatnessAndFlatten)
{
    UT_BezierUtil b;
    struct Case { Points seg; float tol; bool flat; };
    // The ends of arch() are exactly one unit apart, so it doesn't profit from the rule for close
    // ends, while 0.9 does. The arch of 10 units is not flat at 0.1 yet counts as flat at a
    // tolerance of 0. In the last two cases a control 0.05 off the line passes at 0.1 and one 0.2
    // off fails.
    const Case cases[] = {
        { line3(), 0.1f, true },
        { arch(), 0.1f, false },
        // End points within one unit of each other in both axes.
        { curve({ { 0, 0 }, { 0, 50 }, { 0.9f, 50 }, { 0.9f, 0.9f } }), 0.1f, true },
        { curve({ { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 } }), 0.1f, false },
        { curve({ { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 } }), 0.0f, true },
        { curve({ { 0, 0 }, { 3, 0.05f }, { 6, -0.05f }, { 9, 0 } }), 0.1f, true },
        { curve({ { 0, 0 }, { 3, 0.2f }, { 6, -0.05f }, { 9, 0 } }), 0.1f, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(b.isSegmentFlat(&c.seg[0], c.tol), c.flat);

    Points straight = line6();
    EXPECT_TRUE(b.flatten(straight, 0.1f));
    // Flat segments lose their controls: of 7 points the knots at 0, 3 and 6 remain, so the result
    // is a plain list of knots.
    ASSERT_EQ(straight.size(), 3u);
    EXPECT_EQ(straight[1].getFloatElement(0), 3.0f);
    EXPECT_EQ(straight[2].getFloatElement(0), 6.0f);

    // A curved segment becomes a polyline of knots on the curve.
    Points bend = curve({ { 0, 0 }, { 0, 100 }, { 100, 100 }, { 100, 0 } });
    // flatten works in place, so the curve is kept for the comparison below.
    const Points orig = bend;
    b.flatten(bend, 0.05f);
    ASSERT_GT(bend.size(), 4u);
    EXPECT_EQ(bend.front().getFloatElement(0), 0.0f);
    EXPECT_EQ(bend.back().getFloatElement(0), 100.0f);
    for (const UT_Value &k : bend) {
        float best = 1e30f, pos[2];
        // The curve moves at most 300 units per unit of parameter, so neighbouring samples are at
        // most 0.075 apart. A knot on the curve is then within 0.0375 of a sample, below the limit
        // of 0.05.
        for (int i = 0; i <= 4000; ++i) {
            b.evaluate(orig, i / 4000.0f, pos);
            best = std::fmin(best, std::hypot(pos[0] - k.getFloatElement(0),
                                              pos[1] - k.getFloatElement(1)));
        }
        EXPECT_LT(best, 0.05f);
    }

    // Negative tolerance and non-finite points still end.
    Points neg = curve({ { 0, 0 }, { 0, 1000 }, { 1000, 1000 }, { 1000, 0 } });
    b.flatten(neg, -1.0f);
    EXPECT_GT(neg.size(), 2u);
    Points nan = curve({ { 0, 0 }, { NAN, 5 }, { 10, 10 }, { 20, 0 } });
    b.flatten(nan, 0.1f);
    // A control that is not a number doesn't lead to endless splitting: just the two end knots are
    // left.
    EXPECT_EQ(nan.size(), 2u);

    Points empty;
    b.flatten(empty, 0.1f);
    EXPECT_TRUE(empty.empty());
}

TEST(UT_BezierUtil, Sample)
{
    UT_BezierUtil b;
    UT_SplineUtil::Samples out(1, { { -1, -1 } });
    // Four samples over two segments are 2 / 4 = 0.5 apart, so the end of the curve at 2 is not
    // among them.
    EXPECT_TRUE(b.sample(line6(), 4, out));   // parameters 0, 0.5, 1.0, 1.5
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0][0], -1.0f);               // appended, not cleared
    const float expect[4] = { 0, 1.5f, 3, 4.5f };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(out[i + 1][0], expect[i]);
        EXPECT_EQ(out[i + 1][1], 0.0f);
    }
    UT_SplineUtil::Samples none;
    b.sample(Points(), 4, none);
    EXPECT_TRUE(none.empty());
}

TEST(UT_BezierUtil, Lengths)
{
    UT_BezierUtil b;
    Points line = line3();
    for (float tol : { 0.5f, 0.01f, 1e-6f }) {
        EXPECT_FLOAT_EQ(b.arcLength(line, 0, 1, tol), 3.0f);
        // Swapped limits give the same length with a minus sign.
        EXPECT_FLOAT_EQ(b.arcLength(line, 1, 0, tol), -3.0f);
    }

    // Within one segment (both ends between knots) and across segments.
    Points two = line6();
    struct Case { float a, b, len; };
    // Each length is 3 * (b - a): from 0.25 to 2 it is 5.25, and from 1.9 back to 0.1 it is -5.4.
    const Case cases[] = {
        { 0.2f, 0.7f, 1.5f }, { 0.5f, 1.5f, 3.0f }, { 0.25f, 2.0f, 5.25f },
        { 0.0f, 1.5f, 4.5f }, { 1.5f, 1.5f, 0.0f }, { 1.9f, 0.1f, -5.4f },
    };
    for (const Case &c : cases)
        EXPECT_NEAR(b.arcLength(two, c.a, c.b, 1e-4f), c.len, 1e-5f) << c.a << " " << c.b;
    // 0.999995 counts as knot 1.
    EXPECT_EQ(b.arcLength(two, 0.999995f, 2.0f, 1e-4f), b.segmentLength(&two[3], 1e-4f));

    // The cubic quarter circle of radius 100 (arc 157.0796) is 157.1017 long;
    // each flat piece may add up to the tolerance. A zero tolerance ends too.
    const float k = 55.22847f;
    Points quarter = curve({ { 100, 0 }, { 100, k }, { k, 100 }, { 0, 100 } });
    EXPECT_NEAR(b.segmentLength(&quarter[0], 1e-3f), 157.1017f, 0.02f);
    EXPECT_NEAR(b.segmentLength(&quarter[0], 1e-5f), 157.1017f, 5e-4f);
    EXPECT_NEAR(b.segmentLength(&quarter[0], 0.0f), 157.1017f, 2e-4f);

    // Parameter at an arc length, forwards and backwards; the search stops
    // at the ends of the curve.
    struct Find { float start, length, param; };
    // The result is start + length / 3, held between 0 and 2: 0.5 + 2.5 / 3 gives 4/3, 2 - 4.5 / 3
    // gives 0.5, and a length of 100 ends at 2.
    const Find finds[] = {
        { 0.0f, 1.5f, 0.5f }, { 0.5f, 3.0f, 1.5f }, { 0.5f, 2.5f, 4.0f / 3.0f },
        { 1.5f, -3.0f, 0.5f }, { 2.0f, -4.5f, 0.5f }, { 0.5f, 100.0f, 2.0f },
        { 1.5f, -100.0f, 0.0f }, { 1.0f, 3.0f, 2.0f },
    };
    for (const Find &f : finds)
        EXPECT_NEAR(b.findParameter(two, f.start, f.length, 1e-4f), f.param, 1e-4f)
            << f.start << " " << f.length;
    // No simple formula gives the parameter here, so the answer is measured again with arcLength
    // and has to come back as 50.
    const float t = b.findParameter(quarter, 0.0f, 50.0f, 1e-4f);
    EXPECT_NEAR(b.arcLength(quarter, 0.0f, t, 1e-4f), 50.0f, 1e-3f);
}

TEST(UT_BezierUtil, NearestPoint)
{
    UT_BezierUtil b;
    // An empty curve gives parameter 0.
    EXPECT_EQ(b.nearestPoint(Points(), pt(1, 1)), 0.0f);

    Points two = line6();
    EXPECT_NEAR(b.nearestPoint(two, pt(1.5f, 2)), 0.5f, 1e-4f);
    EXPECT_NEAR(b.nearestPoint(two, pt(4.5f, -1)), 1.5f, 1e-4f);
    EXPECT_NEAR(b.nearestPoint(two, pt(-5, 0)), 0.0f, 1e-6f);
    // Past the end no root lies in the last segment: its candidate 0.9999.
    EXPECT_NEAR(b.nearestPoint(two, pt(50, 0)), 1.9999f, 1e-5f);

    // Against a brute-force search on a curved path.
    Points s = curve({ { 0, 0 }, { 0, 40 }, { 60, 40 }, { 60, 0 }, { 60, -40 }, { 120, -40 }, { 120, 0 } });
    // The path bends up and then down, and the targets lie above the first arch, inside the second
    // and close to the knot between them.
    for (auto target : { std::make_pair(30.0f, 50.0f), std::make_pair(90.0f, -10.0f),
                         std::make_pair(58.0f, 3.0f) }) {
        float bestT = 0, best = 1e30f, pos[2];
        // The search steps by 2 / 20000 = 0.0001, finer than the 0.002 allowed for the parameter
        // below.
        for (int i = 0; i <= 20000; ++i) {
            float u = 2.0f * i / 20000.0f;
            b.evaluate(s, u, pos);
            float d = std::hypot(pos[0] - target.first, pos[1] - target.second);
            if (d < best) {
                best = d;
                bestT = u;
            }
        }
        float t = b.nearestPoint(s, pt(target.first, target.second));
        b.evaluate(s, t, pos);
        EXPECT_NEAR(std::hypot(pos[0] - target.first, pos[1] - target.second), best, 1e-3f);
        // Near the closest point the distance hardly changes with the parameter, so the parameter
        // gets a wider limit than the distance.
        EXPECT_NEAR(t, bestT, 2e-3f);
    }
}

TEST(UT_SplineUtil, OffsetsOutlineOutwards)
{
    UT_BezierUtil b;
    // A corner moves by d along its diagonal, which is s = 2 / 1.414, about 1.414, in x and in y.
    // The corner (10, 0) goes to about (11.414, -1.414).
    const float d = 2.0f, s = d / std::sqrt(2.0f);
    // Counter-clockwise and clockwise squares move their corners to the
    // same outside positions.
    Points ccw = curve({ { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 0 } });
    Points cw = curve({ { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 }, { 0, 0 } });
    EXPECT_TRUE(b.offset(ccw, d));
    EXPECT_TRUE(b.offset(cw, d));
    struct Corner { float x, y, ox, oy; };
    const Corner corners[] = {
        { 0, 0, -s, -s }, { 10, 0, 10 + s, -s }, { 10, 10, 10 + s, 10 + s }, { 0, 10, -s, 10 + s },
    };
    for (const Points *p : { &ccw, &cw }) {
        for (const UT_Value &v : *p) {
            // offset leaves the position in elements 0 and 1 and adds the moved position as
            // elements 2 and 3.
            ASSERT_EQ(v.getVectorSize(), 4);
            bool found = false;
            for (const Corner &c : corners)
                if (v.getFloatElement(0) == c.x && v.getFloatElement(1) == c.y) {
                    EXPECT_NEAR(v.getFloatElement(2), c.ox, 1e-5f);
                    EXPECT_NEAR(v.getFloatElement(3), c.oy, 1e-5f);
                    found = true;
                }
            // Without this check a point whose original position had changed would match no corner
            // and pass unnoticed.
            EXPECT_TRUE(found);
        }
    }
    // Too few points: unchanged.
    Points tiny = curve({ { 0, 0 }, { 1, 1 }, { 0, 0 } });
    b.offset(tiny, 1);
    EXPECT_EQ(tiny[0].getVectorSize(), 2);
}
