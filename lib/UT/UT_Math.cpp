/*
 * Evaluates interpolation, special functions, byte order, an orientation test and spline stepping
 * in free functions that keep no state between calls. The float arithmetic is widened to double
 * and narrowed again when results are stored, which limits rounding in the differences and
 * products. The functions stand alone, except that UTerf takes its scale factor from UTlogGamma.
 */
#include "UT_Math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

void UTpolyInterp(const float *xs, const float *ys, int n, float x,
                  float &value, float &error)
{
    if (n < 1)
        return;

    std::vector<float> c(ys, ys + n);
    std::vector<float> d(ys, ys + n);

    // Starting from the sample nearest x keeps the later corrections small; on a tie the lower
    // index wins, because the test is strict.
    int k = 0;
    double best = std::fabs(double(x) - xs[0]);
    for (int i = 1; i < n; ++i) {
        double dist = std::fabs(double(x) - xs[i]);
        if (dist < best) {
            best = dist;
            k = i;
        }
    }

    double v = ys[k];
    int j = k;
    // Column m combines m + 1 neighbouring points, and c and d hold the corrections towards the
    // next column. With points (0, 0) and (1, 2) and x = 0.25, f is -2 and c[0] is 0.5, so value
    // becomes 0 + 0.5.
    for (int m = 1; m < n; ++m) {
        for (int i = 0; i < n - m; ++i) {
            double ho = double(xs[i]) - x;
            double hp = double(xs[i + m]) - x;
            double w = double(c[i + 1]) - d[i];
            double f = w / (ho - hp);
            d[i] = float(hp * f);
            c[i] = float(ho * f);
        }
        double corr;
        // Picks the branch that keeps the path centred in the shrinking table. At j = 0 the test
        // holds for each m < n, so --j cannot go below zero.
        if (2 * j < n - m) {
            corr = c[j];
        } else {
            --j;
            corr = d[j];
        }
        v += corr;
        error = float(corr);
    }
    value = float(v);
}

double UTlogGamma(double x)
{
    double s = 1.000000000190015
             + 76.18009172947146 / (x + 1.0)
             - 86.50532032941677 / (x + 2.0)
             + 24.01409824083091 / (x + 3.0)
             - 1.231739572450155 / (x + 4.0)
             + 0.001208650973866179 / (x + 5.0)
             - 0.000005395239384953 / (x + 6.0);
    // Dividing s by x turns the series for Gamma(x + 1) into one for Gamma(x), and summing
    // logarithms avoids the overflow Gamma itself would reach.
    return std::log(2.5066282746310005 * s / x)
         - (x + 5.5 - (x + 0.5) * std::log(x + 5.5));
}

double UTerf(double x)
{
    // Zero must leave here, since log(x2) is used below.
    if (x == 0.0)
        return 0.0;

    const double a = 0.5;
    const double x2 = x * x;
    const double gln = UTlogGamma(a);
    double p;

    // The series converges quickly below a + 1 = 1.5, the continued fraction above it.
    if (x2 < 1.5) {
        // Series for P(a, x^2).
        double term = 1.0 / a, sum = term;
        bool done = false;
        for (int n = 1; n <= 100; ++n) {
            term *= x2 / (a + n);
            sum += term;
            if (std::fabs(term) < std::fabs(sum) * 3e-7) {
                done = true;
                break;
            }
        }
        p = done ? sum * std::exp(-x2 + a * std::log(x2) - gln) : 0.0;
    } else {
        // Continued fraction for Q = 1 - P (modified Lentz).
        const double tiny = 1e-30;
        double b = x2 + 1.0 - a;
        double c = 1e30;
        double d = 1.0 / b;
        double h = d;
        for (int i = 1; i <= 100; ++i) {
            double an = -i * (i - a);
            b += 2.0;
            d = an * d + b;
            if (std::fabs(d) < tiny)
                d = tiny;
            c = b + an / c;
            if (std::fabs(c) < tiny)
                c = tiny;
            d = 1.0 / d;
            double del = d * c;
            h *= del;
            if (std::fabs(del - 1.0) < 3e-7)
                break;
        }
        p = 1.0 - std::exp(-x2 + a * std::log(x2) - gln) * h;
    }
    // P depends on x squared only, so the sign is put back here: erf is odd.
    return (x < 0.0) ? -p : p;
}

float UTswapFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits >> 24) | ((bits >> 8) & 0xff00u) | ((bits << 8) & 0xff0000u) | (bits << 24);
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

bool UTccw(float x0, float y0, float x1, float y1, float x2, float y2)
{
    double dx1 = double(x1) - x0, dy1 = double(y1) - y0;
    double dx2 = double(x2) - x0, dy2 = double(y2) - y0;

    double lhs = dy1 * dx2, rhs = dx1 * dy2;
    if (lhs < rhs)
        return true;
    if (lhs > rhs)
        return false;
    // The points are collinear from here on. A negative product means p1 and p2 lie on opposite
    // sides of p0.
    if (dx1 * dx2 < 0.0 || dy1 * dy2 < 0.0)
        return false;
    return dx2 * dx2 + dy2 * dy2 > dx1 * dx1 + dy1 * dy1;
}

void UTbsplineForwardDifferences(float h, float p0, float p1, float p2, float p3,
                                 float &f0, float &d1, float &d2, float &d3)
{
    // On the segment f(t), q and c are the coefficients of t squared and t cubed. With controls 0,
    // 0, 0, 6 and h = 1 the results are 0, 1, 6, 6, and stepping gives 0, 1, 8, 27.
    double hh = double(h);
    double h2 = hh * hh, h3 = h2 * hh;
    double q = (double(p0) - 2.0 * p1 + p2) / 2.0;
    double c = (-double(p0) + 3.0 * p1 - 3.0 * p2 + p3) / 6.0;

    f0 = float((double(p0) + 4.0 * p1 + p2) / 6.0);
    d1 = float(hh * (double(p2) - p0) / 2.0 + h2 * q + h3 * c);
    d2 = float(2.0 * h2 * q + 6.0 * h3 * c);
    d3 = float(6.0 * h3 * c);
}
