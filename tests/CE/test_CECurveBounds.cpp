// The values Fit finds for a curve, segment by segment, against the same
// curve sampled densely: every kind of segment, far and near keys, and the
// cost that follows the segments rather than the frames they span.

#include "CE_CurveBounds.h"
#include "CE_TestCurve.h"
#include "FC_Bezier.h"
#include "FC_Cubic.h"
#include "FC_Expression.h"
#include "FC_Gamma.h"
#include "FC_Interp.h"
#include "FC_Quintic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

struct Key
{
    float time, value;
};

// Keys at the given frames; segment i is made by segments(i).
std::unique_ptr<CE_TestCurve>
makeCurve(const std::vector<Key> &keys, const std::function<FC_Interp *(int)> &segments)
{
    auto curve = std::make_unique<CE_TestCurve>("c");
    for (const Key &k : keys)
        curve->addKey(k.time, k.value);
    for (int i = 0; i + 1 < int(keys.size()); ++i)
        curve->setSegmentAt(i, segments(i));
    return curve;
}

// The range of the curve over every key and 20000 samples per segment; an
// expression segment, whose values the frame grid gives, at every whole
// frame inside it (the keys of these curves lie on whole frames).
void
denseRange(const CE_TestCurve &curve, float &lo, float &hi)
{
    lo = 1e30f;
    hi = -1e30f;
    auto sample = [&](float t) {
        float v;
        if (curve.evaluate(t, v))
        {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    const int n = curve.getNumKeys();
    for (int i = 0; i < n; ++i)
    {
        float t0, t1, v;
        curve.getKey(i, t0, v);
        sample(t0);
        if (i + 1 == n)
            break;
        curve.getKey(i + 1, t1, v);
        const FC_Interp *segment = curve.getSegmentInterp(i);
        if (segment && segment->getType() == FC_INTERP_EXPRESSION)
        {
            for (float t = t0 + 1; t < t1; t += 1)
                sample(t);
            continue;
        }
        for (int j = 1; j < 20000; ++j)
            sample(float(double(t0) + (double(t1) - t0) * j / 20000));
    }
}

} // namespace

TEST(CECurveBounds, EverySegmentKindMatchesDenseSampling)
{
    struct Case
    {
        const char *name;
        std::vector<Key> keys;
        std::function<FC_Interp *(int)> segment;
    };
    const Case cases[] = {
        {"linear", {{0, 0}, {10, 5}, {30, -2}},
         [](int) { return FC_Interp::create(FC_INTERP_LINEAR); }},
        // A constant segment holds its start up to the next key.
        {"constant", {{0, 1}, {10, 4}, {20, 4}},
         [](int) { return FC_Interp::create(FC_INTERP_CONSTANT); }},
        {"ease far", {{-1e6f, -1}, {1e6f, 1}},
         [](int) { return FC_Interp::create(FC_INTERP_EASE); }},
        {"gamma", {{0, 2}, {40, 7}}, [](int) { return new FC_Gamma(2.5f); }},
        // Slopes that carry the curve past both keys.
        {"cubic overshoot", {{0, 0}, {10, 1}, {25, 0}},
         [](int i) { return new FC_Cubic(i == 0 ? 0.6f : -0.3f, i == 0 ? 0.4f : -0.5f); }},
        {"cubic far", {{-1e6f, 0}, {1e6f, 1}}, [](int) { return new FC_Cubic(2e-6f, 2e-6f); }},
        {"quintic", {{0, 0}, {50, 3}}, [](int) { return new FC_Quintic(0.4f, 0.3f, 0.02f, -0.02f); }},
        {"bezier overshoot", {{0, 0}, {12, 2}},
         [](int) { return new FC_Bezier(0.2f, 6.0f, 0.8f, 6.0f); }},
        // An expression that peaks between whole frames.
        {"expression", {{0, 0}, {100, 0}},
         [](int) { return new FC_Expression("9 - ($F - 33.4) * ($F - 33.4) / 100"); }},
        // A rise whose end key starts an expression of another value.
        {"linear into an expression", {{0, 0}, {2, 5}, {20, 0}},
         [](int i) -> FC_Interp * {
             return i == 0 ? FC_Interp::create(FC_INTERP_LINEAR) : new FC_Expression("0");
         }},
        {"mixed", {{0, 0}, {10, 1}, {30, 1}, {60, -1}},
         [](int i) -> FC_Interp * {
             if (i == 0)
                 return new FC_Cubic(0.5f, -0.5f);
             if (i == 1)
                 return new FC_Expression("($F - 20.5) * ($F - 20.5) / 10 - 2");
             return FC_Interp::create(FC_INTERP_EASEOUT);
         }},
    };
    for (const Case &c : cases)
    {
        auto curve = makeCurve(c.keys, c.segment);
        float lo, hi;
        denseRange(*curve, lo, hi);
        // Every curve of the table takes more than one value.
        ASSERT_LT(lo, hi) << c.name;
        bool any = false;
        float vmin = 0, vmax = 0;
        CEcurveValueBounds(*curve, 800, any, vmin, vmax);
        ASSERT_TRUE(any) << c.name;
        // As far out as dense sampling goes, within a ten-thousandth of the
        // range.
        const float tolerance = (hi - lo) * 0.0001f;
        EXPECT_NEAR(vmin, lo, tolerance) << c.name;
        EXPECT_NEAR(vmax, hi, tolerance) << c.name;
    }
}

// A curve stretched a thousand times in time is bounded with no more
// evaluations (its refinement may run out of float frames sooner), unless
// its segments are expressions.
TEST(CECurveBounds, CostFollowsTheSegmentsNotTheirSpan)
{
    const int kinds[] = {FC_INTERP_LINEAR, FC_INTERP_EASE, FC_INTERP_CUBIC, FC_INTERP_BEZIER,
                         FC_INTERP_QUINTIC};
    for (int kind : kinds)
    {
        int counts[2];
        for (int stretch = 0; stretch < 2; ++stretch)
        {
            const float s = stretch ? 1000.0f : 1.0f;
            auto curve = makeCurve({{0, 0}, {100 * s, 3}, {150 * s, -1}},
                                   [kind](int) { return FC_Interp::create(kind); });
            bool any = false;
            float vmin, vmax;
            ASSERT_EQ(curve->getNumKeys(), 3);
            CEcurveValueBounds(*curve, 800, any, vmin, vmax);
            counts[stretch] = curve->myEvaluations;
        }
        EXPECT_LE(counts[1], counts[0]) << kind;
        // The three keys and at most 62 samples a segment.
        EXPECT_LE(counts[0], 3 + 2 * 62) << kind;
    }
}

// Curves of many short segments, and curves of one key or none, are
// sampled on the frame grid, never more than once per canvas column.
TEST(CECurveBounds, ManySegmentsAndSingleKeysUseTheGrid)
{
    CE_TestCurve many("many");
    for (int k = 0; k <= 1000; ++k)
        many.addKey(float(k), k == 500 ? 9.0f : 0.0f);
    bool any = false;
    float vmin, vmax;
    CEcurveValueBounds(many, 400, any, vmin, vmax);
    EXPECT_LE(many.myEvaluations, 400);
    EXPECT_EQ(vmin, 0.0f);

    CE_TestCurve one("one");
    one.addKey(7, 2);
    any = false;
    CEcurveValueBounds(one, 800, any, vmin, vmax);
    EXPECT_EQ(one.myEvaluations, 1);
    EXPECT_EQ(vmin, 2.0f);
    EXPECT_EQ(vmax, 2.0f);

    CE_TestCurve none("none", 4.0f);
    any = false;
    CEcurveValueBounds(none, 800, any, vmin, vmax);
    EXPECT_EQ(none.myEvaluations, 1);
    EXPECT_EQ(vmax, 4.0f);
}
