/*
 * Evaluates continuous resampling filters at a point and turns them into arrays of tap weights
 * that sum to about 1. Both constructors run evaluate once per tap, divide by the sum and give
 * what is left to the middle tap; evaluate picks the filter function by type code. Sinc and Bessel
 * values also pass through windowed, which multiplies in the chosen window. The default Mitchell
 * and Kaiser parameter sets are built on first use, then shared read-only between threads. The
 * weights live in the caller's buffer or in an array the kernel owns.
 */
#include "IM_Filter.h"

#include "IM_Op.h"

#include "OS_Printf.h"

#include <climits>
#include <cmath>

namespace {

const double thePi = 3.14159265358979323846;
// Weights and sums closer to 0 than this count as 0.
const double theTiny = 0.00001;

bool
isTiny(double v)
{
    return -theTiny < v && v < theTiny;
}

// Being noreturn, this lets the switches below end in a default without a value. It relies on
// OSnotReached not coming back.
[[noreturn]] void
unknownType()
{
    OSnotReached(__FILE__, __LINE__, "Unknown Filter Type");
}

// I0(z) by its power series, without the reciprocal.
double
besselI0Sum(double z)
{
    // Term k of the series is a^k / (k!)^2, so each pass gets the next term by multiplying with a
    // / k^2. For z = 2, a is 1 and the sum runs 1 + 1 + 1/4 + 1/36 and so on, until a term is no
    // larger than 1e-7.
    double a = z * z / 4.0;
    double sum = 1.0;
    double term = a;
    for (int k = 2; term > 0.0000001; ++k)
    {
        sum += term;
        term = term * a / (double(k) * k);
    }
    return sum;
}

const IM_MitchellCoeffs &
defaultMitchell()
{
    // A function-local static is initialised once even when several threads arrive together, so no
    // lock is needed here.
    static const IM_MitchellCoeffs coeffs = [] {
        IM_MitchellCoeffs c;
        IM_Filter::setupMitchell(c, 1.0f / 3.0f, 1.0f / 3.0f);
        return c;
    }();
    return coeffs;
}

const IM_KaiserParms &
defaultKaiser()
{
    static const IM_KaiserParms parms = [] {
        IM_KaiserParms k;
        IM_Filter::setupKaiser(k, 6.5f);
        return k;
    }();
    return parms;
}

double
windowed(double value, double t, int window, const IM_KaiserParms *kaiser)
{
    // t is the position over the base radius, so a window reaches its end at t = -1 and 1. Codes
    // outside 0 to 3 leave the value unwindowed.
    switch (window)
    {
    case IM_Filter::WINDOW_HANN:
        return value * IM_Filter::hann(float(t));
    case IM_Filter::WINDOW_HAMMING:
        return value * IM_Filter::hamming(float(t));
    case IM_Filter::WINDOW_BLACKMAN:
        return value * IM_Filter::blackman(float(t));
    case IM_Filter::WINDOW_KAISER:
        return value * IM_Filter::kaiser(float(t), kaiser);
    default:
        return value;
    }
}

} // namespace

//---------------------------------------------------------------------------
// Filter functions and windows.

float
IM_Filter::box(float x)
{
    return (x >= -0.5f && x <= 0.5f) ? 1.0f : 0.0f;
}

float
IM_Filter::triangle(float x)
{
    double v = x;
    if (v >= -1.0 && v < 0.0)
        return float(v + 1.0);
    if (v >= 0.0 && v <= 1.0)
        return float(1.0 - v);
    return 0.0f;
}

float
IM_Filter::quadratic(float x)
{
    // The pieces meet where they change over: at 0.5 both the middle and the outer formula give
    // 0.5.
    double v = x;
    if (v >= -1.5 && v < -0.5)
        return float(0.5 * (v + 1.5) * (v + 1.5));
    if (v >= -0.5 && v < 0.5)
        return float(0.75 - v * v);
    if (v >= 0.5 && v <= 1.5)
        return float(0.5 * (v - 1.5) * (v - 1.5));
    return 0.0f;
}

float
IM_Filter::cubic(float x)
{
    double a = std::fabs(double(x));
    if (a < 1.0)
        return float((3.0 * a * a * a - 6.0 * a * a + 4.0) / 6.0);
    if (a <= 2.0)
        return float((2.0 - a) * (2.0 - a) * (2.0 - a) / 6.0);
    return 0.0f;
}

