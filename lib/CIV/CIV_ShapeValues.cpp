/*
 * Edits Bezier shapes held as flat lists of values, without touching a node or viewer. Point j
 * sits at index 3j, its in-tangent at 3j - 1 and its out-tangent at 3j + 1. A closed shape keeps
 * the first point's in-tangent at the very end, while an open one has no tangents beyond its end
 * points. Selections hold one flag per point, not per value. The drawing functions always work in
 * the closed layout until CIVshapeFinish() settles the final form, and the moving functions start
 * from a saved copy.
 */
#include "CIV_ShapeValues.h"

#include "UT_BezierUtil.h"
#include "UT_Matrix3.h"

#include <algorithm>
#include <cmath>

namespace {

const float theTiny = 0.00001f;

bool
near0(float dx, float dy)
{
    return std::fabs(dx) < theTiny && std::fabs(dy) < theTiny;
}

float
elem(const UT_Value &v, int i)
{
    // Elements the value doesn't have read as 0.
    return v.getVectorSize() > i ? v.getFloatElement(i) : 0.0f;
}

} // namespace

int
CIVshapeNumPoints(int numValues, bool closed)
{
    if (numValues <= 0)
        return 0;
    // An open shape lacks two outer tangents, so 3 points take 7 values and (7 + 2) / 3 gives 3;
    // closed, they take 9.
    return closed ? numValues / 3 : (numValues + 2) / 3;
}

int
CIVshapeIndex(int numValues, bool closed, int i)
{
    if (numValues <= 0)
        return -1;
    // The remainder of a negative number is negative in C++, hence the added numValues: index -1
    // of 9 values becomes 8, the first point's in-tangent.
    if (closed)
        return ((i % numValues) + numValues) % numValues;
    return std::min(std::max(i, 0), numValues - 1);
}

void
CIVshapeGet(const CIV_ShapePoints &points, bool closed, int i, float &x, float &y)
{
    const int at = CIVshapeIndex(int(points.size()), closed, i);
    x = at < 0 ? 0.0f : elem(points[at], 0);
    y = at < 0 ? 0.0f : elem(points[at], 1);
}

bool
CIVshapeSet(CIV_ShapePoints &points, bool closed, int i, float x, float y)
{
    const int n = int(points.size());
    // Unlike CIVshapeGet(), which clamps, a write outside an open shape is refused; clamping would
    // overwrite an end point.
    if (n == 0 || (!closed && (i < 0 || i >= n)))
        return false;
    points[CIVshapeIndex(n, closed, i)] = CIVshapeValue(x, y);
    return true;
}

UT_Value
CIVshapeValue(float x, float y)
{
    const float xy[2] = {x, y};
    return UT_Value(2, xy);
}

bool
CIVshapeCoincide(float ax, float ay, float bx, float by)
{
    return near0(ax - bx, ay - by);
}

bool
CIVshapeDrawable(int numValues, bool closed)
{
    // Two points are the least that can be drawn: 6 values closed, 4 open.
    return numValues >= (closed ? 6 : 4);
}

// --- Drawing point by point --------------------------------------------------

void
CIVshapeAddPoint(CIV_ShapePoints &points, CIV_ShapeSelection &selection, float x, float y)
{
    const UT_Value v = CIVshapeValue(x, y);
    // The first point fills three values: itself, its out-tangent and its in-tangent. Later points
    // go in before the last value, so that in-tangent stays at the end; the second point takes
    // indices 2, 3 and 4 of 6.
    if (points.empty())
        points.assign(3, v);
    else
        points.insert(points.end() - 1, 3, v);
    if (!selection.empty())
        selection.back() = 0;
    selection.push_back(1);
}

void
CIVshapeMoveLastPoint(CIV_ShapePoints &points, float x, float y)
{
    const int n = int(points.size());
    for (int i = n - 4; i <= n - 2; ++i)
        if (i >= 0)
            points[i] = CIVshapeValue(x, y);
}

void
CIVshapeDragLastTangent(CIV_ShapePoints &points, float x, float y)
{
    const int n = int(points.size());
    if (n < 3)
        return;
    // A shape of its first point alone keeps that point's in-tangent last.
    const int in = n == 3 ? 2 : n - 4;
    const float px = elem(points[n - 3], 0), py = elem(points[n - 3], 1);
    points[n - 2] = CIVshapeValue(x, y);
    // The in-tangent mirrors the dragged one through the point: with the point at 0.5 and the drag
    // at 0.6, it lands on 0.4.
    points[in] = CIVshapeValue(2 * px - x, 2 * py - y);
}

