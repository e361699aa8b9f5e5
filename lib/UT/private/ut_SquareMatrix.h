#ifndef UT_SQUAREMATRIX_H
#define UT_SQUAREMATRIX_H

#include <cmath>

// The work UT_Matrix3 and UT_Matrix4 share, on the rows of an N x N float
// matrix: points are row vectors multiplied on the left, and sums are taken
// in double.
namespace ut_SquareMatrix {

const float theTolerance = 0.00001f;

template <int N>
void identity(float (&m)[N][N])
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            m[r][c] = (r == c) ? 1.0f : 0.0f;
}

// m = m * b.
template <int N>
void multiply(float (&m)[N][N], const float (&b)[N][N])
{
    float res[N][N];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            double sum = 0.0;
            for (int k = 0; k < N; ++k)
                sum += double(m[r][k]) * b[k][c];
            res[r][c] = float(sum);
        }
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            m[r][c] = res[r][c];
}

// True when every entry is within the tolerance of the identity's (false
// for a NaN entry).
template <int N>
bool isIdentity(const float (&m)[N][N])
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            double diff = double(m[r][c]) - ((r == c) ? 1.0 : 0.0);
            if (!(std::fabs(diff) < theTolerance))
                return false;
        }
    return true;
}

// Sets m to the right-handed rotation by angle about the unit axis
// (x, y, z), in its upper-left 3 x 3 block; the rest is the identity's.
template <int N>
void makeRotation(float (&m)[N][N], double x, double y, double z, float angle)
{
    static_assert(N >= 3, "a rotation about an axis needs three rows");
    double c = std::cos(double(angle));
    double s = std::sin(double(angle));
    double t = 1.0 - c;

    identity(m);
    m[0][0] = float(c + x * x * t);
    m[0][1] = float(x * y * t + z * s);
    m[0][2] = float(x * z * t - y * s);
    m[1][0] = float(x * y * t - z * s);
    m[1][1] = float(c + y * y * t);
    m[1][2] = float(y * z * t + x * s);
    m[2][0] = float(x * z * t + y * s);
    m[2][1] = float(y * z * t - x * s);
    m[2][2] = float(c + z * z * t);
}

// The 2D point (x, y) taken as the row (x, y, 1, ...): affine, no division.
template <int N>
void transform(const float (&m)[N][N], float &x, float &y)
{
    double nx = double(x) * m[0][0] + double(y) * m[1][0] + m[2][0];
    double ny = double(x) * m[0][1] + double(y) * m[1][1] + m[2][1];
    x = float(nx);
    y = float(ny);
}

} // namespace ut_SquareMatrix

#endif
