// The transform handles' maths over the six orders: a pivot change and a
// scale change that leave the image (or its centre, or an edge) in place
// once the offset takes up the difference, offsets that move the image by
// the displacement asked for, and the guards against zero scales.

#include "CIV_TransformMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void
apply(const CIV_TransformValues &v, float &x, float &y)
{
    UT_Matrix3 m;
    CIVbuildTransform(v, m);
    m.transform(x, y);
}

CIV_TransformValues
sample(int order, float rotate)
{
    CIV_TransformValues v;
    v.order = order;
    v.rotate = rotate;
    v.scale[0] = 1.7f;
    v.scale[1] = 0.6f;
    v.offset[0] = 35.0f;
    v.offset[1] = -12.0f;
    v.pivot[0] = 120.0f;
    v.pivot[1] = 80.0f;
    return v;
}

// The image corners of a 400 x 300 view.
const float theCorners[4][2] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}};

} // namespace

TEST(CIVTransformMath, OrdersComposeTheirSteps)
{
    // A point far from everything, each order's steps taken by hand.
    const CIV_TransformValues v = sample(0, 90.0f);
    struct Case
    {
        int order;
        float x, y;
    };
    // (10, 20) with pivot (120, 80), scale (1.7, 0.6), rotate 90 (x,y -> -y,x),
    // offset (35, -12).
    const Case cases[] = {
        // S R: (-110,-60) -> (-187,-36) -> (36,-187) -> +pivot (156,-107) + off
        {0, 191.0f, -119.0f},
        // R S: (-110,-60) -> (60,-110) -> (102,-66) -> (222,14) + off
        {1, 257.0f, 2.0f},
        // off first: (45,8) -> (-75,-72) -> S (-127.5,-43.2) -> R (43.2,-127.5) -> +p
        {2, 163.2f, -47.5f},
        // (-75,-72) -> R (72,-75) -> S (122.4,-45) -> +p
        {3, 242.4f, 35.0f},
        // S (-187,-36) + off (-152,-48) -> R (48,-152) + p
        {4, 168.0f, -72.0f},
        // R (60,-110) + off (95,-122) -> S (161.5,-73.2) + p
        {5, 281.5f, 6.8f},
        {9, 191.0f, -119.0f},
    };
    for (const Case &c : cases)
    {
        CIV_TransformValues w = v;
        w.order = c.order;
        float x = 10.0f, y = 20.0f;
        apply(w, x, y);
        EXPECT_NEAR(x, c.x, 1e-3) << "order " << c.order;
        EXPECT_NEAR(y, c.y, 1e-3) << "order " << c.order;
    }
}

TEST(CIVTransformMath, OffsetsAbsorbPivotAndScaleChangesInEveryOrder)
{
    for (int order = 0; order < 6; ++order)
        for (float rotate : {0.0f, 33.0f, -170.0f})
        {
            SCOPED_TRACE(::testing::Message() << "order " << order << ", rotate " << rotate);
            const CIV_TransformValues before = sample(order, rotate);
            UT_Matrix3 m;
            CIVbuildTransform(before, m);

            // The offset change moves the image by the displacement.
            CIV_TransformValues moved = before;
            float dx = 13.0f, dy = -7.0f;
            CIVtoOffsetSpace(before, dx, dy);
            moved.offset[0] += dx;
            moved.offset[1] += dy;
            for (const auto &c : theCorners)
            {
                float x0 = c[0], y0 = c[1], x1 = c[0], y1 = c[1];
                apply(before, x0, y0);
                apply(moved, x1, y1);
                EXPECT_NEAR(x1 - x0, 13.0f, 1e-2);
                EXPECT_NEAR(y1 - y0, -7.0f, 1e-2);
            }

            // A new pivot leaves every point of the image where it was.
            CIV_TransformValues pivoted = before;
            pivoted.pivot[0] = 310.0f;
            pivoted.pivot[1] = 20.0f;
            CIVkeepPoint(m, pivoted, 200.0f, 150.0f, dx, dy);
            pivoted.offset[0] += dx;
            pivoted.offset[1] += dy;
            for (const auto &c : theCorners)
            {
                float x0 = c[0], y0 = c[1], x1 = c[0], y1 = c[1];
                apply(before, x0, y0);
                apply(pivoted, x1, y1);
                EXPECT_NEAR(x1, x0, 2e-2);
                EXPECT_NEAR(y1, y0, 2e-2);
            }

            // A new scale keeps the centre.
            CIV_TransformValues scaled = before;
            scaled.scale[0] = 0.4f;
            scaled.scale[1] = 2.5f;
            CIVkeepPoint(m, scaled, 200.0f, 150.0f, dx, dy);
            scaled.offset[0] += dx;
            scaled.offset[1] += dy;
            float x0 = 200.0f, y0 = 150.0f, x1 = 200.0f, y1 = 150.0f;
            apply(before, x0, y0);
            apply(scaled, x1, y1);
            EXPECT_NEAR(x1, x0, 2e-2);
            EXPECT_NEAR(y1, y0, 2e-2);
        }
}