float
IM_Filter::catmullRom(float x)
{
    // The value is 1 at 0 and 0 at 1 and 2, so samples that fall exactly on input pixels are kept.
    // Between 1 and 2 it is negative, for example -0.0625 at 1.5.
    double a = std::fabs(double(x));
    if (a < 1.0)
        return float((3.0 * a * a * a - 5.0 * a * a + 2.0) / 2.0);
    if (a <= 2.0)
        return float((-a * a * a + 5.0 * a * a - 8.0 * a + 4.0) / 2.0);
    return 0.0f;
}

float
IM_Filter::mitchell(float x, const IM_MitchellCoeffs *coeffs)
{
    // The coefficients already include the division by 6, so what remains is one polynomial in |x|
    // for each of the two pieces.
    const IM_MitchellCoeffs &c = coeffs ? *coeffs : defaultMitchell();
    double a = std::fabs(double(x));
    if (a < 1.0)
        return float(c.p0 + a * a * (c.p1 + a * c.p2));
    if (a <= 2.0)
        return float(c.q0 + a * (c.q1 + a * (c.q2 + a * c.q3)));
    return 0.0f;
}

float
IM_Filter::gaussian(float x)
{
    double v = x;
    // There is no cut at the base radius: at 1.25 the value is still about 0.035, so the number of
    // taps is what ends a Gaussian kernel.
    return float(double(0.7978846f) * std::exp(-2.0 * v * v));
}

float
IM_Filter::sinc(float x, int window, const IM_KaiserParms *kaiser)
{
    double v = x;
    double s = (v == 0.0) ? 1.0 : std::sin(thePi * v) / (thePi * v);
    return float(windowed(s, v / 4.0, window, kaiser));
}

float
IM_Filter::bessel(float x, int window, const IM_KaiserParms *kaiser)
{
    double v = x;
    // At 0 the quotient would be 0 / 0, so its limit, pi / 4, is used. The divisor 3.2383 below
    // must match getBaseRadius(BESSEL) for the window to end at the base radius.
    double b = (v == 0.0) ? double(0.7853982f) : ::j1(thePi * v) / (2.0 * v);
    return float(windowed(b, v / 3.2383, window, kaiser));
}

float
IM_Filter::lanczos2(float x)
{
    double v = x;
    if (v == 0.0)
        return 1.0f;
    if (std::fabs(v) > 2.0)
        return 0.0f;
    double px = thePi * v;
    return float((std::sin(px) / px) * (std::sin(px / 2.0) / (px / 2.0)));
}

float
IM_Filter::lanczos3(float x)
{
    double v = x;
    if (v == 0.0)
        return 1.0f;
    if (std::fabs(v) > 3.0)
        return 0.0f;
    // k is pi / 3 to about seven decimals, which makes the second factor the sinc of v / 3.
    const double k = 1.0471975824055166;
    double px = thePi * v;
    return float((std::sin(px) / px) * (std::sin(k * v) / (k * v)));
}

float
IM_Filter::hann(float t)
{
    return float(0.5 + 0.5 * std::cos(thePi * double(t)));
}

float
IM_Filter::hamming(float t)
{
    return float(0.54 + 0.46 * std::cos(thePi * double(t)));
}

float
IM_Filter::blackman(float t)
{
    double v = t;
    return float(0.42 + 0.5 * std::cos(thePi * v) + 0.08 * std::cos(2.0 * thePi * v));
}

float
IM_Filter::kaiser(float t, const IM_KaiserParms *kaiser)
{
    // The result is I0(alpha * sqrt(1 - t^2)) / I0(alpha): 1 at the middle, falling to k.scale at
    // the ends, where I0(0) is 1. The negated test below also sends a NaN to the end value.
    const IM_KaiserParms &k = kaiser ? *kaiser : defaultKaiser();
    double a = std::fabs(double(t));
    // Past the ends the square root has no real value: the window keeps its
    // end value there.
    if (!(a < 1.0))
        return k.scale;
    float root = float(std::sqrt(1.0 - a * a));
    return float(double(k.scale) * besselI0Sum(double(k.alpha) * double(root)));
}

