/*
 * Provides the 4x4 counterpart of the 3x3 transforms, for row vectors with four components. Added
 * transforms are built in a local identity matrix and post-multiplied through operator*=. The
 * determinant and the inverse both rest on minor3, which works in double. The two-coordinate
 * functions read the matrix differently from transformVector, so the two kinds are not
 * interchangeable.
 */
#include "UT_Matrix4.h"

#include "ut_SquareMatrix.h"

#include <cmath>

namespace {

using ut_SquareMatrix::theTolerance;

// Determinant of the 3x3 minor of m without row skipR and column skipC.
double minor3(const float (&m)[4][4], int skipR, int skipC)
{
    // Lists the rows and columns that stay, in ascending order: skipR = 1 leaves rows 0, 2 and 3.
    // The order matters, since swapping two of them would flip the sign.
    int rows[3], cols[3];
    for (int i = 0, n = 0; i < 4; ++i)
        if (i != skipR)
            rows[n++] = i;
    for (int i = 0, n = 0; i < 4; ++i)
        if (i != skipC)
            cols[n++] = i;

    double a[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a[r][c] = m[rows[r]][cols[c]];
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1])
         - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0])
         + a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

} // namespace

void UT_Matrix4::identity()
{
    ut_SquareMatrix::identity(myM);
}

UT_Matrix4 &UT_Matrix4::operator*=(const UT_Matrix4 &m)
{
    ut_SquareMatrix::multiply(myM, m.myM);
    return *this;
}

float UT_Matrix4::determinant() const
{
    double d = 0.0;
    // Expands along row 0 with signs +, -, +, -.
    for (int c = 0; c < 4; ++c) {
        double term = double(myM[0][c]) * minor3(myM, 0, c);
        d += (c & 1) ? -term : term;
    }
    return float(d);
}

bool UT_Matrix4::invert()
{
    float d = determinant();
    // A uniform scale shrinks the determinant by its cube: 0.02 on three axes gives 0.000008,
    // which is refused.
    if (d > -theTolerance && d < theTolerance)
        return false;

    // The copy is needed because the loop below overwrites myM while later minors still need the
    // old elements.
    float src[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            src[r][c] = myM[r][c];

    double inv = 1.0 / d;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double cof = minor3(src, i, j);
            if ((i + j) & 1)
                cof = -cof;
            // Row and column change places here, giving the transposed cofactors.
            myM[j][i] = float(cof * inv);
        }
    return true;
}

bool UT_Matrix4::isIdentity() const
{
    return ut_SquareMatrix::isIdentity(myM);
}

void UT_Matrix4::translate(float tx, float ty, float tz)
{
    UT_Matrix4 t;
    t.myM[3][0] = tx;
    t.myM[3][1] = ty;
    t.myM[3][2] = tz;
    *this *= t;
}

void UT_Matrix4::scale(float sx, float sy, float sz)
{
    UT_Matrix4 t;
    t.myM[0][0] = sx;
    t.myM[1][1] = sy;
    t.myM[2][2] = sz;
    *this *= t;
}

void UT_Matrix4::makeRotation(const UT_Vector4 &axis, float angle)
{
    ut_SquareMatrix::makeRotation(myM, axis.x, axis.y, axis.z, angle);
}

// The axis is normalised in a local copy unless isUnit is true; (0, 0, 2) becomes (0, 0, 1).
void UT_Matrix4::rotateAxis(const UT_Vector4 &axis, float angle, bool isUnit)
{
    UT_Vector4 a(axis);
    if (!isUnit) {
        // Only the direction (x, y, z) is normalised; w takes no part.
        double len = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
        a.x = float(a.x / len);
        a.y = float(a.y / len);
        a.z = float(a.z / len);
    }
    UT_Matrix4 rot;
    rot.makeRotation(a, angle);
    *this *= rot;
}

void UT_Matrix4::transformVector(UT_Vector4 &v) const
{
    // Binds to const to reach the returning overload instead of recursing.
    const UT_Vector4 &in = v;
    v = transformVector(in);
}

// The translation row is weighted by v.w: w = 1 moves a point, w = 0 leaves a direction unmoved.
UT_Vector4 UT_Matrix4::transformVector(const UT_Vector4 &v) const
{
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = float(double(v.x) * myM[0][c] + double(v.y) * myM[1][c]
                     + double(v.z) * myM[2][c] + double(v.w) * myM[3][c]);
    return UT_Vector4(out[0], out[1], out[2], out[3]);
}

// Offsets come from row 2, not from row 3 where translate() puts them, so translate(5, 0, 0) on an
// identity matrix leaves (1, 1) in place.
void UT_Matrix4::transform(float &x, float &y) const
{
    ut_SquareMatrix::transform(myM, x, y);
}

void UT_Matrix4::transformToPixel(float x, float y, int &px, int &py) const
{
    // The parameters are local copies, narrowed to float here before rounding.
    transform(x, y);
    px = int(std::floor(double(x) + 0.5));
    py = int(std::floor(double(y) + 0.5));
}
