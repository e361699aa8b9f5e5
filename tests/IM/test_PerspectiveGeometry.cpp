// The plane geometry of the corner-pin transforms: the unit-square-to-quad
// matrix, polygon clipping, the quad edge table's row spans and the
// integer segment intersection.

#include "IM_QuadEdgeTable.h"
#include "IM_UtilTransformPerspective.h"
#include "UT_Matrix3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void
expectMapsCorners(const float q[8])
{
    UT_Matrix3 m;
    IM_UtilTransformPerspective::squareToQuad(q, m);
    const float square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
    {
        float x = square[k][0], y = square[k][1];
        m.project(x, y);
        EXPECT_NEAR(x, q[2 * k], 1e-4) << "corner " << k;
        EXPECT_NEAR(y, q[2 * k + 1], 1e-4) << "corner " << k;
    }
}

TEST(IMPerspectiveGeometry, SquareToQuad)
{
    const float unit[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    UT_Matrix3 m;
    IM_UtilTransformPerspective::squareToQuad(unit, m);
    EXPECT_TRUE(m.isIdentity());

    const float parallelogram[8] = {2, 1, 7, 2, 9, 6, 4, 5};
    IM_UtilTransformPerspective::squareToQuad(parallelogram, m);
    EXPECT_EQ(m(0, 2), 0.0f);
    EXPECT_EQ(m(1, 2), 0.0f);
    EXPECT_EQ(m(2, 2), 1.0f);
    expectMapsCorners(parallelogram);

    // Corner sums within 1e-6 take the affine branch.
    const float nearly[8] = {2, 1, 7, 2, 9, 6, 4.0000005f, 5};
    IM_UtilTransformPerspective::squareToQuad(nearly, m);
    EXPECT_EQ(m(0, 2), 0.0f);
    EXPECT_EQ(m(1, 2), 0.0f);

    const float trapezoid[8] = {0, 0, 100, 0, 70, 50, 30, 50};
    IM_UtilTransformPerspective::squareToQuad(trapezoid, m);
    EXPECT_EQ(m(0, 2), 0.0f);
    EXPECT_EQ(m(1, 2), 1.5f);
    expectMapsCorners(trapezoid);
    const float tilted[8] = {-3, 2, 11, -1, 14, 9, 1, 12};
    expectMapsCorners(tilted);
}

TEST(IMPerspectiveGeometry, ClipPolygon)
{
    const float xr[2] = {0, 10}, yr[2] = {0, 10};
    // Wholly inside, points on the border included: 2, unchanged.
    IM_Polygon inside = {{0, 0}, {10, 0}, {10, 10}, {2, 5}};
    const IM_Polygon before = inside;
    EXPECT_EQ(IM_UtilTransformPerspective::clipPolygon(inside, xr, yr), 2);
    EXPECT_EQ(inside, before);
    // Every point left of the box: 0, emptied.
    IM_Polygon left = {{-5, 1}, {-1, 1}, {-1, 8}};
    EXPECT_EQ(IM_UtilTransformPerspective::clipPolygon(left, xr, yr), 0);
    EXPECT_TRUE(left.empty());
    // Straddling the right side only: clipped against it alone.
    IM_Polygon right = {{5, 2}, {15, 2}, {15, 6}, {5, 6}};
    EXPECT_EQ(IM_UtilTransformPerspective::clipPolygon(right, xr, yr), 1);
    const IM_Polygon clipped = {{5, 2}, {10, 2}, {10, 6}, {5, 6}};
    EXPECT_EQ(right, clipped);
    // Points that cross no single side but still miss the box.
    IM_Polygon corner = {{-4, 11}, {-1, 14}, {-6, 16}};
    EXPECT_EQ(IM_UtilTransformPerspective::clipPolygon(corner, xr, yr), 0);

    // A point on the clipping line next to a point outside is kept twice.
    const IM_Polygon source = {{0, 0}, {10, 0}, {20, 5}};
    IM_Polygon target = {{99, 99}};
    IM_UtilTransformPerspective::clipPolygonToHalfPlane(source, target, 0, 1.0f, 10.0f);
    const IM_Polygon doubled = {{10, 2.5f}, {0, 0}, {10, 0}, {10, 0}};
    EXPECT_EQ(target, doubled);
    IM_UtilTransformPerspective::clipPolygonToHalfPlane(IM_Polygon(), target, 0, 1.0f, 0.0f);
    EXPECT_TRUE(target.empty());
}

struct Span
{
    bool crosses;
    int leading, trailing;
};

Span
span(IM_QuadEdgeTable &table, int y, int xFirst, int xLast)
{
    Span s{false, -1, -1};
    s.crosses = table.getRowSpan(y, xFirst, xLast, s.leading, s.trailing);
    return s;
}

TEST(IMPerspectiveGeometry, EdgeTableRectangle)
{
    const float rect[8] = {0, 0, 10, 0, 10, 10, 0, 10};
    IM_QuadEdgeTable table;
    ASSERT_TRUE(table.build(rect));
    EXPECT_FALSE(span(table, 10, 0, 19).crosses);
    for (int y = 9; y >= 0; --y)
    {
        const Span s = span(table, y, 0, 19);
        ASSERT_TRUE(s.crosses) << y;
        EXPECT_EQ(s.leading, 0) << y;
        EXPECT_EQ(s.trailing, 9) << y;
    }
    EXPECT_FALSE(span(table, -1, 0, 19).crosses);

    // A caller's row that lies right of the quad, or left of it.
    ASSERT_TRUE(table.build(rect));
    EXPECT_FALSE(span(table, 5, 12, 19).crosses);
    ASSERT_TRUE(table.build(rect));
    EXPECT_FALSE(span(table, 5, -9, -2).crosses);

    // Sides within 0.00001 of horizontal are dropped; 0.00002 is kept.
    const float flat[8] = {0, 0, 10, 0.000005f, 10, 10, 0, 10};
    ASSERT_TRUE(table.build(flat));
    EXPECT_TRUE(span(table, 5, 0, 19).crosses);
    const float line[8] = {0, 3, 4, 3, 8, 3, 2, 3};
    ASSERT_TRUE(table.build(line));
    for (int y = 5; y >= 0; --y)
        EXPECT_FALSE(span(table, y, 0, 19).crosses) << y;
}

TEST(IMPerspectiveGeometry, EdgeTableTiltedAndOrder)
{
    // A tilted quad: left side from (5, 20) down to (0, 0), right from
    // (15, 20) to (20, 0); the spans follow the crossings one row below
    // and above the row's centres, rounded outward.
    const float quad[8] = {0, 0, 20, 0, 15, 20, 5, 20};
    IM_QuadEdgeTable table;
    ASSERT_TRUE(table.build(quad));
    for (int y = 19; y >= 0; --y)
    {
        const Span s = span(table, y, 0, 24);
        ASSERT_TRUE(s.crosses) << y;
        const double t = y + 0.5;
        const double xl = std::min(0.25 * (t - 1), 0.25 * (t + 1));
        const double xr = std::max(20 - 0.25 * (t - 1), 20 - 0.25 * (t + 1));
        EXPECT_EQ(s.leading, xl > 0 ? int(std::floor(xl)) : 0) << y;
        EXPECT_EQ(s.trailing, xr < 24 ? 24 - int(std::ceil(xr)) : 0) << y;
    }

    // Rows out of order are answered from the chains' current edges: after
    // row 3, row 15 of a quad whose left chain turns at y = 10 uses the
    // lower edge and answers stale.
    const float kite[8] = {10, 0, 20, 10, 10, 20, 0, 10};
    ASSERT_TRUE(table.build(kite));
    EXPECT_TRUE(span(table, 3, 0, 30).crosses);
    EXPECT_FALSE(span(table, 15, 0, 30).crosses);
    IM_QuadEdgeTable fresh;
    ASSERT_TRUE(fresh.build(kite));
    const Span s15 = span(fresh, 15, 0, 30);
    EXPECT_TRUE(s15.crosses);
    EXPECT_EQ(s15.leading, 4);
    EXPECT_EQ(s15.trailing, 14);

    // Sides leaving the same top corner are ordered by their lower ends:
    // the side (0, 10)-(-5, 0) alone forms the left chain.
    const float same[8] = {0, 10, -1, 9, -5.5f, 3, -5, 0};
    ASSERT_TRUE(fresh.build(same));
    for (int y = 9; y >= 0; --y)
    {
        const Span s = span(fresh, y, -10, 10);
        ASSERT_TRUE(s.crosses) << y;
        if (y == 5)
        {
            // Left crossings -2.75 and -1.75 (heights 4.5 and 6.5); right
            // ones on (-1, 9)-(-5.5, 3), the larger -2.875.
            EXPECT_EQ(s.leading, 7);
            EXPECT_EQ(s.trailing, 12);
        }
    }
    EXPECT_FALSE(span(fresh, -1, -10, 10).crosses);

    // Sides that do not form two chains (a corner that is a peak below
    // the top one): every row is outside.
    const float notConvex[8] = {0, 10, 5, 0, 10, 8, 15, 0};
    EXPECT_FALSE(fresh.build(notConvex));
    for (int y = 12; y >= -2; --y)
        EXPECT_FALSE(span(fresh, y, 0, 10).crosses) << y;
}

TEST(IMPerspectiveGeometry, IntersectSegments)
{
    struct Case
    {
        int s[8];
        bool meets;
        int x, y;
    } cases[] = {
        {{0, 0, 10, 10, 0, 10, 10, 0}, true, 5, 5},
        {{0, 0, 3, 1, 0, 1, 3, 0}, true, 2, 1},
        {{0, 0, 10, 0, 0, 5, 10, 5}, false, 0, 0},   // parallel
        {{0, 0, 10, 0, 2, 0, 20, 0}, false, 0, 0},   // collinear
        {{0, 0, 4, 4, 4, 4, 8, 0}, true, 4, 4},      // touching at an end
        {{0, 0, 4, 0, 6, -3, 6, 3}, false, 0, 0},    // apart
        // Coordinates whose products overflow 32 bits.
        {{-60000, -60000, 60000, 60000, -60000, 60000, 60000, -60000}, true, 0, 0},
    };
    for (const Case &c : cases)
    {
        int x = -99, y = -99;
        const bool meets = IM_UtilTransformPerspective::intersectSegments(
            c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5], c.s[6], c.s[7], x, y);
        EXPECT_EQ(meets, c.meets) << c.s[0] << "," << c.s[1] << " " << c.s[2] << "," << c.s[3];
        if (c.meets && meets)
        {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
}

} // namespace
