/*
 * Builds the projective matrix of a corner pin from two quads and maps regions through it in both
 * directions. setCorners must succeed first: it stores the matrix, both quads and the horizon sign
 * together, and the two region methods read that state. Forward mapping takes the window's four
 * corners through the matrix; backward mapping clips the destination quad to the window before
 * inverting. Both gather a bounding box in double precision and round it outwards to whole pixels,
 * and both fall back on a stored quad's box where the division gives no usable point.
 */
#include "IM_TransformPerspective.h"

#include "IM_Region.h"
#include "IM_TransformPerspectiveBilinear.h"
#include "IM_TransformPerspectivePointSample.h"
#include "IM_UtilTransformPerspective.h"
#include "UT_Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Four corners none of which are repeated and no three on one line.
bool
isProperQuad(const float q[8])
{
    // Must come before the cross products: a NaN product compares unequal to 0 and would pass as a
    // proper triple.
    for (int i = 0; i < 8; ++i)
        if (!std::isfinite(q[i]))
            return false;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            for (int c = b + 1; c < 4; ++c)
            {
                // The cross product of the edges a-b and a-c is 0 for three corners on a line and
                // also when two coincide, since one edge is then null or both are equal. (0,0),
                // (1,0), (2,0) gives 1 * 0 - 0 * 2 = 0.
                const double ux = double(q[2 * b]) - q[2 * a], uy = double(q[2 * b + 1]) - q[2 * a + 1];
                const double vx = double(q[2 * c]) - q[2 * a], vy = double(q[2 * c + 1]) - q[2 * a + 1];
                if (ux * vy - uy * vx == 0.0)
                    return false;
            }
    return true;
}

// Each diagonal separates the two corners not on it.
bool
isConvex(const float q[8])
{
    // Relies on isProperQuad having passed, so no corner lies on a diagonal. The order (0,0),
    // (1,1), (1,0), (0,1) fails: corners 1 and 3 are both above the diagonal from corner 0 to
    // corner 2.
    return UTccw(q[0], q[1], q[4], q[5], q[2], q[3]) != UTccw(q[0], q[1], q[4], q[5], q[6], q[7]) &&
           UTccw(q[2], q[3], q[6], q[7], q[0], q[1]) != UTccw(q[2], q[3], q[6], q[7], q[4], q[5]);
}

typedef double Matrix[3][3];

