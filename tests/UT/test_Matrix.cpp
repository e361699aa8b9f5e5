/*
 * Checks the 3x3 and 4x4 matrices and the vectors on cases small enough to work out by hand.
 * Points are row vectors, so translation sits in the last row and each added transform acts after
 * those already there. The tests rely on a default matrix being the identity, and on invert()
 * working in place and reporting failure through its result.
 */
#include "UT_Matrix3.h"
#include "UT_Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const float theEps = 0.00001f;

// Fills by rows: v[5] goes to m(1, 2), since 5 / 3 is 1 and 5 % 3 is 2.
UT_Matrix3 make3(const float (&v)[9])
{
    UT_Matrix3 m;
    for (int i = 0; i < 9; ++i)
        m(i / 3, i % 3) = v[i];
    return m;
}

} // namespace

TEST(UT_Matrix3, InvertsKnownMatrix)
{
    // det = 5; the inverse is the adjugate over 5.
    UT_Matrix3 m = make3({ 2, 0, 1,  1, 1, 0,  0, 3, 1 });
    ASSERT_NEAR(m.determinant(), 5.0f, theEps);
    // invert() overwrites its matrix, so m is kept for the product check below.
    UT_Matrix3 inv = m;
    ASSERT_TRUE(inv.invert());
    const float expect[9] = { 1, 3, -1,  -1, 2, 1,  3, -6, 2 };
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(inv(i / 3, i % 3), expect[i] / 5.0f, theEps) << i;
    UT_Matrix3 prod = m;
    prod *= inv;
    EXPECT_TRUE(prod.isIdentity());

    UT_Matrix3 d = make3({ 2, 0, 0,  0, 4, 0,  0, 0, 1 });
    ASSERT_TRUE(d.invert());
    EXPECT_FLOAT_EQ(d(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(d(1, 1), 0.25f);
    EXPECT_FLOAT_EQ(d(2, 2), 1.0f);
}

// A refused inversion must return false and leave the matrix as it was. The first case has
// determinant 0.000005; in the last, each element is finite but the determinant, 1e60, does not
// fit a float.
TEST(UT_Matrix3, NearSingularOrNonFiniteIsNotInverted)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char *what;
        UT_Matrix3 m;
    } cases[] = {
        {"near singular", make3({ 0.000005f, 0, 0,  0, 1, 0,  0, 0, 1 })},
        {"NaN rotation", make3({ nan, nan, 0,  nan, nan, 0,  0, 0, 1 })},
        {"NaN translation", make3({ 1, 0, 0,  0, 1, 0,  nan, 0, 1 })},
        {"infinite scale", make3({ inf, 0, 0,  0, 1, 0,  0, 0, 1 })},
        {"determinant past floats", make3({ 1e30f, 0, 0,  0, 1e30f, 0,  0, 0, 1 })},
    };
    for (const auto &c : cases)
    {
        UT_Matrix3 m = c.m;
        EXPECT_FALSE(m.invert()) << c.what;
        for (int i = 0; i < 9; ++i)
        {
            const float was = c.m(i / 3, i % 3), now = m(i / 3, i % 3);
            // NaN never equals itself, so an element that was and still is NaN needs its own test.
            EXPECT_TRUE(now == was || (std::isnan(now) && std::isnan(was))) << c.what << " " << i;
        }
    }
}

TEST(UT_Matrix3, TransformsActInOrderOfAdding)
{
    UT_Matrix3 m;
    m.translate(5, 0);
    m.rotate(float(M_PI / 2));
    // (1, 0) moves to (6, 0), and the quarter turn then takes it to (0, 6). Rotating first would
    // give (5, 1).
    float x = 1, y = 0;
    m.transform(x, y);
    EXPECT_NEAR(x, 0.0f, 1e-5f);
    EXPECT_NEAR(y, 6.0f, 1e-5f);

    UT_Matrix3 s;
    s.scale(2, 3);
    s.shear(0.5f, 0.25f);   // x' = x + 0.5 y, y' = 0.25 x + y
    x = 1; y = 1;
    // Scaling gives (2, 3) first; the shear then works on those values, so both results are 3.5.
    s.transform(x, y);
    EXPECT_FLOAT_EQ(x, 2.0f + 0.5f * 3.0f);
    EXPECT_FLOAT_EQ(y, 0.25f * 2.0f + 3.0f);
}

