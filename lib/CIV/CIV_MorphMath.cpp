/*
 * Works out the geometry of morph connections from control values alone, keeping no state between
 * calls. CIVmorphInitialPoints gives a new connection its four points, using
 * CIVmorphFindStartPoint for a closed source and chord angles for an open one. CIVmorphMoveEnds
 * later shifts those parameters, and CIVmorphPointOnCurve turns one into a position. The first two
 * may leave parameters outside 0 to 1 on closed curves, and it is CIVmorphPointOnCurve that wraps
 * them back.
 */
#include "CIV_MorphMath.h"

#include "UT_BezierUtil.h"

#include <algorithm>
#include <cmath>

namespace {

const float thePi = 3.14159265358979f;

// An element the value does not have reads as 0, so callers need no size check of their own.
float
component(const UT_Value &value, int i)
{
    return value.getVectorSize() > i ? value.getFloatElement(i) : 0.0f;
}

// Rebuilds the value with exactly two elements, keeping the one that i does not name.
void
setComponent(UT_Value &value, int i, float v)
{
    const float xy[2] = {i == 0 ? v : component(value, 0), i == 1 ? v : component(value, 1)};
    value = UT_Value(2, xy);
}

UT_Value
pair(float a, float b)
{
    const float ab[2] = {a, b};
    return UT_Value(2, ab);
}

// The chord angle of a shape, from its first value to its last, in
// [0, 2 pi).
float
chordAngle(const CIV_MorphValues &shape)
{
    if (shape.empty())
        return 0.0f;
    const UT_Value &a = shape.front(), &b = shape.back();
    float angle = std::atan2(component(b, 1) - component(a, 1), component(b, 0) - component(a, 0));
    if (angle < 0.0f)
        angle += 2.0f * thePi;
    return angle;
}

} // namespace

std::string
CIVmorphReferenceName(const char *text)
{
    const std::string s = text ? text : "";
    const size_t colon = s.find(':');
    return colon == std::string::npos ? s : s.substr(colon + 1);
}

std::string
CIVmorphReference(const char *fullPath, const char *entry)
{
    // A path with fewer than two slashes is kept whole: "/morph1" and "E" give "/morph1:E".
    std::string path = fullPath ? fullPath : "";
    const size_t first = path.find('/');
    const size_t second = first == std::string::npos ? first : path.find('/', first + 1);
    if (second != std::string::npos)
        path.erase(0, second);
    return path + ":" + (entry ? entry : "");
}

bool
CIVmorphPointOnCurve(const CIV_MorphValues &curve, bool closed, float t, float &x, float &y)
{
    if (curve.size() < 4 || !std::isfinite(t))
        return false;
    // With 7 values c is 2, so t = 0.75 gives d = 1.5, halfway through the second segment's range.
    // On a closed curve t = 1 is not wrapped, since d equals c, and lands on the closing copy.
    const float c = float(curve.size() - 1) / 3.0f;
    float d = c * t;
    if (d < 0.0f)
    {
        if (closed)
        {
            // fmod keeps the sign of d, hence the second step: with c = 4 and t = -0.25, d stays
            // -1 and adding c gives 3.
            d = std::fmod(d, c);
            if (d < 0.0f)
                d += c;
        }
        else
            d = 0.0f;
    }
    else if (d > c)
        d = closed ? std::fmod(d, c) : c;
    UT_BezierUtil bezier;
    float out[2] = {0.0f, 0.0f};
    bezier.evaluate(curve, d, out);
    x = out[0];
    y = out[1];
    return true;
}

// Corrects by one turn at most: 0.8 becomes -0.2, while exactly 0.5 or -0.5 stays as it is.
float
CIVmorphWrapTravel(float f)
{
    if (f > 0.5f)
        return f - 1.0f;
    if (f < -0.5f)
        return f + 1.0f;
    return f;
}

