/*
 * Pure calculations on the caller's data, with no state kept between calls. Clipping works in two
 * layers: clipPolygon counts the points beyond each side of the box, settles the cases where
 * nothing or everything is cut, and otherwise runs clipPolygonToHalfPlane side after side, one
 * pass's output being the next one's input. The quad matrix and the segment test stand alone, each
 * solved in closed form.
 */
#include "IM_UtilTransformPerspective.h"

#include "UT_Matrix3.h"

#include <cstdint>
#include <cstdlib>

void
IM_UtilTransformPerspective::squareToQuad(const float q[8], UT_Matrix3 &m)
{
    const float x0 = q[0], y0 = q[1], x1 = q[2], y1 = q[3], x2 = q[4], y2 = q[5], x3 = q[6],
                y3 = q[7];
    // x0 + x2 equals x1 + x3 (likewise in y) just when the diagonals share a midpoint, so both
    // sums vanish for a parallelogram and no perspective terms are needed.
    const float sx = ((x0 - x1) + x2) - x3;
    const float sy = ((y0 - y1) + y2) - y3;
    const float tol = 0.000001f;
    if (sx > -tol && sx < tol && sy > -tol && sy < tol)
    {
        m(0, 0) = x1 - x0;
        m(0, 1) = y1 - y0;
        m(0, 2) = 0.0f;
        m(1, 0) = x2 - x1;
        m(1, 1) = y2 - y1;
        m(1, 2) = 0.0f;
    }
    else
    {
        const float dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        // Cross product of the edges from corner 2 to corners 1 and 3. The quad (0, 0), (2, 0),
        // (1, 1), (0, 1) has sx = -1, sy = 0, den = -1, hence g = 0, h = 1, and the unit corner
        // (1, 1) maps to (2, 2) / 2 = (1, 1).
        const float den = dx1 * dy2 - dy1 * dx2;
        const float g = (sx * dy2 - sy * dx2) / den;
        const float h = (dx1 * sy - dy1 * sx) / den;
        m(0, 0) = x1 - x0 + g * x1;
        m(0, 1) = y1 - y0 + g * y1;
        m(0, 2) = g;
        m(1, 0) = x3 - x0 + h * x3;
        m(1, 1) = y3 - y0 + h * y3;
        m(1, 2) = h;
    }
    m(2, 0) = x0;
    m(2, 1) = y0;
    m(2, 2) = 1.0f;
}

void
IM_UtilTransformPerspective::clipPolygonToHalfPlane(const IM_Polygon &source, IM_Polygon &target,
                                                    int axis, float sign, float bound)
{
    // source and target must be different vectors: target is emptied before source is read.
    target.clear();
    if (source.empty())
        return;
    // Starting at the last point makes the closing edge the first one tested.
    const IM_PolygonPoint *previous = &source.back();
    for (const IM_PolygonPoint &current : source)
    {
        const float f = sign * (*previous)[size_t(axis)] - bound;
        const float g = sign * current[size_t(axis)] - bound;
        if ((f <= 0.0f && g > 0.0f) || (g <= 0.0f && f > 0.0f))
        {
            // One of f, g is positive and the other is not, so f - g cannot be 0; f = -2, g = 6
            // give t = 0.25.
            const float t = f / (f - g);
            target.push_back({(*previous)[0] + t * (current[0] - (*previous)[0]),
                              (*previous)[1] + t * (current[1] - (*previous)[1])});
        }
        if (g <= 0.0f)
            target.push_back(current);
        previous = &current;
    }
}

int
IM_UtilTransformPerspective::clipPolygon(IM_Polygon &polygon, const float xRange[2],
                                         const float yRange[2])
{
    size_t left = 0, right = 0, below = 0, above = 0;
    for (const IM_PolygonPoint &p : polygon)
    {
        left += p[0] < xRange[0];
        right += p[0] > xRange[1];
        below += p[1] < yRange[0];
        above += p[1] > yRange[1];
    }
    // An empty polygon also leaves here with 2, its counts all being 0.
    if (left == 0 && right == 0 && below == 0 && above == 0)
        return 2;
    const size_t n = polygon.size();
    if (left == n || right == n || below == n || above == n)
    {
        polygon.clear();
        return 0;
    }
    // Lower limits are negated to fit the half-plane form: -x - (-xRange[0]) <= 0 means x >=
    // xRange[0].
    const struct
    {
        size_t count;
        int axis;
        float sign, bound;
    } sides[4] = {{left, 0, -1.0f, -xRange[0]},
                  {right, 0, 1.0f, xRange[1]},
                  {below, 1, -1.0f, -yRange[0]},
                  {above, 1, 1.0f, yRange[1]}};
    IM_Polygon other;
    IM_Polygon *from = &polygon, *to = &other;
    for (const auto &side : sides)
    {
        // The counts from the unclipped polygon stay valid, as clipping adds points only along
        // existing edges.
        if (side.count == 0)
            continue;
        clipPolygonToHalfPlane(*from, *to, side.axis, side.sign, side.bound);
        if (to->empty())
        {
            polygon.clear();
            return 0;
        }
        IM_Polygon *swap = from;
        from = to;
        to = swap;
    }
    // After an odd number of passes the result lies in other and must be copied back.
    if (from != &polygon)
        polygon = *from;
    return 1;
}

bool
IM_UtilTransformPerspective::intersectSegments(int x1, int y1, int x2, int y2, int x3, int y3,
                                               int x4, int y4, int &x, int &y)
{
    // Products of two coordinates, and of three in the numerators, in
    // 64 bits so that no signed overflow can occur.
    const int64_t a1 = int64_t(y2) - y1, b1 = int64_t(x1) - x2;
    const int64_t c1 = int64_t(x2) * y1 - int64_t(x1) * y2;
    // The line's equation at the other segment's ends: equal nonzero signs put both on one side,
    // while 0 means touching.
    const int64_t r3 = a1 * x3 + b1 * y3 + c1, r4 = a1 * x4 + b1 * y4 + c1;
    if (r3 != 0 && r4 != 0 && (r3 < 0) == (r4 < 0))
        return false;
    const int64_t a2 = int64_t(y4) - y3, b2 = int64_t(x3) - x4;
    const int64_t c2 = int64_t(x4) * y3 - int64_t(x3) * y4;
    const int64_t r1 = a2 * x1 + b2 * y1 + c2, r2 = a2 * x2 + b2 * y2 + c2;
    if (r1 != 0 && r2 != 0 && (r1 < 0) == (r2 < 0))
        return false;
    const int64_t denom = a1 * b2 - a2 * b1;
    if (denom == 0)
        return false;
    // Half the divisor, added away from zero, turns truncation into rounding: (0, 0)-(3, 3) and
    // (0, 3)-(3, 0) give nx = -27, denom = -18, so x = -36 / -18 = 2 for 1.5.
    const int64_t offset = (denom < 0 ? -denom : denom) / 2;
    const int64_t nx = b1 * c2 - b2 * c1, ny = a2 * c1 - a1 * c2;
    x = int((nx < 0 ? nx - offset : nx + offset) / denom);
    y = int((ny < 0 ? ny - offset : ny + offset) / denom);
    return true;
}