TEST(UT_Matrix3, ProjectAndPixels)
{
    UT_Matrix3 m;
    int px, py;
    // Halves round upwards: 0.5 becomes 1 and -0.5 becomes 0.
    m.transformToPixel(0.5f, -0.5f, px, py);
    EXPECT_EQ(px, 1);
    EXPECT_EQ(py, 0);

    m(0, 2) = 1.0f;   // w = x + 1
    float x = 1, y = 4, w;
    // The form with w leaves x and y undivided; project() below divides by it, turning (1, 4) with
    // w = 2 into (0.5, 2).
    m.transform(x, y, w);
    EXPECT_FLOAT_EQ(w, 2.0f);
    x = 1; y = 4;
    m.project(x, y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 2.0f);
    m.projectToPixel(3, 5, px, py);   // (0.75, 1.25)
    EXPECT_EQ(px, 1);
    EXPECT_EQ(py, 1);
}

TEST(UT_Matrix3, IsIdentityTolerance)
{
    UT_Matrix3 m;
    // Errors of about 1e-6 pass both on and off the diagonal; the 0.001 set below does not.
    m(1, 2) = 0.000001f;
    m(0, 0) = 1.000001f;
    EXPECT_TRUE(m.isIdentity());
    m(2, 1) = 0.001f;
    EXPECT_FALSE(m.isIdentity());
}

TEST(UT_Matrix3, AxisRotationAndVectors)
{
    UT_Matrix3 m;
    // The axis has length 2, so it has to be normalized for the turn to keep lengths.
    m.rotateAxis(UT_Vector3(0, 0, 2), float(M_PI / 2));   // not unit
    UT_Vector3 v(1, 0, 0);
    m.transformVector(v);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    const UT_Vector3 u(0, 1, 0);
    // A const vector selects the form that returns the result and leaves u unchanged; the call on
    // v above changed it in place.
    UT_Vector3 r = m.transformVector(u);
    EXPECT_NEAR(r.x, -1.0f, 1e-6f);
    EXPECT_NEAR(r.y, 0.0f, 1e-6f);
    EXPECT_EQ(u.y, 1.0f);
}

TEST(UT_Matrix4, InvertsKnownMatrix)
{
    UT_Matrix4 m;
    m.scale(2, 4, 8);
    m.translate(1, 2, 3);
    // 2 * 4 * 8 = 64; the translation does not affect it.
    float det = m.determinant();
    EXPECT_NEAR(det, 64.0f, 1e-4f);
    UT_Matrix4 inv = m;
    ASSERT_TRUE(inv.invert());
    EXPECT_FLOAT_EQ(inv(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(inv(2, 2), 0.125f);
    // The inverse undoes the translation before the scale, so its last row is -1/2, -2/4, -3/8.
    EXPECT_FLOAT_EQ(inv(3, 0), -0.5f);
    EXPECT_FLOAT_EQ(inv(3, 1), -0.5f);
    EXPECT_FLOAT_EQ(inv(3, 2), -0.375f);
    UT_Matrix4 prod = m;
    prod *= inv;
    EXPECT_TRUE(prod.isIdentity());

    UT_Matrix4 sing;
    sing.scale(1, 1, 0);
    EXPECT_FALSE(sing.invert());
    EXPECT_EQ(sing(2, 2), 0.0f);
}

// The w of the axis must not enter its length, or the two matrices would differ.
TEST(UT_Matrix4, RotateAxisIgnoresW)
{
    UT_Matrix4 a, b;
    a.rotateAxis(UT_Vector4(1, 0, 0, 1), 0.7f);
    b.rotateAxis(UT_Vector4(1, 0, 0, 0), 0.7f);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(a(r, c), b(r, c));
    // A turn about x takes (0, 1, 0) to (0, cos, sin) and leaves w at 1.
    UT_Vector4 v(0, 1, 0, 1);
    a.transformVector(v);
    EXPECT_NEAR(v.y, std::cos(0.7f), 1e-6f);
    EXPECT_NEAR(v.z, std::sin(0.7f), 1e-6f);
    EXPECT_EQ(v.w, 1.0f);
}

TEST(UT_Vector, Arithmetic)
{
    UT_Vector3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(v.length2(), 25.0f);
    EXPECT_FLOAT_EQ(v.length(), 5.0f);
    v.normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    v *= 10;
    v -= UT_Vector3(1, 1, 1);
    v.negate();
    // x goes 0.6, 6, 5, -5 and z goes 0, 0, -1, 1.
    EXPECT_FLOAT_EQ(v.x, -5.0f);
    EXPECT_FLOAT_EQ(v.z, 1.0f);

    UT_Vector4 w(1, 1, 1, 1);
    EXPECT_FLOAT_EQ(w.length(), 2.0f);
    w /= 2;
    // Adding a scalar changes w as well: 1 / 2 + 1 = 1.5.
    w += 1;
    EXPECT_FLOAT_EQ(w.w, 1.5f);
}