bool
CIVmorphMoveEnds(CIV_MorphValues &points, float dx, const CIV_MorphSelection &selection,
                 bool reversed, int which, bool cyclic)
{
    const int m = int(points.size());
    const float delta = reversed ? -dx : dx;
    const bool down = delta < 0.0f;
    // Parameters grow with the index unless the curve is reversed: the
    // limiting end lies on the side the move goes towards.
    const int step = down != reversed ? -1 : 1;
    // The selection may be shorter than the points; ends beyond it count as unselected.
    auto selected = [&](int j) { return j < int(selection.size()) && selection[size_t(j)]; };
    // Moves and limits are measured from this copy, so the result does not depend on the order in
    // which the ends are written back.
    std::vector<float> before(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j)
        before[size_t(j)] = component(points[size_t(j)], which);
    bool changed = false;
    for (int j = 0; j < m; ++j)
    {
        if (!selected(j))
            continue;
        const float v = before[size_t(j)];
        float g = v + delta;
        if (!cyclic)
            g = down ? std::max(g, 0.0f) : std::min(g, 1.0f);
        // The nearest unselected end in the direction of the move; on a
        // closed curve the search wraps, and an end found past the wrap
        // lies one turn away.
        bool found = false, wrapped = false;
        int k = j;
        for (int n = 1; n < m; ++n)
        {
            k += step;
            if (k < 0 || k >= m)
            {
                if (!cyclic)
                    break;
                k = (k + m) % m;
                wrapped = true;
            }
            if (!selected(k))
            {
                found = true;
                break;
            }
        }
        if (found)
        {
            float limit = before[size_t(k)];
            // For parameters 0.2 and 0.9 with the second selected and a move of 0.4, g is 1.3; the
            // search wraps to the first end, whose limit is 0.2 + 1 = 1.2, and g stops there.
            if (wrapped)
                limit += down ? -1.0f : 1.0f;
            g = down ? std::max(g, limit) : std::min(g, limit);
        }
        if (std::fabs(g - v) >= CIV_MORPH_TINY)
        {
            setComponent(points[size_t(j)], which, g);
            changed = true;
        }
    }
    return changed;
}

bool
CIVmorphFindStartPoint(const CIV_MorphValues &shape, float &parameter, bool &reversed)
{
    // The division drops an appended closing value: 12 and 13 values both give 4 points.
    const int n = int(shape.size()) / 3;
    if (n < 1)
        return false;
    int best = 0;
    for (int i = 1; i < n; ++i)
    {
        const float y = component(shape[size_t(3 * i)], 1);
        const float by = component(shape[size_t(3 * best)], 1);
        if (y > by + CIV_MORPH_TINY ||
            (std::fabs(y - by) <= CIV_MORPH_TINY &&
             component(shape[size_t(3 * i)], 0) < component(shape[size_t(3 * best)], 0)))
            best = i;
    }
    const UT_Value &p0 = shape[size_t(3 * ((best + n - 1) % n))];
    const UT_Value &p1 = shape[size_t(3 * best)];
    const UT_Value &p2 = shape[size_t(3 * ((best + 1) % n))];
    const float dx1 = component(p1, 0) - component(p0, 0), dy1 = component(p1, 1) - component(p0, 1);
    const float dx2 = component(p2, 0) - component(p0, 0), dy2 = component(p2, 1) - component(p0, 1);
    // a - b is the cross product of p0 to p1 with p0 to p2. For (2,0), (1,1), (0,0) a is 0 and b
    // is -2, so the turn is counter-clockwise.
    const float a = dx1 * dy2, b = dy1 * dx2;
    // On a straight line there is no turn to measure; reversed is then set only when p2 lies
    // beyond p1 as seen from p0.
    if (a != b)
        reversed = a > b;
    else
        reversed = dx1 * dx2 >= 0.0f && dy1 * dy2 >= 0.0f &&
                   dx2 * dx2 + dy2 * dy2 > dx1 * dx1 + dy1 * dy1;
    parameter = float(best) / float(n);
    return true;
}

void
CIVmorphInitialPoints(const CIV_MorphValues &source, bool sourceClosed,
                      const CIV_MorphValues &target, CIV_MorphValues &points,
                      bool &sourceReversed, bool &targetReversed)
{
    float ts = 0.0f, tt = 0.0f, ds = 0.0f, dt = 0.0f;
    if (sourceClosed)
    {
        // Cleared first because CIVmorphFindStartPoint writes nothing for a shape without a point.
        sourceReversed = targetReversed = false;
        CIVmorphFindStartPoint(source, ts, sourceReversed);
        CIVmorphFindStartPoint(target, tt, targetReversed);
        ds = sourceReversed ? -0.25f : 0.25f;
        dt = targetReversed ? -0.25f : 0.25f;
    }
    else
    {
        sourceReversed = false;
        ds = 1.0f / 3.0f;
        // Both angles lie in [0, 2 pi), so near-equal directions can differ by almost a full turn:
        // 350 and 10 degrees differ by 340, above 270, and the target is not reversed.
        const float d = std::fabs(chordAngle(source) - chordAngle(target));
        targetReversed = d >= thePi / 2.0f && d <= 3.0f * thePi / 2.0f;
        tt = targetReversed ? 1.0f : 0.0f;
        dt = targetReversed ? -1.0f / 3.0f : 1.0f / 3.0f;
    }
    points.clear();
    // A closed shape starting at 0.75 and going forward gets 0.75, 1, 1.25 and 1.5, left unwrapped
    // so that the order stays readable from the values.
    for (int k = 0; k < 4; ++k)
        points.push_back(pair(ts + float(k) * ds, tt + float(k) * dt));
}