bool
CIVshapeRemoveLastPoint(CIV_ShapePoints &points, CIV_ShapeSelection &selection)
{
    const int n = int(points.size());
    // Taking one of two points would leave a shape that can't be drawn, so everything goes and
    // true reports it.
    if (n <= 6)
    {
        points.clear();
        selection.clear();
        return true;
    }
    // The first point's in-tangent moves down over the removed point's in-tangent before the tail
    // is cut. With 9 values, index 8 is copied to 5 and 6 remain.
    points[n - 4] = points[n - 1];
    points.resize(n - 3);
    if (!selection.empty())
        selection.pop_back();
    return false;
}

bool
CIVshapeFinish(CIV_ShapePoints &points, CIV_ShapeSelection &selection, bool closed)
{
    const int n = int(points.size());
    // The last point drawn is dropped on finishing, so three are needed to leave two.
    if (n < 9)
        return false;
    if (closed)
        CIVshapeRemoveLastPoint(points, selection);
    else
    {
        // Besides the last point's three values, this cuts the first point's in-tangent and the
        // new last point's out-tangent: 9 values become 4.
        points.resize(n - 5);
        if (!selection.empty())
            selection.pop_back();
    }
    return true;
}

// --- Deleting and inserting --------------------------------------------------

bool
CIVshapeDeleteSelected(CIV_ShapePoints &points, CIV_ShapeSelection &selection, bool closed,
                       std::vector<int> &removed)
{
    removed.clear();
    const int n = int(points.size());
    const int count = CIVshapeNumPoints(n, closed);
    // Flags are read from a copy, because the selection shrinks along with the points.
    const CIV_ShapeSelection chosen(selection);
    // The points go one after another in index order. origin keeps, for
    // each value left, its index before the deletion: the stored shape
    // removes the same values from every key.
    std::vector<int> origin(n);
    for (int i = 0; i < n; ++i)
        origin[i] = i;
    std::vector<std::vector<int>> groups;
    int gone = 0;
    for (int k = 0; k < count && k < int(chosen.size()); ++k)
    {
        if (!chosen[k])
            continue;
        // Earlier deletions have shifted the remaining points down, so k counts in the old shape
        // and point in the current one.
        const int point = k - gone;
        const int m = int(points.size());
        std::vector<int> group;
        if (closed)
        {
            group = {3 * k, (3 * k + n - 1) % n, (3 * k + 1) % n};
            if (point == 0)
            {
                // The next point becomes the first; its in-tangent moves to
                // the end, where the first point's in-tangent lives.
                points[m - 1] = points[std::min(2, m - 1)];
                points.erase(points.begin(), points.begin() + std::min(3, m));
            }
            else
                points.erase(points.begin() + 3 * point - 1,
                             points.begin() + std::min(3 * point + 2, m));
        }
        else if (m > 1)
        {
            // The values this point takes with it, in the order listed.
            std::vector<int> at;
            // An end point takes the neighbouring tangent that would lose its segment. With 7
            // values, the first takes 0, 1, 2 and the last 6, 5, 4; a middle one takes its own
            // tangents.
            if (point == 0)
                at = {0, 1, 2};
            else if (3 * point >= m - 1)
                at = {m - 1, m - 2, m - 3};
            else
                at = {3 * point, 3 * point + 1, 3 * point - 1};
            std::vector<int> drop;
            for (int i : at)
                if (i >= 0 && i < m)
                {
                    group.push_back(origin[i]);
                    drop.push_back(i);
                }
            // Sorted from high to low, so that erasing one value doesn't shift those still to go.
            // origin shrinks in step with points.
            std::sort(drop.rbegin(), drop.rend());
            for (int i : drop)
            {
                points.erase(points.begin() + i);
                origin.erase(origin.begin() + i);
            }
        }
        if (point < int(selection.size()))
            selection.erase(selection.begin() + point);
        ++gone;
        if (!group.empty())
            groups.push_back(group);
    }
    // Groups are listed with the last deleted point first, while the order inside each group is
    // kept.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        removed.insert(removed.end(), it->begin(), it->end());
    // The lone value left after deleting every point of an open shape is cleared here. With
    // nothing deleted, even an undrawable shape is left alone.
    if (gone > 0 && !CIVshapeDrawable(int(points.size()), closed))
    {
        points.clear();
        selection.clear();
        return true;
    }
    return points.empty();
}

float
CIVshapeNearest(const CIV_ShapePoints &points, bool closed, float x, float y)
{
    CIV_ShapePoints path(points);
    // Repeating the first point turns the closing stretch into an ordinary segment: 9 values
    // become 10, which is 3 segments.
    if (closed && !path.empty())
        path.push_back(path.front());
    // The result -1 is one that CIVshapeInsertAt() refuses.
    if (UT_BezierUtil::numSegments(path) < 1)
        return -1.0f;
    UT_BezierUtil bezier;
    return bezier.nearestPoint(path, CIVshapeValue(x, y));
}

