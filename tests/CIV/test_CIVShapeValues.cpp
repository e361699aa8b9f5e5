// The value layout of Bezier shapes as the shape handles edit it: drawing
// point by point, finishing, deleting, inserting, smoothing, the drag
// transforms and what a commit writes.

#include "CIV_ShapeValues.h"
#include "UT_Matrix3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace {

// Checks the functions that edit a Bezier shape held as a flat array: point k sits at index 3k,
// its out-tangent at 3k + 1 and its in-tangent at 3k - 1. A closed shape keeps the first point's
// in-tangent as its last value, while an open one has no tangents beyond its two ends. The tests
// build arrays with make or corners, edit them beside a selection of one flag per point, and
// compare through read and expectNear. Shapes are local to a test, so no state is shared.
typedef std::vector<std::pair<float, float>> XY;

CIV_ShapePoints
make(const XY &xy)
{
    CIV_ShapePoints out;
    for (const auto &p : xy)
        out.push_back(CIVshapeValue(p.first, p.second));
    return out;
}

XY
read(const CIV_ShapePoints &points)
{
    XY out;
    for (const UT_Value &v : points)
        out.emplace_back(v.getFloatElement(0), v.getFloatElement(1));
    return out;
}

void
expectNear(const XY &got, const XY &want)
{
    // A size mismatch has to stop here, because the loop indexes want by got's size. The assertion
    // leaves only this helper.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-5) << "value " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-5) << "value " << i;
    }
}

// A corner-point shape of the points: closed 3N values, open 3N - 2.
CIV_ShapePoints
corners(const XY &pts, bool closed)
{
    // Three open points give 2 + 3 + 2 = 7 values, without the outer tangents. Closed, the loop
    // gives 2 + 3 + 3, and the first point's in-tangent, added last, makes 9. Tangents equal their
    // point, so the sides are straight.
    XY out;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        if (i > 0)
            out.push_back(pts[i]);
        out.push_back(pts[i]);
        if (closed || i + 1 < pts.size())
            out.push_back(pts[i]);
    }
    if (closed)
        out.push_back(pts[0]);
    return make(out);
}

} // namespace

