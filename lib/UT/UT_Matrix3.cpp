/*
 * Builds, combines, inverts and applies 3x3 transforms. Each operation that adds a transform fills
 * a local matrix, which starts as the identity, and hands it to operator*=, so the order of calls
 * is the order in which points are affected. Identity, product, axis rotation and the plain 2D
 * transform are delegated to ut_SquareMatrix. The other point functions sum in double and narrow
 * to float or round to a pixel at the end.
 */
#include "UT_Matrix3.h"

#include "ut_SquareMatrix.h"

#include <cmath>

namespace {

using ut_SquareMatrix::theTolerance;

double det2(double a, double b, double c, double d)
{
    return a * d - b * c;
}

} // namespace

void UT_Matrix3::identity()
{
    ut_SquareMatrix::identity(myM);
}

UT_Matrix3 &UT_Matrix3::operator*=(const UT_Matrix3 &m)
{
    ut_SquareMatrix::multiply(myM, m.myM);
    return *this;
}

float UT_Matrix3::determinant() const
{
    const float (&m)[3][3] = myM;
    // Expands along the first row, with the middle term negated.
    double d = double(m[0][0]) * det2(m[1][1], m[1][2], m[2][1], m[2][2])
             - double(m[0][1]) * det2(m[1][0], m[1][2], m[2][0], m[2][2])
             + double(m[0][2]) * det2(m[1][0], m[1][1], m[2][0], m[2][1]);
    return float(d);
}

bool UT_Matrix3::invert()
{
    // A matrix with a non-finite entry or determinant has no usable
    // inverse: every comparison with NaN is false, so test it first.
    float d = determinant();
    // The limit is on the determinant, not on the scale: scale(0.003, 0.003) gives 0.000009 and is
    // refused.
    if (!std::isfinite(d) || (d > -theTolerance && d < theTolerance))
        return false;

    float src[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            src[r][c] = myM[r][c];

    // Filled completely before myM is touched, so that a failure at a late element still leaves
    // the matrix as it was.
    float result[3][3];
    double inv = 1.0 / d;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Cofactor C[i][j]: the minor without row i and column j.
            int r0 = (i == 0) ? 1 : 0, r1 = (i == 2) ? 1 : 2;
            int c0 = (j == 0) ? 1 : 0, c1 = (j == 2) ? 1 : 2;
            // The index pairs are the rows and columns left over: i = 1, j = 0 takes rows 0 and 2
            // and columns 1 and 2.
            double cof = det2(src[r0][c0], src[r0][c1], src[r1][c0], src[r1][c1]);
            if ((i + j) & 1)
                cof = -cof;
            // Stored transposed, as the inverse is the transposed cofactor matrix over the
            // determinant.
            result[j][i] = float(cof * inv);
            // An inverse too large for floats is no inverse; the matrix
            // is left as it was.
            if (!std::isfinite(result[j][i]))
                return false;
        }
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            myM[r][c] = result[r][c];
    return true;
}

bool UT_Matrix3::isIdentity() const
{
    return ut_SquareMatrix::isIdentity(myM);
}

// After scale(2, 2), translate(3, 0) sends (1, 0) to (5, 0); with the calls swapped it goes to (8,
// 0).
void UT_Matrix3::translate(float tx, float ty)
{
    UT_Matrix3 t;
    t.myM[2][0] = tx;
    t.myM[2][1] = ty;
    *this *= t;
}

// The angle is in radians. With row vectors, (1, 0) goes to (cos, sin), hence the minus sign in
// the second row.
void UT_Matrix3::rotate(float angle)
{
    UT_Matrix3 t;
    float c = float(std::cos(double(angle)));
    float s = float(std::sin(double(angle)));
    t.myM[0][0] = c;  t.myM[0][1] = s;
    t.myM[1][0] = -s; t.myM[1][1] = c;
    *this *= t;
}