bool
CIVshapeInsertAt(CIV_ShapePoints &points, bool closed, float t)
{
    if (closed && !points.empty())
        points.push_back(points.front());
    const int segments = UT_BezierUtil::numSegments(points);
    bool ok = t >= 0.0f && segments > 0 && t < float(segments);
    if (ok)
    {
        UT_BezierUtil bezier;
        // The whole part of t picks the segment and the rest the place in it: 1.25 splits segment
        // 1 at a quarter.
        const int segment = int(std::floor(t));
        bezier.splitSegment(points, segment, t - float(segment));
    }
    // The repeated first point is removed whether or not the split took place.
    if (closed && !points.empty())
        points.pop_back();
    return ok;
}

// --- Moving ------------------------------------------------------------------

void
CIVshapeToggleSmooth(CIV_ShapePoints &points, const CIV_ShapeSelection &selection, bool closed)
{
    const int n = int(points.size());
    const int count = std::min(CIVshapeNumPoints(n, closed), int(selection.size()));
    const CIV_ShapePoints before(points);
    for (int j = 0; j < count; ++j)
    {
        if (!selection[j])
            continue;
        float px, py, ix, iy, ox, oy;
        CIVshapeGet(before, closed, 3 * j, px, py);
        CIVshapeGet(before, closed, 3 * j - 1, ix, iy);
        CIVshapeGet(before, closed, 3 * j + 1, ox, oy);
        // With both tangents on the point it is a corner. A tangent missing at an open end is
        // clamped to the point itself, so it counts as lying on it.
        if (CIVshapeCoincide(ix, iy, px, py) && CIVshapeCoincide(ox, oy, px, py))
        {
            float ax, ay, bx, by;
            CIVshapeGet(before, closed, 3 * j - 3, ax, ay);
            CIVshapeGet(before, closed, 3 * j + 3, bx, by);
            // An eighth of the way between the neighbours sets the tangents. With neighbours at x
            // 0 and 0.8, dx is -0.1, so the in-tangent lies 0.1 towards the previous point and the
            // out-tangent 0.1 towards the next.
            const float dx = (ax - bx) * 0.125f, dy = (ay - by) * 0.125f;
            CIVshapeSet(points, closed, 3 * j - 1, px + dx, py + dy);
            CIVshapeSet(points, closed, 3 * j + 1, px - dx, py - dy);
        }
        else
        {
            CIVshapeSet(points, closed, 3 * j - 1, px, py);
            CIVshapeSet(points, closed, 3 * j + 1, px, py);
        }
    }
}

namespace {

template <class F>
bool
eachSelected(CIV_ShapePoints &points, const CIV_ShapePoints &saved,
             const CIV_ShapeSelection &selection, bool closed, F move)
{
    // Starting again from the saved shape keeps repeated calls during a drag from adding up, so
    // offsets and matrices must describe the whole move since the save.
    points = saved;
    const int n = int(points.size());
    const int count = std::min(CIVshapeNumPoints(n, closed), int(selection.size()));
    bool moved = false;
    for (int j = 0; j < count; ++j)
    {
        if (!selection[j])
            continue;
        moved = true;
        // Tangents are stored as positions, so they have to move with their point to keep its
        // shape.
        for (int i : {3 * j - 1, 3 * j, 3 * j + 1})
        {
            if (!closed && (i < 0 || i >= n))
                continue;
            float x, y;
            CIVshapeGet(saved, closed, i, x, y);
            move(x, y);
            CIVshapeSet(points, closed, i, x, y);
        }
    }
    return moved;
}

} // namespace

bool
CIVshapeMoveSelected(CIV_ShapePoints &points, const CIV_ShapePoints &saved,
                     const CIV_ShapeSelection &selection, bool closed, float dx, float dy)
{
    return eachSelected(points, saved, selection, closed, [&](float &x, float &y) {
        x += dx;
        y += dy;
    });
}

bool
CIVshapeTransformSelected(CIV_ShapePoints &points, const CIV_ShapePoints &saved,
                          const CIV_ShapeSelection &selection, bool closed,
                          const UT_Matrix3 &matrix)
{
    return eachSelected(points, saved, selection, closed,
                        [&](float &x, float &y) { matrix.transform(x, y); });
}

float
CIVshapeAngle(float dx, float dy)
{
    return near0(dx, dy) ? 0.0f : std::atan2(dy, dx);
}