TEST(CIVShapeValues, IndexesWrapClosedAndClampOpen)
{
    struct Case
    {
        int n;
        bool closed;
        int i, expected;
    };
    // Closed indexes wrap: 20 becomes 20 - 2 * 9 = 2. Open ones clamp to the first or last value,
    // and an empty shape gives -1.
    const Case cases[] = {{9, true, -1, 8}, {9, true, 9, 0},  {9, true, 20, 2},
                          {7, false, -1, 0}, {7, false, 7, 6}, {7, false, 3, 3},
                          {0, true, 0, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(CIVshapeIndex(c.n, c.closed, c.i), c.expected)
            << c.n << (c.closed ? " closed " : " open ") << c.i;
    CIV_ShapePoints open = corners({{0, 0}, {1, 0}, {1, 1}}, false);
    // CIVshapeIndex would turn 7 into 6, yet a set at 7 must fail rather than move the last point.
    EXPECT_FALSE(CIVshapeSet(open, false, 7, 5, 5)) << "writing past an open shape";
    EXPECT_FALSE(CIVshapeSet(open, false, -1, 5, 5));
    EXPECT_EQ(CIVshapeNumPoints(7, false), 3);
    EXPECT_EQ(CIVshapeNumPoints(9, true), 3);
}

TEST(CIVShapeValues, DrawingPointByPoint)
{
    CIV_ShapePoints p;
    CIV_ShapeSelection s;
    // While drawing, the array has the closed layout, three values per point, even if the shape is
    // finished open later.
    CIVshapeAddPoint(p, s, 0.1f, 0.1f);
    expectNear(read(p), {{0.1f, 0.1f}, {0.1f, 0.1f}, {0.1f, 0.1f}});
    CIVshapeAddPoint(p, s, 0.5f, 0.5f);
    EXPECT_EQ(s, (CIV_ShapeSelection{0, 1})) << "only the new point is selected";
    // The drag sets the out-tangent at index 4 and mirrors it through the point into index 2: 2 *
    // 0.5 - 0.6 = 0.4 in x.
    CIVshapeDragLastTangent(p, 0.6f, 0.5f);
    expectNear(read(p), {{0.1f, 0.1f}, {0.1f, 0.1f}, {0.4f, 0.5f},
                         {0.5f, 0.5f}, {0.6f, 0.5f}, {0.1f, 0.1f}});
    CIVshapeAddPoint(p, s, 0.9f, 0.1f);  // the rubber point
    CIVshapeMoveLastPoint(p, 0.8f, 0.2f);
    ASSERT_EQ(p.size(), 9u);
    expectNear(read(CIV_ShapePoints(p.begin() + 5, p.end())),
               {{0.8f, 0.2f}, {0.8f, 0.2f}, {0.8f, 0.2f}, {0.1f, 0.1f}});

    struct Case
    {
        const char *name;
        size_t values;  // before finishing
        bool closed;
        bool finished;
        size_t after;
    };
    // Finishing drops the rubber point, and an open shape also loses its two outer tangents: 12
    // values are four points, three stay, and 3 * 3 - 2 = 7. With one real point the call refuses
    // and leaves the 6 values.
    const Case cases[] = {
        {"two points and the rubber point, closed", 9, true, true, 6},
        {"two points and the rubber point, open", 9, false, true, 4},
        {"one point and the rubber point", 6, true, false, 6},
        {"three points and the rubber point, open", 12, false, true, 7},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        CIV_ShapePoints q;
        CIV_ShapeSelection t;
        for (size_t k = 0; k < c.values / 3; ++k)
            CIVshapeAddPoint(q, t, float(k), float(k * k));
        ASSERT_EQ(q.size(), c.values);
        EXPECT_EQ(CIVshapeFinish(q, t, c.closed), c.finished);
        EXPECT_EQ(q.size(), c.after);
        EXPECT_EQ(t.size(), size_t(CIVshapeNumPoints(int(q.size()), c.closed)));
        // Point k was placed at x = k and the rubber point is number values / 3 - 1, so the end
        // must have x = values / 3 - 2.
        if (c.finished && !c.closed)
        {
            // The open shape ends on its last placed point.
            EXPECT_FLOAT_EQ(q.back().getFloatElement(0), float(c.values / 3 - 2));
        }
    }

    // Removing the last point hands the first in-tangent on; down to one
    // point and the rubber point empties the shape.
    CIV_ShapePoints q = corners({{0, 0}, {1, 0}, {1, 1}}, true);
    // A value unlike the first point makes its in-tangent traceable: it must move from index 8 to
    // index 5 when the last point goes.
    q.back() = CIVshapeValue(-0.1f, 0.0f);
    CIV_ShapeSelection t{0, 0, 1};
    EXPECT_FALSE(CIVshapeRemoveLastPoint(q, t));
    ASSERT_EQ(q.size(), 6u);
    EXPECT_FLOAT_EQ(q.back().getFloatElement(0), -0.1f);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_TRUE(CIVshapeRemoveLastPoint(q, t));
    EXPECT_TRUE(q.empty());
    EXPECT_TRUE(t.empty());
}

TEST(CIVShapeValues, DeleteSelected)
{
    struct Case
    {
        const char *name;
        bool closed;
        int points;
        CIV_ShapeSelection selection;
        bool empty;
        XY remaining;              // the points left (corner shapes)
        // Indexes refer to the array before the call, with later points ahead of earlier ones. A
        // closed point takes both its tangents, so the first of three gives {0, 8, 1}, its
        // in-tangent being the last value. Deleting an open end also takes the neighbour's tangent
        // that would face outward: {0, 1, 2} for the first.
        std::vector<int> removed;  // the index list for the stored shape
    };
    // Points at (k, 0) for k = 0 .. points - 1.
    const Case cases[] = {
        {"closed, a middle point", true, 4, {0, 1, 0, 0}, false, {{0, 0}, {2, 0}, {3, 0}},
         {3, 2, 4}},
        {"closed, the first point", true, 3, {1, 0, 0}, false, {{1, 0}, {2, 0}}, {0, 8, 1}},
        {"closed, two points, last first in the list", true, 4, {0, 1, 0, 1}, false,
         {{0, 0}, {2, 0}}, {9, 8, 10, 3, 2, 4}},
        {"closed, down to one point", true, 3, {0, 1, 1}, true, {}, {6, 5, 7, 3, 2, 4}},
        {"open, a middle point", false, 4, {0, 1, 0, 0}, false, {{0, 0}, {2, 0}, {3, 0}},
         {3, 4, 2}},
        {"open, the first point", false, 3, {1, 0, 0}, false, {{1, 0}, {2, 0}}, {0, 1, 2}},
        {"open, the last point", false, 3, {0, 0, 1}, false, {{0, 0}, {1, 0}}, {6, 5, 4}},
        {"open, down to two points stays", false, 4, {0, 0, 1, 1}, false, {{0, 0}, {1, 0}},
         {9, 8, 4, 6, 7, 5}},
        {"open, down to one point", false, 2, {1, 0}, true, {}, {0, 1, 2}},
        {"nothing selected", true, 3, {0, 0, 0}, false, {{0, 0}, {1, 0}, {2, 0}}, {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        XY pts;
        for (int k = 0; k < c.points; ++k)
            pts.emplace_back(float(k), 0.0f);
        CIV_ShapePoints p = corners(pts, c.closed);
        CIV_ShapeSelection s = c.selection;
        std::vector<int> removed;
        EXPECT_EQ(CIVshapeDeleteSelected(p, s, c.closed, removed), c.empty);
        // With the last two of four open points deleted, the 4 after 9 and 8 is the out-tangent of
        // point 1, the new end. When the shape empties, the list still leaves out the survivor's
        // own point.
        EXPECT_EQ(removed, c.removed);
        if (c.remaining.empty())
        {
            EXPECT_TRUE(p.empty());
            EXPECT_TRUE(s.empty());
            continue;
        }
        expectNear(read(p), read(corners(c.remaining, c.closed)));
        EXPECT_EQ(s.size(), c.remaining.size());
    }
}

TEST(CIVShapeValues, InsertKeepsTheCurve)
{
    struct Case
    {
        const char *name;
        bool closed;
        float x, y;
        size_t before, after;
        float t;  // expected parameter
    };
    const Case cases[] = {
        {"open, two points", false, 0.5f, 0.1f, 4, 7, 0.5f},
        {"closed, on the closing segment", true, 0.5f, -0.1f, 9, 12, 2.5f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        CIV_ShapePoints p = c.closed ? corners({{0, 0}, {1, 1}, {1, 0}}, true)
                                     : make({{0, 0}, {0.25f, 0}, {0.75f, 0}, {1, 0}});
        if (c.closed)
        {
            // Straight sides: the closing segment runs from (1, 0) to (0, 0).
            p = make({{0, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 0}, {1, 0}, {1, 0}, {0, 0}});
        }
        ASSERT_EQ(p.size(), c.before);
        // The whole part of the parameter is the segment, the rest the position in it: 2.5 is
        // halfway along the segment from point 2 back to point 0.
        const float t = CIVshapeNearest(p, c.closed, c.x, c.y);
        EXPECT_NEAR(t, c.t, 1e-3);
        ASSERT_TRUE(CIVshapeInsertAt(p, c.closed, t));
        ASSERT_EQ(p.size(), c.after);
        // The new point follows its segment's start: index 3 for 0.5, and 9 for 2.5, the last of
        // four points.
        const int point = 3 * (int(std::floor(t)) + 1);
        float x, y;
        CIVshapeGet(p, c.closed, point, x, y);
        EXPECT_NEAR(x, 0.5f, 1e-3);
        EXPECT_NEAR(y, 0.0f, 1e-3) << "the new point lies on the curve";
    }
    CIV_ShapePoints none = make({{0, 0}});
    EXPECT_FALSE(CIVshapeInsertAt(none, false, CIVshapeNearest(none, false, 0, 0)));
}

TEST(CIVShapeValues, SmoothAndCorner)
{
    // A corner at (0.5, 0.5) between (0, 0) and (1, 0).
    CIV_ShapePoints p = corners({{0, 0}, {0.5f, 0.5f}, {1, 0}}, false);
    const CIV_ShapeSelection s{0, 1, 0};
    // The tangents come out parallel to the line between the neighbours, so y stays 0.5, and each
    // lies 0.125 away, an eighth of that line's length.
    CIVshapeToggleSmooth(p, s, false);
    float x, y;
    CIVshapeGet(p, false, 2, x, y);
    EXPECT_FLOAT_EQ(x, 0.375f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    CIVshapeGet(p, false, 4, x, y);
    EXPECT_FLOAT_EQ(x, 0.625f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    CIVshapeToggleSmooth(p, s, false);
    expectNear(read(p), read(corners({{0, 0}, {0.5f, 0.5f}, {1, 0}}, false)));
}

TEST(CIVShapeValues, DragTransforms)
{
    const CIV_ShapePoints saved = corners({{0.2f, 0.2f}, {0.4f, 0.2f}, {0.4f, 0.4f}}, true);
    CIV_ShapePoints p;
    // The move reads saved and fills p, which starts empty, so repeated calls during a drag do not
    // add up their offsets.
    EXPECT_TRUE(CIVshapeMoveSelected(p, saved, {0, 1, 0}, true, 0.1f, 0.0f));
    float x, y;
    for (int i : {2, 3, 4})
    {
        CIVshapeGet(p, true, i, x, y);
        EXPECT_FLOAT_EQ(x, 0.5f) << i;
    }
    CIVshapeGet(p, true, 0, x, y);
    EXPECT_FLOAT_EQ(x, 0.2f) << "an unselected point stays";
    EXPECT_FALSE(CIVshapeMoveSelected(p, saved, {0, 0, 0}, true, 0.1f, 0.0f));

    // Scale about a pivot: a press on the pivot's row or column keeps that
    // axis; no NaN or inf reaches the shape.
    struct Case
    {
        float pressX, pressY, x, y;
        bool uniform;
        float sx, sy;
    };
    // A factor is the pointer's distance from the pivot over the press's: 0.4 / 0.2 = 2 and 0.1 /
    // 0.2 = 0.5. Where the press matches the pivot the divisor would be 0, and the factor is 1.
    // The uniform row expects 1.25 for both axes, the mean of 2 and 0.5.
    const Case cases[] = {
        {0.7f, 0.7f, 0.9f, 0.6f, false, 2.0f, 0.5f},
        {0.5f, 0.7f, 0.9f, 0.9f, false, 1.0f, 2.0f},
        {0.7f, 0.5f, 0.9f, 0.9f, false, 2.0f, 1.0f},
        {0.5f, 0.5f, 0.9f, 0.9f, false, 1.0f, 1.0f},
        {0.7f, 0.7f, 0.9f, 0.6f, true, 1.25f, 1.25f},
    };
    for (const Case &c : cases)
    {
        float sx, sy;
        CIVshapeScaleFactors(0.5f, 0.5f, c.pressX, c.pressY, c.x, c.y, c.uniform, sx, sy);
        EXPECT_NEAR(sx, c.sx, 1e-5) << c.pressX << "," << c.pressY;
        EXPECT_NEAR(sy, c.sy, 1e-5) << c.pressX << "," << c.pressY;
    }
    // The offsets are tiny but not zero, and a plain arctangent would turn them into minus 45
    // degrees.
    EXPECT_EQ(CIVshapeAngle(0.000005f, -0.000005f), 0.0f) << "a press on the pivot";

    // A quarter turn about (0.5, 0.5) on a screen twice as wide as high is
    // a quarter turn in pixels.
    const UT_Matrix3 m = CIVshapeRotateMatrix(0.5f, 0.5f, float(M_PI / 2), 200.0f, 100.0f);
    x = 0.75f, y = 0.5f;  // 50 pixels right of the pivot
    // Turning without regard to the 200 by 100 size would put the point at y = 0.75.
    m.transform(x, y);
    EXPECT_NEAR(x, 0.5f, 1e-5);
    EXPECT_NEAR(y, 1.0f, 1e-5) << "50 pixels up";
}

TEST(CIVShapeValues, TangentDragTurnsTheOpposite)
{
    // A smooth point at (0.5, 0.5), tangents 10 pixels each way on a 100
    // pixel square; the out-tangent turned a quarter up.
    struct Case
    {
        bool broken, keepLength;
        float inX, inY;
    };
    // The dragged tangent ends 20 pixels above the point, so the opposite one points straight
    // down: 0.5 - 0.2 = 0.3, or 0.5 - 0.1 = 0.4 with its own length.
    const Case cases[] = {{false, false, 0.5f, 0.3f},   // turned and stretched to 20
                          {false, true, 0.5f, 0.4f},    // turned, length kept
                          {true, false, 0.4f, 0.5f}};   // left alone
    for (const Case &c : cases)
    {
        CIV_ShapePoints p = make({{0, 0.5f}, {0, 0.5f}, {0.4f, 0.5f}, {0.5f, 0.5f},
                                  {0.6f, 0.5f}, {1, 0.5f}, {1, 0.5f}});
        // Out-tangent of point 1 is handle 3: from (0.6, 0.5) to (0.5, 0.7).
        CIVshapeDragTangent(p, false, 3, -0.1f, 0.2f, 100.0f, 100.0f, c.broken, c.keepLength);
        float x, y;
        CIVshapeGet(p, false, 4, x, y);
        EXPECT_NEAR(x, 0.5f, 1e-5);
        EXPECT_NEAR(y, 0.7f, 1e-5);
        CIVshapeGet(p, false, 2, x, y);
        EXPECT_NEAR(x, c.inX, 1e-5) << c.broken << c.keepLength;
        EXPECT_NEAR(y, c.inY, 1e-5) << c.broken << c.keepLength;
    }
}

TEST(CIVShapeValues, CommitChoice)
{
    struct Case
    {
        bool autoKey, keyAtTime, animated;
        CIV_ShapeCommit expected;
    };
    // Auto key or a key at the current time leads to a key. With neither, an animated shape is not
    // written, and an unanimated one is set directly.
    const Case cases[] = {
        {false, false, false, CIV_SHAPE_COMMIT_SET},
        {true, false, false, CIV_SHAPE_COMMIT_KEY},
        {false, true, true, CIV_SHAPE_COMMIT_KEY},
        {false, false, true, CIV_SHAPE_COMMIT_NOTHING},
        {true, false, true, CIV_SHAPE_COMMIT_KEY},
        {true, true, true, CIV_SHAPE_COMMIT_KEY},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CIVshapeCommitChoice(c.autoKey, c.keyAtTime, c.animated), c.expected)
            << "auto key " << c.autoKey << ", key at t " << c.keyAtTime << ", animated "
            << c.animated;
}
