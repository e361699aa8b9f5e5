#ifndef UT_MATH_H
#define UT_MATH_H

// Numerical helpers shared by image operations, viewers and plug-ins.

// Value at x of the polynomial of degree n - 1 through the n points
// (xs[i], ys[i]) by Neville's algorithm, with an error estimate (the last
// correction). The xs must be distinct. With n == 1 the value is ys[0] and
// error is left unchanged; with n < 1 nothing is written.
void UTpolyInterp(const float *xs, const float *ys, int n, float x,
                  float &value, float &error);

// The error function, through the regularised incomplete gamma function
// P(1/2, x^2); accurate to about 3e-7.
double UTerf(double x);

// ln(Gamma(x)) for x > 0 (Lanczos series).
double UTlogGamma(double x);

// The float whose four bytes are those of value in reverse order.
float UTswapFloat(float value);

// Orientation test of p0, p1, p2: true when they turn counter-clockwise
// (y up); for collinear points true when p2 lies beyond p1 as seen from p0.
bool UTccw(float x0, float y0, float x1, float y1, float x2, float y2);

// Forward differences of the uniform cubic B-spline segment with control
// values p0 ... p3, evaluated at 0, h, 2h, ...: after each step add d1 to
// f0, d2 to d1 and d3 to d2.
void UTbsplineForwardDifferences(float h, float p0, float p1, float p2, float p3,
                                 float &f0, float &d1, float &d2, float &d3);

#endif