void
CIVshapeDragTangent(CIV_ShapePoints &points, bool closed, int k, float dx, float dy, float width,
                    float height, bool broken, bool keepLength)
{
    const int n = int(points.size());
    // An even k means the in-tangent of point k / 2 and an odd one its out-tangent: k = 5 gives
    // point value 6 and tangent value 7.
    const int p = 3 * (k / 2);
    const int s = (k % 2) ? 1 : -1;
    if (n == 0 || (!closed && (p + s < 0 || p + s >= n)))
        return;
    float px, py, tx, ty;
    CIVshapeGet(points, closed, p, px, py);
    CIVshapeGet(points, closed, p + s, tx, ty);
    // Lengths and angles are measured after scaling by width and height, so that turning looks
    // right when the two differ. The floor of 1 also prevents division by zero below.
    const float w = std::max(width, 1.0f), h = std::max(height, 1.0f);
    const float d0x = (tx - px) * w, d0y = (ty - py) * h;
    const float len0 = std::hypot(d0x, d0y);
    float a0 = CIVshapeAngle(d0x, d0y);
    tx += dx;
    ty += dy;
    CIVshapeSet(points, closed, p + s, tx, ty);
    const float d1x = (tx - px) * w, d1y = (ty - py) * h;
    const float len1 = std::hypot(d1x, d1y);
    float a1 = CIVshapeAngle(d1x, d1y);
    // A tangent of no length has no direction, so it borrows the other angle and the turn comes
    // out as zero.
    if (len0 < theTiny)
        a0 = a1;
    if (len1 < theTiny)
        a1 = a0;
    // The dragged tangent is already written; a broken point merely leaves the opposite one where
    // it was.
    if ((len0 < theTiny && len1 < theTiny) || broken)
        return;
    if (!closed && (p - s < 0 || p - s >= n))
        return;
    float ox, oy;
    CIVshapeGet(points, closed, p - s, ox, oy);
    const float dox = (ox - px) * w, doy = (oy - py) * h;
    float lenO = std::hypot(dox, doy);
    float aO = CIVshapeAngle(dox, doy);
    // An opposite tangent without length is taken to point straight away from the dragged one, so
    // a comes out as a1 plus half a turn.
    if (lenO < theTiny)
        aO = a0 + float(M_PI);
    if (!keepLength)
        lenO = std::max(lenO + (len1 - len0), 0.0f);
    const float a = aO + a1 - a0;
    CIVshapeSet(points, closed, p - s, px + lenO * std::cos(a) / w, py + lenO * std::sin(a) / h);
}

void
CIVshapeScaleFactors(float pivotX, float pivotY, float pressX, float pressY, float x, float y,
                     bool uniform, float &sx, float &sy)
{
    const float ex = pressX - pivotX, ey = pressY - pivotY;
    // The factor compares distances from the pivot: pivot 0.5, press 0.7 and pointer 0.9 give 2. A
    // press level with the pivot on an axis leaves that axis at 1 and avoids dividing by almost
    // nothing.
    sx = std::fabs(ex) < theTiny ? 1.0f : (x - pivotX) / ex;
    sy = std::fabs(ey) < theTiny ? 1.0f : (y - pivotY) / ey;
    if (uniform)
        sx = sy = (sx + sy) * 0.5f;
}

UT_Matrix3
CIVshapeScaleMatrix(float pivotX, float pivotY, float sx, float sy)
{
    UT_Matrix3 m;
    // Moving the pivot to the origin first and back last keeps it fixed under the scale.
    m.translate(-pivotX, -pivotY);
    m.scale(sx, sy);
    m.translate(pivotX, pivotY);
    return m;
}

UT_Matrix3
CIVshapeRotateMatrix(float pivotX, float pivotY, float angle, float width, float height)
{
    const float w = std::max(width, 1.0f), h = std::max(height, 1.0f);
    UT_Matrix3 m;
    m.translate(-pivotX, -pivotY);
    // The turn happens in width and height units and is then scaled back; otherwise unequal sides
    // would skew the shape.
    m.scale(w, h);
    m.rotate(angle);
    m.scale(1.0f / w, 1.0f / h);
    m.translate(pivotX, pivotY);
    return m;
}

CIV_ShapeCommit
CIVshapeCommitChoice(bool autoKey, bool keyAtTime, bool animated)
{
    // Auto key always keys. Without it, an animated shape changes only where a key already exists,
    // and one that isn't animated is simply set.
    if (autoKey || (animated && keyAtTime))
        return CIV_SHAPE_COMMIT_KEY;
    return animated ? CIV_SHAPE_COMMIT_NOTHING : CIV_SHAPE_COMMIT_SET;
}