TEST(CIVTransformMath, AnEdgeScaleKeepsTheOppositeEdge)
{
    // Unrotated, a change of the x scale anchored on the right edge's middle
    // keeps the whole right edge.
    for (int order = 0; order < 6; ++order)
    {
        SCOPED_TRACE(::testing::Message() << "order " << order);
        const CIV_TransformValues before = sample(order, 0.0f);
        UT_Matrix3 m;
        CIVbuildTransform(before, m);
        CIV_TransformValues after = before;
        after.scale[0] = 0.9f;
        float dx, dy;
        CIVkeepPoint(m, after, 400.0f, 150.0f, dx, dy);
        after.offset[0] += dx;
        after.offset[1] += dy;
        for (float y : {0.0f, 300.0f})
        {
            float x0 = 400.0f, y0 = y, x1 = 400.0f, y1 = y;
            apply(before, x0, y0);
            apply(after, x1, y1);
            EXPECT_NEAR(x1, x0, 2e-2);
            EXPECT_NEAR(y1, y0, 2e-2);
        }
        float lx0 = 0.0f, ly0 = 0.0f, lx1 = 0.0f, ly1 = 0.0f;
        apply(before, lx0, ly0);
        apply(after, lx1, ly1);
        EXPECT_GT(std::fabs(lx1 - lx0), 1.0f) << "the dragged edge moves";
    }
}

TEST(CIVTransformMath, AnglesAndTheirWrap)
{
    EXPECT_FLOAT_EQ(CIVangleOf(0.0f, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(CIVangleOf(0.000009f, -0.000009f), 0.0f) << "on the pivot";
    EXPECT_NEAR(CIVangleOf(0.0f, 2.0f), 90.0f, 1e-4);
    EXPECT_NEAR(CIVangleOf(-1.0f, -0.0001f), -179.994f, 1e-2);
    // From 170 to -170 is 20 degrees on, not 340 back.
    EXPECT_FLOAT_EQ(CIVwrapDelta(-170.0f - 170.0f), 20.0f);
    EXPECT_FLOAT_EQ(CIVwrapDelta(170.0f + 170.0f), -20.0f);
    EXPECT_FLOAT_EQ(CIVwrapDelta(180.0f), 180.0f);
    EXPECT_FLOAT_EQ(CIVwrapDelta(-45.0f), -45.0f);
}

TEST(CIVTransformMath, ZeroScalesGiveFiniteValues)
{
    struct Case
    {
        const char *what;
        int order;
        float sx, sy;
    };
    const Case cases[] = {
        {"order 2, zero x scale", 2, 0.0f, 1.0f},
        {"order 3, both zero", 3, 0.0f, 0.0f},
        {"order 4, zero y scale", 4, 1.0f, 0.0f},
        {"order 5, tiny scale", 5, 1e-7f, 1e-7f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        CIV_TransformValues v = sample(c.order, 20.0f);
        v.scale[0] = c.sx;
        v.scale[1] = c.sy;
        float dx = 5.0f, dy = 5.0f;
        CIVtoOffsetSpace(v, dx, dy);
        EXPECT_TRUE(std::isfinite(dx) && std::isfinite(dy));
        if (c.order != 4)
        {
            // Singular: the offset stays, rather than moving by the
            // uninverted matrix.
            EXPECT_EQ(dx, 0.0f);
            EXPECT_EQ(dy, 0.0f);
        }
        float px, py;
        UT_Matrix3 m;
        CIVbuildTransform(v, m);
        CIVpivotPoint(v, m, px, py);
        EXPECT_TRUE(std::isfinite(px) && std::isfinite(py));
        float ux, uy;
        CIVpivotFromPoint(v, 3.0f, 4.0f, ux, uy);
        EXPECT_TRUE(std::isfinite(ux) && std::isfinite(uy));
    }
    // A press on the centre's row or column keeps that axis's scale.
    EXPECT_FLOAT_EQ(CIVscaleRatio(1.5f, 0.0f, 0.3f), 1.5f);
    EXPECT_FLOAT_EQ(CIVscaleRatio(1.5f, 9e-6f, 0.3f), 1.5f);
    EXPECT_FLOAT_EQ(CIVscaleRatio(1.5f, 0.1f, 0.2f), 3.0f);
}