void
IM_Filter::setupMitchell(IM_MitchellCoeffs &c, float B, float C)
{
    double b = B;
    double cc = C;
    // B = 0, C = 0.5 gives the same polynomials as catmullRom (p = 1, -2.5, 1.5), and B = 1, C = 0
    // those of cubic.
    c.p0 = float((6.0 - 2.0 * b) / 6.0);
    c.p1 = float((12.0 * b + 6.0 * cc - 18.0) / 6.0);
    c.p2 = float((12.0 - 9.0 * b - 6.0 * cc) / 6.0);
    c.q0 = float((8.0 * b + 24.0 * cc) / 6.0);
    c.q1 = float((-12.0 * b - 48.0 * cc) / 6.0);
    c.q2 = float((6.0 * b + 30.0 * cc) / 6.0);
    c.q3 = float((-b - 6.0 * cc) / 6.0);
}

void
IM_Filter::setupKaiser(IM_KaiserParms &k, float alpha)
{
    k.alpha = alpha;
    k.scale = float(1.0 / besselI0Sum(double(alpha)));
}

//---------------------------------------------------------------------------
// Sizes and evaluation by code.

float
IM_Filter::getBaseRadius(int type)
{
    switch (type)
    {
    case BOX:
        return 0.5f;
    case TRIANGLE:
        return 1.0f;
    case QUADRATIC:
        return 1.5f;
    case CUBIC:
    case CATMULL_ROM:
    case MITCHELL:
    case LANCZOS2:
        return 2.0f;
    case GAUSSIAN:
        return 1.25f;
    case SINC:
        return 4.0f;
    case BESSEL:
        return 3.2383f;
    case LANCZOS3:
        return 3.0f;
    default:
        unknownType();
    }
}

float
IM_Filter::getRadius(int type, float scale, float blur)
{
    // Minifying widens the filter so that it covers all the input pixels merging into one output
    // pixel: a triangle at scale 0.5 and blur 1 gets radius 2.
    double f = (scale < 1.0f) ? double(blur) / double(scale) : double(blur);
    double r = double(getBaseRadius(type)) * f;
    if (r < 0.5)
        r = 0.5;
    return float(r);
}

int
IM_Filter::getWidth(int type, float scale, float blur)
{
    // Extreme scales and blurs give radii far beyond an int (or infinite
    // ones, for a scale of 0): worked out in double and refused there.
    const double width = 2.0 * std::ceil(double(getRadius(type, scale, blur))) + 1.0;
    // Written as a negated test so that a NaN width is refused too.
    if (!(width <= double(INT_MAX)))
    {
        IM_Op::error(IM_Op::ERR_INVALID, "Filter width");
        return -1;
    }
    return int(width);
}

float
IM_Filter::evaluate(int type, float x, int window, float B, float C, float alpha)
{
    switch (type)
    {
    case BOX:
        return box(x);
    case TRIANGLE:
        return triangle(x);
    case QUADRATIC:
        return quadratic(x);
    case CUBIC:
        return cubic(x);
    case CATMULL_ROM:
        return catmullRom(x);
    case MITCHELL:
    {
        IM_MitchellCoeffs coeffs;
        setupMitchell(coeffs, B, C);
        return mitchell(x, &coeffs);
    }
    case GAUSSIAN:
        return gaussian(x);
    case SINC:
    {
        // Built anew on each call, thus once per tap in the constructors, though only
        // WINDOW_KAISER reads it.
        IM_KaiserParms parms;
        setupKaiser(parms, alpha);
        return sinc(x, window, &parms);
    }
    case BESSEL:
    {
        IM_KaiserParms parms;
        setupKaiser(parms, alpha);
        return bessel(x, window, &parms);
    }
    case LANCZOS2:
        return lanczos2(x);
    case LANCZOS3:
        return lanczos3(x);
    default:
        unknownType();
    }
}

int
IM_Filter::chooseTypeForScale(float sx, float sy)
{
    // Magnitudes are compared, so a mirroring scale of -2 counts as enlarging. Exactly 1 on both
    // axes gives Lanczos.
    return (std::fabs(sx) < 1.0f || std::fabs(sy) < 1.0f) ? MITCHELL : LANCZOS3;
}

int
IM_Filter::chooseType(int a, int b, int c, int d)
{
    // The conversion comes before the division, as an integer 1 / 2 would give 0 instead of 0.5.
    return chooseTypeForScale(float(double(a) / double(c)), float(double(b) / double(d)));
}

//---------------------------------------------------------------------------
// Kernels.

