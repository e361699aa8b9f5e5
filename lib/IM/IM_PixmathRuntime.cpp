/*
 * Scalar math for compiled expressions: independent functions of floats and ints that share two
 * constants and one helper and can be called in any order. The trigonometric, root and logarithm
 * functions compute in double and round to single precision at the end.
 */
#include "IM_PixmathRuntime.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// The single-precision pi of the trigonometric functions and the double
// one of the degree conversions.
const double thePiF = double(3.1415927f);
const double thePi = 3.141592653589793;

// An arc tangent in radians, rounded to single precision, in degrees.
float degrees(double radians)
{
    // Rounding the radians first makes them match thePiF: pi/4 becomes exactly a quarter of it, so
    // an arc tangent of 1 gives exactly 45.
    return float(double(float(radians)) * 180.0 / thePiF);
}

} // namespace

float XprAbsF(float v) { return v < 0 ? -v : v; }
// INT_MIN has no positive counterpart; the unsigned negation wraps and gives INT_MIN back instead
// of overflowing.
int XprAbsI(int v) { return v < 0 ? int(0u - unsigned(v)) : v; }
float XprACosF(float v) { return degrees(std::atan2(std::sqrt(1.0 - double(v) * v), double(v))); }
float XprAngleF(float x1, float y1, float x2, float y2)
{
    // The x difference comes first, so the angle is measured from the +y axis: from the origin,
    // (1, 0) lies at 90 and (0, 1) at 0.
    return degrees(std::atan2(double(x2) - x1, double(y2) - y1));
}
float XprAsinF(float v) { return degrees(std::atan2(double(v), std::sqrt(1.0 - double(v) * v))); }
float XprAtanF(float v) { return degrees(std::atan2(double(v), 1.0)); }
float XprAtan2F(float a, float b) { return degrees(std::atan2(double(a), double(b))); }
// Both bounds are excluded, unlike in the Contains functions: for v = 1, lo = 1, hi = 3 this gives
// 0 and those give 1.
int XprBetweenF(float v, float lo, float hi) { return lo < v && v < hi ? 1 : 0; }
int XprBetweenI(int v, int lo, int hi) { return lo < v && v < hi ? 1 : 0; }
float XprClampF(float v, float lo, float hi) { return lo > v ? lo : hi < v ? hi : v; }
int XprClampI(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }
int XprContainsF(float v, float lo, float hi) { return lo <= v && v <= hi ? 1 : 0; }
int XprContainsI(int v, int lo, int hi) { return lo <= v && v <= hi ? 1 : 0; }
float XprCosF(float d) { return float(std::cos(double(d) * thePiF / 180.0)); }
float XprDegF(float r) { return float(double(r) * 180.0 / thePi); }
int XprEvenI(int v) { return (v & 1) ? 0 : 1; }
float XprHypotF(float a, float b) { return float(std::sqrt(double(a) * a + double(b) * b)); }
float XprLogF(float v) { return float(std::log2(double(v)) * 0.69314718055994530942); }
// A NaN in either argument fails the test and returns b, so the order of arguments matters;
// XprMinF does the same.
float XprMaxF(float a, float b) { return b < a ? a : b; }
int XprMaxI(int a, int b) { return b >= a ? b : a; }
float XprMinF(float a, float b) { return b > a ? a : b; }
int XprMinI(int a, int b) { return b <= a ? b : a; }
int XprOddI(int v) { return v & 1; }

float
XprPowF(float a, float b)
{
    if (a == 0 && b > 0)
        return 0;
    // An exponent that is a whole number in the 64-bit range: binary
    // powering, the products kept in long double.
    if (std::fabs(b) < 9.2233720368547758e18f)
    {
        int64_t n = int64_t(b);
        if (float(n) == b)
        {
            if (n == 0)
                return 1;
            long double base = a;
            if (n < 0)
            {
                base = float(1.0L / (long double)a);
                n = -n;
            }
            long double result = 1;
            // For 3 to the power 5 the bits 101 multiply in 3, skip 9 and multiply in 81, which
            // makes 243.
            while (n)
            {
                if (n & 1)
                    result *= base;
                n >>= 1;
                if (n)
                    base *= base;
            }
            return float(result);
        }
    }
    // 2 to the power b log2(a), split into a whole and a fractional power.
    long double t = (long double)b * std::log2((long double)a);
    // A negative base with a fractional exponent arrives here as NaN and is returned as NaN.
    if (!std::isfinite(t))
        return float(std::exp2(t));
    long double k = std::nearbyint(t);
    long double f = t - k;
    // This keeps k within int for the cast below; powers this large end as infinity or 0 in single
    // precision anyway.
    if (std::fabs(k) > 100000)
        return float(std::exp2(t));
    return float(std::ldexp(std::exp2(f), int(k)));
}

float XprRadF(float d) { return float(double(d) * thePi / 180.0); }
float XprRadiusF(float x1, float y1, float x2, float y2)
{
    double dx = double(x2) - x1, dy = double(y2) - y1;
    return float(std::sqrt(dx * dx + dy * dy));
}
float XprRandF(float v) { return v; }

int
XprRoundF(float v)
{
    // Halves go up, not to even: 2.5 gives 3 and -2.5 gives -2.
    double r = std::floor(double(v) + 0.5);
    // Out of range (and NaN) gives the most negative int, as the
    // processor's conversion does.
    if (!(r >= double(INT_MIN) && r <= double(INT_MAX)))
        return INT_MIN;
    return int(r);
}

float XprSignF(float v) { return v < 0 ? -1.0f : 1.0f; }
int XprSignI(int v) { return v < 0 ? -1 : 1; }
float XprSinF(float d) { return float(std::sin(double(d) * thePiF / 180.0)); }
float XprSqrtF(float v) { return float(std::sqrt(double(v))); }
float XprTanF(float d) { return float(std::tan(double(d) * thePiF / 180.0)); }
float XprWrapF(float v, float, float) { return v; }
int XprWrapI(int v, int, int) { return v; }
