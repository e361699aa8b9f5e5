#ifndef IM_SepConvolveTaps_h
#define IM_SepConvolveTaps_h

// What the vector forms of the 8-bit and 16-bit fixed-point kernels share:
// how their taps are found, the processor check and the wide loads, and
// the box's first column sums.

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace IM_SCTaps {

// Boxes up to this length are summed tap by tap along a row; longer ones
// by running sums.
constexpr int DIRECT_BOX = 41;

// Tap k of a padded line of levels of type E: the line moved by k strides.
template <typename E>
struct Strided
{
    const E *line;
    size_t stride;
    const E *operator[](int k) const { return line + size_t(k) * stride; }
};

// Tap k of a column strip: row k of the window.
template <typename E>
struct Rows
{
    const E *const *rows;
    const E *operator[](int k) const { return rows[k]; }
};

inline bool
haveAvx2()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

// Thirty-two bytes from p, on processors with AVX2.
template <typename E>
inline __attribute__((target("avx2"), always_inline)) __m256i
load16(const E *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

// The sums of rows[0 ... length - 1] of every lane, kept as type S (the
// running sums of a box wrap around alike).
template <typename S, typename E>
inline void
startSums(S *sums, const E *const *rows, int length, int lanes)
{
    for (int s = 0; s < lanes; ++s)
    {
        uint32_t v = 0;
        for (int k = 0; k < length; ++k)
            v += uint32_t(rows[k][s]);
        sums[s] = S(v);
    }
}

// The running sums of a long box along a padded line: prefix[t] is the sum
// of line[t - stride], line[t - 2 stride], ... for t below count, kept as
// type S (they wrap around alike, and a difference of two spaced L strides
// apart is the sum of L levels).
template <typename S, typename E>
inline void
runningSums(S *prefix, const E *line, size_t stride, size_t count)
{
    for (size_t t = 0; t < stride && t < count; ++t)
        prefix[t] = 0;
    for (size_t t = stride; t < count; ++t)
        prefix[t] = S(prefix[t - stride] + S(line[t - stride]));
}

} // namespace IM_SCTaps

#endif