void UT_Matrix3::scale(float sx, float sy)
{
    UT_Matrix3 t;
    t.myM[0][0] = sx;
    t.myM[1][1] = sy;
    *this *= t;
}

// Gives x' = x + a * y and y' = b * x + y.
void UT_Matrix3::shear(float a, float b)
{
    UT_Matrix3 t;
    t.myM[0][1] = b;
    t.myM[1][0] = a;
    *this *= t;
}

void UT_Matrix3::makeRotation(const UT_Vector3 &axis, float angle)
{
    ut_SquareMatrix::makeRotation(myM, axis.x, axis.y, axis.z, angle);
}

// Works on a copy, so the caller's axis keeps its length. With isUnit true the axis is used as
// given and must already have length one.
void UT_Matrix3::rotateAxis(const UT_Vector3 &axis, float angle, bool isUnit)
{
    UT_Vector3 a(axis);
    if (!isUnit)
        a.normalize();
    UT_Matrix3 rot;
    rot.makeRotation(a, angle);
    *this *= rot;
}

void UT_Matrix3::transform(float &x, float &y) const
{
    ut_SquareMatrix::transform(myM, x, y);
}

// w is output only: the incoming value is ignored and the point is taken with w = 1.
void UT_Matrix3::transform(float &x, float &y, float &w) const
{
    double nx = double(x) * myM[0][0] + double(y) * myM[1][0] + myM[2][0];
    double ny = double(x) * myM[0][1] + double(y) * myM[1][1] + myM[2][1];
    double nw = double(x) * myM[0][2] + double(y) * myM[1][2] + myM[2][2];
    x = float(nx);
    y = float(ny);
    w = float(nw);
}

// When the last column is (0, 0, 1), nw is 1 and the result is that of the affine transform.
void UT_Matrix3::project(float &x, float &y) const
{
    double nx = double(x) * myM[0][0] + double(y) * myM[1][0] + myM[2][0];
    double ny = double(x) * myM[0][1] + double(y) * myM[1][1] + myM[2][1];
    double nw = double(x) * myM[0][2] + double(y) * myM[1][2] + myM[2][2];
    x = float(nx / nw);
    y = float(ny / nw);
}

void UT_Matrix3::transformToPixel(float x, float y, int &px, int &py) const
{
    // Rounded from the double sums, not from floats: a float's product
    // with a float is exact in a double, so that a whole-pixel change of
    // the translation moves the pixel by exactly as much.
    const double nx = double(x) * myM[0][0] + double(y) * myM[1][0] + myM[2][0];
    const double ny = double(x) * myM[0][1] + double(y) * myM[1][1] + myM[2][1];
    // Floor rounds the same way on both sides of zero: -0.6 gives -1, where a plain cast would
    // give 0. Halves go up, so -1.5 gives -1.
    px = int(std::floor(nx + 0.5));
    py = int(std::floor(ny + 0.5));
}

void UT_Matrix3::projectToPixel(float x, float y, int &px, int &py) const
{
    project(x, y);
    px = int(std::floor(double(x) + 0.5));
    py = int(std::floor(double(y) + 0.5));
}

void UT_Matrix3::transformVector(UT_Vector3 &v) const
{
    // The const reference selects the returning overload; passing v itself would call this
    // function again without end.
    const UT_Vector3 &in = v;
    v = transformVector(in);
}

// The third row is weighted by v.z, so a 2D translation acts fully at z = 1 and not at all at z =
// 0.
UT_Vector3 UT_Matrix3::transformVector(const UT_Vector3 &v) const
{
    UT_Vector3 r;
    r.x = float(double(v.x) * myM[0][0] + double(v.y) * myM[1][0] + double(v.z) * myM[2][0]);
    r.y = float(double(v.x) * myM[0][1] + double(v.y) * myM[1][1] + double(v.z) * myM[2][1]);
    r.z = float(double(v.x) * myM[0][2] + double(v.y) * myM[1][2] + double(v.z) * myM[2][2]);
    return r;
}
