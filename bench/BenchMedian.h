#ifndef BenchMedian_h
#define BenchMedian_h

// The median of per-iteration figures, for benchmarks on a shared machine,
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

#endif