// Inverse by cofactors, transposed and divided by the determinant. The two arrays must be
// distinct, because elements of m are still read after out is partly written. On failure out is
// left unwritten.
bool
invertMatrix(const Matrix m, Matrix out)
{
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const double c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const double c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (!std::isfinite(det) || det == 0.0)
        return false;
    const double k = 1.0 / det;
    out[0][0] = c00 * k;
    out[1][0] = c01 * k;
    out[2][0] = c02 * k;
    out[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    out[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    out[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    out[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    out[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    out[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    return true;
}

// A bound rounded to 1/10000, then down (lower) or up (upper) to a whole
// pixel, kept well inside the range of int so that widths stay
// representable.
int
lowerBound(double v)
{
    // Rounding first keeps float noise from adding a pixel: 9.99996 becomes 10 and stays 10, where
    // a bare floor would give 9.
    const double s = std::floor(std::floor(v * 10000.0 + 0.5) / 10000.0);
    return int(std::max(-1.0e9, std::min(1.0e9, s)));
}

int
upperBound(double v)
{
    // The mirror case: 10.00004 becomes 10 and not 11, while 10.3 still gives 11.
    const double s = std::ceil(std::floor(v * 10000.0 + 0.5) / 10000.0);
    return int(std::max(-1.0e9, std::min(1.0e9, s)));
}

void
setBox(IM_Region &region, double minX, double maxX, double minY, double maxY)
{
    // The size is taken between bounds already rounded, so a span of 0.5 to 10.5 gives origin 0
    // and width 11. With both bounds within 1e9 of zero, the difference is at most 2e9 and fits an
    // int.
    const int x = lowerBound(minX), y = lowerBound(minY);
    region.set(upperBound(maxX) - x, upperBound(maxY) - y, x, y);
}

// The bounding box of a quad's corners.
void
quadBox(const float q[8], IM_Region &region)
{
    double minX = q[0], maxX = q[0], minY = q[1], maxY = q[1];
    for (int k = 1; k < 4; ++k)
    {
        minX = std::min(minX, double(q[2 * k]));
        maxX = std::max(maxX, double(q[2 * k]));
        minY = std::min(minY, double(q[2 * k + 1]));
        maxY = std::max(maxY, double(q[2 * k + 1]));
    }
    setBox(region, minX, maxX, minY, maxY);
}

} // namespace

IM_TransformPerspective::IM_TransformPerspective(int kind) : IM_Transform(kind)
{
}

IM_TransformPerspective::~IM_TransformPerspective() = default;

IM_TransformPerspective *
IM_TransformPerspective::create(int kind)
{
    switch (kind)
    {
    case 0:
        return new IM_TransformPerspectivePointSample;
    case 1:
        return new IM_TransformPerspectiveBilinear;
    default:
        return nullptr;
    }
}

bool
IM_TransformPerspective::setCorners(const float source[8], const float destination[8])
{
    // The order matters, as the convexity test needs finite corners with no three on a line. The
    // source quad is not required to be convex.
    if (!isProperQuad(source) || !isProperQuad(destination) || !isConvex(destination))
        return false;
    UT_Matrix3 s, d;
    IM_UtilTransformPerspective::squareToQuad(source, s);
    IM_UtilTransformPerspective::squareToQuad(destination, d);
    // The source map inverted and multiplied in double precision, so that a
    // quad pinned onto itself, or moved by whole pixels, gives the identity
    // or that translation exactly.
    Matrix sm, dm, si;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            sm[r][c] = s(r, c);
            dm[r][c] = d(r, c);
        }
    if (!invertMatrix(sm, si))
        return false;
    UT_Matrix3 product;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            // With row vectors the left factor applies first: a source point goes back to the unit
            // square through si, then out to the destination quad through dm.
            const double v = si[r][0] * dm[0][c] + si[r][1] * dm[1][c] + si[r][2] * dm[2][c];
            product(r, c) = float(v);
            if (!std::isfinite(product(r, c)))
                return false;
        }
    // The double-precision inverse above says nothing about the product once rounded to float, and
    // that float matrix is the one the region mapping and the kernels invert later.
    UT_Matrix3 check = product;
    if (!check.invert())
        return false;
    // The sum of the third component over the four source corners; only its sign is kept. An
    // identity matrix gives 4, hence +1.
    double w = 0.0;
    for (int k = 0; k < 4; ++k)
        w += double(source[2 * k]) * product(0, 2) + double(source[2 * k + 1]) * product(1, 2) +
             product(2, 2);
    if (!(w != 0.0))
        return false;
    // Members change only from here on, after the last check, so a refused call leaves the earlier
    // pin intact.
    myMatrix = product;
    myHorizonSign = w > 0.0 ? 1.0 : -1.0;
    std::copy(source, source + 8, mySource);
    std::copy(destination, destination + 8, myCorners);
    return true;
}

IM_Op *
IM_TransformPerspective::combine(IM_Op *)
{
    return nullptr;
}

bool
IM_TransformPerspective::canCombineWith(const IM_Transform *input)
{
    // A null input gives false, as dynamic_cast of null is null.
    return dynamic_cast<const IM_TransformPerspective *>(input) != nullptr;
}

bool
IM_TransformPerspective::transformRegion(IM_Region &region) const
{
    // An empty region must leave early: moved by half a pixel, its zero width would be rounded
    // outwards to 1.
    if (myMatrix.isIdentity() || region.isEmpty())
        return true;
    // Pixel edges, not centres, with the far edge at x + width; the sum is made in double so that
    // it cannot overflow int.
    const double cx[4] = {double(region.getX()), double(region.getX()) + region.getWidth(),
                          double(region.getX()), double(region.getX()) + region.getWidth()};
    const double cy[4] = {double(region.getY()), double(region.getY()),
                          double(region.getY()) + region.getHeight(),
                          double(region.getY()) + region.getHeight()};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i)
    {
        float x = float(cx[i]), y = float(cy[i]), w = 1.0f;
        myMatrix.transform(x, y, w);
        const double px = double(x) / w, py = double(y) / w;
        // The sign is tested as well as finiteness because a point beyond the horizon can divide
        // to a finite but mirrored position: x = 10 with w = -2 gives -5. Written as a negated
        // comparison, the test also catches a NaN w.
        if (!(double(w) * myHorizonSign > 0.0) || !std::isfinite(px) || !std::isfinite(py))
        {
            // At or beyond the horizon the window has no bounded image:
            // nothing lands outside the destination quad.
            quadBox(myCorners, region);
            return true;
        }
        minX = i == 0 ? px : std::min(minX, px);
        maxX = i == 0 ? px : std::max(maxX, px);
        minY = i == 0 ? py : std::min(minY, py);
        maxY = i == 0 ? py : std::max(maxY, py);
    }
    setBox(region, minX, maxX, minY, maxY);
    return true;
}

bool
IM_TransformPerspective::inverseTransformRegion(IM_Region &region) const
{
    UT_Matrix3 inverse = myMatrix;
    // Inverted before the region is touched, so a failure leaves the caller's window as it was.
    if (!inverse.invert())
    {
        error(ERR_TEXT, "Couldn't invert transform matrix");
        return false;
    }
    IM_Polygon polygon = {{myCorners[0], myCorners[1]},
                          {myCorners[2], myCorners[3]},
                          {myCorners[4], myCorners[5]},
                          {myCorners[6], myCorners[7]}};
    const float xRange[2] = {float(region.getX()), float(double(region.getX()) + region.getWidth())};
    const float yRange[2] = {float(region.getY()),
                             float(double(region.getY()) + region.getHeight())};
    // Clipping in destination space comes before the mapping, so window parts outside the quad,
    // which may lie past the horizon, are never divided through. The polygon is clipped in place
    // and its corner count may change, hence the loop over its size.
    if (region.isEmpty() || IM_UtilTransformPerspective::clipPolygon(polygon, xRange, yRange) == 0)
    {
        region.set(0, 0, 0, 0);
        return true;
    }
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        float x = polygon[i][0], y = polygon[i][1], w = 1.0f;
        inverse.transform(x, y, w);
        const double px = double(x) / w, py = double(y) / w;
        if (!std::isfinite(px) || !std::isfinite(py))
        {
            // Only rounding can bring a point of the destination quad to
            // the horizon: the source quad bounds what it maps back to.
            quadBox(mySource, region);
            return true;
        }
        minX = i == 0 ? px : std::min(minX, px);
        maxX = i == 0 ? px : std::max(maxX, px);
        minY = i == 0 ? py : std::min(minY, py);
        maxY = i == 0 ? py : std::max(maxY, py);
    }
    // The box covers the mapped area alone; no filter margin is added here.
    setBox(region, minX, maxX, minY, maxY);
    return true;
}