void
IM_Filter::allocate(float *buffer, int count)
{
    // myOwns records who frees the array; the destructor deletes only what was allocated here.
    if (buffer)
    {
        myWeights = buffer;
        myOwns = false;
    }
    else
    {
        myWeights = new float[size_t(count > 0 ? count : 1)];
        myOwns = true;
    }
}

IM_Filter::IM_Filter(int type, int window, float scale, float centre, int origin, int stride,
                     float *buffer, float blur, float B, float C, float alpha)
{
    // Example: a triangle at scale 0.5, blur 1 and centre 10 has radius 2, first 8 and 5 taps. The
    // stretch is 2, so x runs -0.75, -0.25, 0.25, 0.75, 1.25 and the weights are 0.25, 0.75, 0.75,
    // 0.25, 0. Dividing by their sum 2 gives 0.125, 0.375, 0.375, 0.125, 0, and the last tap is
    // trimmed.
    float radius = getRadius(type, scale, blur);
    int first = int(std::floor(double(centre) - double(radius)));
    int size = getWidth(type, scale, blur);
    allocate(buffer, size);
    float *w = myWeights;

    // A scale that is not a number also divides.
    double stretch = (scale >= 1.0f) ? double(blur) : double(blur) / double(scale);
    double sum = 0.0;
    for (int i = 0; i < size; ++i)
    {
        // The 0.5 takes the tap at the middle of its input pixel, and the stretch brings the
        // distance back to the filter's own units.
        double x = (double(first) + i + 0.5 - double(centre)) / stretch;
        w[i] = evaluate(type, float(x), window, B, C, alpha);
        sum += w[i];
    }

    double factor = isTiny(sum) ? 1.0 : 1.0 / sum;
    double total = 0.0;
    for (int i = 0; i < size; ++i)
    {
        w[i] = float(w[i] * factor);
        // Adds the weights after rounding to float, so that the correction at the end sees the
        // rounding error as well.
        total += w[i];
    }

    // Taps that contribute nothing are dropped from both ends; the last one
    // always stays.
    int lead = 0;
    while (size - lead > 1 && isTiny(w[lead]))
        ++lead;
    if (lead > 0)
    {
        // Copying upwards from the lowest index is right for this overlapping move. first advances
        // by the same count, so each weight stays on its input pixel.
        for (int i = lead; i < size; ++i)
            w[i - lead] = w[i];
        size -= lead;
        first += lead;
    }
    bool trimmed = lead > 0;
    while (size > 1 && isTiny(w[size - 1]))
    {
        --size;
        trimmed = true;
    }
    if (trimmed)
    {
        // The dropped taps were small but not necessarily 0, so the total is taken again over
        // those that remain.
        total = 0.0;
        for (int i = 0; i < size; ++i)
            total += w[i];
    }

    // What normalisation and trimming left over goes to the middle tap.
    if (!isTiny(1.0 - total))
        w[size / 2] = float(w[size / 2] + (1.0 - total));

    mySize = size;
    // Counted in elements, not pixels: first 8, origin 5 and stride 4 give 12. It is negative when
    // the kernel starts before the origin.
    myOffset = (first - origin) * stride;
}

IM_Filter::IM_Filter(int type, int window, int count, float *buffer, float B, float C,
                     float alpha)
{
    // A count below 1 still yields one tap, so a caller's buffer must hold at least one float.
    if (count < 1)
        count = 1;
    allocate(buffer, count);
    float *w = myWeights;
    double h = count / 2.0;
    double r = getBaseRadius(type);

    double sum = 0.0;
    for (int i = 0; i < count; ++i)
    {
        // Spreads the tap centres over -r to r: 4 taps of a triangle fall at -0.75, -0.25, 0.25
        // and 0.75. Nothing is trimmed afterwards, since the size has to stay count.
        double x = (i + 0.5 - h) / (h / r);
        w[i] = evaluate(type, float(x), window, B, C, alpha);
        sum += w[i];
    }

    // The same guard as the per-sample kernel: a sum near 0 leaves the
    // weights as they are instead of making them infinite.
    double factor = isTiny(sum) ? 1.0 : 1.0 / sum;
    double total = 0.0;
    for (int i = 0; i < count; ++i)
    {
        w[i] = float(w[i] * factor);
        total += w[i];
    }
    if (!isTiny(1.0 - total))
        w[count / 2] = float(w[count / 2] + (1.0 - total));

    mySize = count;
    myOffset = 0;
}

IM_Filter::~IM_Filter()
{
    if (myOwns)
        delete[] myWeights;
}
