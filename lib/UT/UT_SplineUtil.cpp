/*
 * Computes offset positions for the corners of a closed outline, reading elements 0 and 1 and
 * writing 2 and 3. Because inputs are never overwritten, corners can be handled in place one after
 * another.
 */
#include "UT_SplineUtil.h"

#include "UT_Math.h"

#include <cmath>

namespace {

float element(const UT_Value &v, int e)
{
    return (v.getType() == UT_Value::FLOATVEC && v.getVectorSize() > e)
        ? v.getFloatElement(e) : 0.0f;
}

} // namespace

void UT_SplineUtil::offsetPoint(const UT_Value &prev, UT_Value &point, const UT_Value &next,
                                float distance) const
{
    double cx = element(point, 0), cy = element(point, 1);
    double aB = std::atan2(element(next, 1) - cy, element(next, 0) - cx);
    double aA = std::atan2(element(prev, 1) - cy, element(prev, 0) - cx);
    // Halving the two angles gives either bisector direction; the half turn keeps it on one side
    // of the path. For (0,0), (1,0), (1,1) the angles are 90 and 180 degrees, giving 135, left of
    // travel.
    double h = (aB + aA) / 2.0;
    if (aB > aA)
        h += M_PI;
    point.setFloatElement(float(cx + distance * std::cos(h)), 2);
    point.setFloatElement(float(cy + distance * std::sin(h)), 3);
}

void UT_SplineUtil::offsetOutline(Points &points, float distance) const
{
    const int n = int(points.size());
    const int m = n - 1;   // distinct points
    if (m < 3)
        return;

    int top = 0;
    for (int i = 1; i < m; ++i)
        if (element(points[i], 1) > element(points[top], 1))
            top = i;
    const UT_Value &p0 = points[top];
    const UT_Value &p1 = points[(top + 1) % m];
    const UT_Value &p2 = points[(top + 2) % m];
    if (UTccw(element(p0, 0), element(p0, 1), element(p1, 0), element(p1, 1),
              element(p2, 0), element(p2, 1)))
        distance = -distance;

    // The last point repeats the first, so the corner before point 0 is n - 2.
    offsetPoint(points[n - 2], points[0], points[1], distance);
    for (int i = 1; i <= n - 2; ++i)
        offsetPoint(points[i - 1], points[i], points[i + 1], distance);
    points[n - 1] = points[0];
}
