#ifndef BenchMedian_h
#define BenchMedian_h

// The median and other quantiles of per-iteration figures, for benchmarks on a shared machine,
// where a few iterations slowed by other programs move a mean but hardly a
// median.

#include <algorithm>
#include <vector>

// The middle value, or the mean of the two middle ones; 0 for none.
inline double
benchMedian(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

// The value below which a fraction q (0..1) of them lie, the nearest one
// by rank; 0 for none. The 0.1 and 0.9 points show whether a figure has
// one speed or flips between two.
inline double
benchQuantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = std::min(std::max(q, 0.0), 1.0) * double(v.size() - 1);
    return v[size_t(at + 0.5)];
}

#endif
