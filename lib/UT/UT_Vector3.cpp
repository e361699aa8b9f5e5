/*
 * Implements in-place componentwise arithmetic, negation and length for a three-component float
 * vector; the compound operators return the vector itself so that calls can be chained.
 */
#include "UT_Vector3.h"

#include <cmath>

UT_Vector3 &UT_Vector3::operator+=(const UT_Vector3 &v)
{
    x += v.x; y += v.y; z += v.z;
    return *this;
}

UT_Vector3 &UT_Vector3::operator-=(const UT_Vector3 &v)
{
    x -= v.x; y -= v.y; z -= v.z;
    return *this;
}

UT_Vector3 &UT_Vector3::operator+=(float s)
{
    x += s; y += s; z += s;
    return *this;
}

UT_Vector3 &UT_Vector3::operator-=(float s)
{
    x -= s; y -= s; z -= s;
    return *this;
}

UT_Vector3 &UT_Vector3::operator*=(float s)
{
    x *= s; y *= s; z *= s;
    return *this;
}

UT_Vector3 &UT_Vector3::operator/=(float s)
{
    x /= s; y /= s; z /= s;
    return *this;
}

void UT_Vector3::normalize()
{
    // The length must be nonzero, as each component is divided by it: (3, 0, 4) has length 5 and
    // becomes (0.6, 0, 0.8).
    double len = std::sqrt(double(length2()));
    x = float(x / len);
    y = float(y / len);
    z = float(z / len);
}

void UT_Vector3::negate()
{
    x = -x; y = -y; z = -z;
}

float UT_Vector3::length() const
{
    return float(std::sqrt(double(length2())));
}

float UT_Vector3::length2() const
{
    // Summing in double leaves the rounding to float until the end.
    return float(double(x) * x + double(y) * y + double(z) * z);
}
