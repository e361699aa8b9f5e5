/*
 * Turns the transform values into a matrix and answers the questions a drag asks of it: which
 * offset change moves the image by a given amount, where the pivot appears, and what keeps a point
 * still. CIVbuildTransform fixes the order of the steps, and the switch in CIVtoOffsetSpace and
 * the pivot functions are derived from that order, so a change to one case has to be carried
 * through all of them. The functions keep no state.
 */
#include "CIV_TransformMath.h"

#include <cmath>

namespace {

float
radians(float degrees)
{
    return degrees * 3.1415927f / 180.0f;
}

// Zero itself becomes the positive limit, so a division by the result is defined for a zero scale.
float
atLeastTiny(float v)
{
    if (v > -CIV_TRANSFORM_TINY && v < CIV_TRANSFORM_TINY)
        return v < 0.0f ? -CIV_TRANSFORM_TINY : CIV_TRANSFORM_TINY;
    return v;
}

} // namespace

// With pivot 50, scale 2, offset 10 and no rotation, x = 60 goes to 10, 20, 70, 80 in order 0, but
// to 70, 20, 40, 90 in order 2, where the offset is scaled too.
void
CIVbuildTransform(const CIV_TransformValues &v, UT_Matrix3 &m)
{
    m.identity();
    const float a = radians(v.rotate);
    auto toPivot = [&] { m.translate(-v.pivot[0], -v.pivot[1]); };
    auto fromPivot = [&] { m.translate(v.pivot[0], v.pivot[1]); };
    auto offset = [&] { m.translate(v.offset[0], v.offset[1]); };
    auto scale = [&] { m.scale(v.scale[0], v.scale[1]); };
    auto rotate = [&] { m.rotate(a); };
    switch (v.order)
    {
    case 1:
        toPivot(), rotate(), scale(), fromPivot(), offset();
        break;
    case 2:
        offset(), toPivot(), scale(), rotate(), fromPivot();
        break;
    case 3:
        offset(), toPivot(), rotate(), scale(), fromPivot();
        break;
    case 4:
        toPivot(), scale(), offset(), rotate(), fromPivot();
        break;
    case 5:
        toPivot(), rotate(), offset(), scale(), fromPivot();
        break;
    default:
        toPivot(), scale(), rotate(), fromPivot(), offset();
        break;
    }
}

void
CIVtoOffsetSpace(const CIV_TransformValues &v, float &dx, float &dy)
{
    UT_Matrix3 m;
    const float a = radians(v.rotate);
    // Each case repeats the steps that follow the offset in CIVbuildTransform, without the pivot,
    // which cannot affect a displacement. In order 5 with scale 2, a move of 10 pixels needs an
    // offset change of 5. Where the offset comes last, the displacement already is the change.
    switch (v.order)
    {
    case 2:
        m.scale(v.scale[0], v.scale[1]);
        m.rotate(a);
        break;
    case 3:
        m.rotate(a);
        m.scale(v.scale[0], v.scale[1]);
        break;
    case 4:
        m.rotate(a);
        break;
    case 5:
        m.scale(v.scale[0], v.scale[1]);
        break;
    default:
        return;
    }
    if (!m.invert())
    {
        dx = dy = 0.0f;
        return;
    }
    // A displacement: the translation row plays no part.
    m(2, 0) = m(2, 1) = 0.0f;
    m.transform(dx, dy);
}

void
CIVpivotCorrection(const CIV_TransformValues &v, float &x, float &y)
{
    if (v.order == 2 || v.order == 3)
    {
        x -= v.offset[0];
        y -= v.offset[1];
    }
    else if (v.order == 4)
    {
        // With pivot 50, offset 10 and scale 2 this gives 45, which the matrix takes to -5, -10, 0
        // and, after the rotation, back to 50.
        x -= v.offset[0] / atLeastTiny(v.scale[0]);
        y -= v.offset[1] / atLeastTiny(v.scale[1]);
    }
}

void
CIVpivotPoint(const CIV_TransformValues &v, const UT_Matrix3 &m, float &x, float &y)
{
    x = v.pivot[0];
    y = v.pivot[1];
    CIVpivotCorrection(v, x, y);
    m.transform(x, y);
}

// Has to stay the exact opposite of CIVpivotCorrection, or a pivot taken from its shown point
// would jump.
void
CIVpivotFromPoint(const CIV_TransformValues &v, float ux, float uy, float &px, float &py)
{
    px = ux;
    py = uy;
    if (v.order == 2 || v.order == 3)
    {
        px += v.offset[0];
        py += v.offset[1];
    }
    else if (v.order == 4)
    {
        px += v.offset[0] / atLeastTiny(v.scale[0]);
        py += v.offset[1] / atLeastTiny(v.scale[1]);
    }
}

void
CIVkeepPoint(const UT_Matrix3 &before, const CIV_TransformValues &after, float ax, float ay,
             float &dx, float &dy)
{
    float bx = ax, by = ay;
    before.transform(bx, by);
    UT_Matrix3 m;
    CIVbuildTransform(after, m);
    float nx = ax, ny = ay;
    m.transform(nx, ny);
    dx = bx - nx;
    dy = by - ny;
    // The result is added to the offset already in 'after'. If scaling by 2 about 50 takes x = 100
    // to 150, order 0 gets -50.
    CIVtoOffsetSpace(after, dx, dy);
}

float
CIVscaleRatio(float pressScale, float pressDistance, float distance)
{
    if (pressDistance > -CIV_TRANSFORM_TINY && pressDistance < CIV_TRANSFORM_TINY)
        return pressScale;
    // Distances are signed: scale 1 pressed at 50 gives 1.5 at 75 and -1 at -50, a mirrored image.
    return pressScale * distance / pressDistance;
}

float
CIVangleOf(float dx, float dy)
{
    if (dx > -0.00001f && dx < 0.00001f && dy > -0.00001f && dy < 0.00001f)
        return 0.0f;
    return float(std::atan2(double(dy), double(dx)) * 180.0 / 3.14159265358979323846);
}

// Two results of CIVangleOf differ by at most 360, so one turn is enough: 350 becomes -10, while
// exactly 180 or -180 stays.
float
CIVwrapDelta(float delta)
{
    if (delta > 180.0f)
        return delta - 360.0f;
    if (delta < -180.0f)
        return delta + 360.0f;
    return delta;
}
