/*
 * Changes a vector in place, component by component, and measures it. length and normalize both
 * start from length2.
 */
#include "UT_Vector4.h"

#include <cmath>

UT_Vector4 &UT_Vector4::operator+=(const UT_Vector4 &v)
{
    x += v.x; y += v.y; z += v.z; w += v.w;
    return *this;
}

UT_Vector4 &UT_Vector4::operator-=(const UT_Vector4 &v)
{
    x -= v.x; y -= v.y; z -= v.z; w -= v.w;
    return *this;
}

UT_Vector4 &UT_Vector4::operator+=(float s)
{
    x += s; y += s; z += s; w += s;
    return *this;
}

UT_Vector4 &UT_Vector4::operator-=(float s)
{
    x -= s; y -= s; z -= s; w -= s;
    return *this;
}

UT_Vector4 &UT_Vector4::operator*=(float s)
{
    x *= s; y *= s; z *= s; w *= s;
    return *this;
}

UT_Vector4 &UT_Vector4::operator/=(float s)
{
    x /= s; y /= s; z /= s; w /= s;
    return *this;
}

void UT_Vector4::normalize()
{
    // The length is fixed before a component is overwritten. For (1, 2, 2, 4) length2 is 25 and
    // len 5, giving (0.2, 0.4, 0.4, 0.8).
    double len = std::sqrt(double(length2()));
    x = float(x / len);
    y = float(y / len);
    z = float(z / len);
    w = float(w / len);
}

void UT_Vector4::negate()
{
    x = -x; y = -y; z = -z; w = -w;
}

float UT_Vector4::length() const
{
    return float(std::sqrt(double(length2())));
}

float UT_Vector4::length2() const
{
    // The casts make products and sum double; only the result is rounded to float.
    return float(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
}
