#ifndef im_RankKernels_h
#define im_RankKernels_h

// What the kernel families of the rank filters share: how a kernel is made,
// the window shapes, the column sums and the kernel tables each family file
// provides (IM_RankFold.cpp, IM_RankMedian.cpp, IM_RankGather.cpp).

#include "IM_BitDepth.h"
#include "IM_ConvolveBlastLine.h"
#include "IM_Img.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace im_rank {

// What a kernel is made with.
struct Setup
{
    int width, height; // the window
    int channels;      // of the source; the most a kernel is handed
    int rank;          // position in ascending order (rank kernels)
    double threshold;  // outlier threshold in sample units
};

template <typename T>
inline void
advanceRows(const void **lines, int rows, size_t elements)
{
    for (int k = 0; k < rows; ++k)
        lines[k] = static_cast<const T *>(lines[k]) + elements;
}

// Window shapes: visit calls f with a pointer to every window pixel in the
// gathering order, for the window whose column 0 lies at element off of
// every row, pixels step elements apart.
//  box: rows 0 to h - 1, each from column 0 to w - 1;
//  cross: column w/2 of rows 0 to h/2 - 1, then row h/2 from column 0 to
//  w - 1, then column w/2 of rows h/2 + 1 to h - 1 (the centre once).
struct Box
{
    static constexpr bool cross = false;
    static int count(int w, int h) { return w * h; }
    template <typename T>
    static inline const T *first(const T *const *rows, int, int, size_t off, size_t)
    {
        return rows[0] + off;
    }
    template <typename T, typename F>
    static inline void visit(const T *const *rows, int w, int h, size_t off, size_t step, F &&f)
    {
        for (int k = 0; k < h; ++k)
        {
            const T *p = rows[k] + off;
            for (int j = 0; j < w; ++j, p += step)
                f(p);
        }
    }
};

struct Cross
{
    static constexpr bool cross = true;
    static int count(int w, int h) { return w + h - 1; }
    template <typename T>
    static inline const T *first(const T *const *rows, int w, int h, size_t off, size_t step)
    {
        return h / 2 > 0 ? rows[0] + off + size_t(w / 2) * step : rows[0] + off;
    }
    template <typename T, typename F>
    static inline void visit(const T *const *rows, int w, int h, size_t off, size_t step, F &&f)
    {
        const int cy = h / 2;
        const size_t cx = off + size_t(w / 2) * step;
        for (int k = 0; k < cy; ++k)
            f(rows[k] + cx);
        const T *p = rows[cy] + off;
        for (int j = 0; j < w; ++j, p += step)
            f(p);
        for (int k = cy + 1; k < h; ++k)
            f(rows[k] + cx);
    }
};


#ifdef __SSE2__
// The R vectors at(0) to at(R - 1) combined with f as a tree, not a chain:
// pairs first, then the pairs' results.
template <int R, typename F, typename At>
inline __m128i
addTree(F f, At at)
{
    if constexpr (R == 4)
        return f(f(at(0), at(1)), f(at(2), at(3)));
    else if constexpr (R == 3)
        return f(f(at(0), at(1)), at(2));
    else if constexpr (R == 2)
        return f(at(0), at(1));
    else
        return at(0);
}
#endif

// sums[i] += the sum of element i of the R rows p, for n integer samples,
// widened to 32 bits; as a tree of additions, like foldBlock.
template <int R, typename T>
inline void
sumBlock(uint32_t *sums, const T *const *p, size_t n)
{
    size_t i = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    auto add4 = [](uint32_t *d, __m128i v) {
        __m128i *q = reinterpret_cast<__m128i *>(d);
        _mm_storeu_si128(q, _mm_add_epi32(_mm_loadu_si128(q), v));
    };
    // The rows' lanes added pairwise: 16-bit samples in 32-bit lanes, two
    // vectors of four; bytes in 16-bit lanes (four bytes cannot pass
    // 1020), two vectors of eight.
    auto add32 = [](__m128i x, __m128i y) { return _mm_add_epi32(x, y); };
    auto add16 = [](__m128i x, __m128i y) { return _mm_add_epi16(x, y); };
    if constexpr (sizeof(T) == 2)
        for (; i + 8 <= n; i += 8)
        {
            __m128i v[R];
            for (int j = 0; j < R; ++j)
                v[j] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p[j] + i));
            auto lo = [&](int j) { return _mm_unpacklo_epi16(v[j], zero); };
            auto hi = [&](int j) { return _mm_unpackhi_epi16(v[j], zero); };
            add4(sums + i, addTree<R>(add32, lo));
            add4(sums + i + 4, addTree<R>(add32, hi));
        }
    else
        for (; i + 16 <= n; i += 16)
        {
            __m128i v[R];
            for (int j = 0; j < R; ++j)
                v[j] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p[j] + i));
            auto lo = [&](int j) { return _mm_unpacklo_epi8(v[j], zero); };
            auto hi = [&](int j) { return _mm_unpackhi_epi8(v[j], zero); };
            const __m128i l = addTree<R>(add16, lo), h = addTree<R>(add16, hi);
            add4(sums + i, _mm_unpacklo_epi16(l, zero));
            add4(sums + i + 4, _mm_unpackhi_epi16(l, zero));
            add4(sums + i + 8, _mm_unpacklo_epi16(h, zero));
            add4(sums + i + 12, _mm_unpackhi_epi16(h, zero));
        }
#endif
    for (; i < n; ++i)
        for (int j = 0; j < R; ++j)
            sums[i] += uint32_t(p[j][i]);
}

// sums[i] = the sum of element base + i of rows 0 to h - 1, for n integer
// samples, in 32 bits; up to four rows a pass, as foldRows.
template <typename T>
inline void
sumRows(uint32_t *sums, const T *const *rows, int h, size_t base, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        sums[i] = 0;
    for (int k = 0; k < h;)
    {
        const int r = h - k < 4 ? h - k : 4;
        const T *p[4];
        for (int j = 0; j < r; ++j)
            p[j] = rows[k + j] + base;
        switch (r)
        {
        case 1: sumBlock<1>(sums, p, n); break;
        case 2: sumBlock<2>(sums, p, n); break;
        case 3: sumBlock<3>(sums, p, n); break;
        default: sumBlock<4>(sums, p, n); break;
        }
        k += r;
    }
}

// 1 / n rounded up by four units in the last place: the truncated product
// of a sum s and this is s / n truncated, exactly, for every sum of up to
// 2^31 samples of 16 bits (see FoldLine::divide).
inline double
reciprocal(int n)
{
    double r = 1.0 / double(n);
    for (int i = 0; i < 4; ++i)
        r = std::nextafter(r, 2.0);
    return r;
}

// Output pixels per pass of the sliding paths.
constexpr int theTile = 256;

template <typename K>
IM_ConvolveBlastLine *
make(const Setup &s)
{
    K *kernel = new (std::nothrow) K(s);
    if (kernel && !kernel->allocate())
    {
        delete kernel;
        kernel = nullptr;
    }
    return kernel;
}

using Maker = IM_ConvolveBlastLine *(*)(const Setup &);

struct Entry
{
    const char *name;
    Maker make;
};

typedef unsigned char U8;
typedef unsigned short U16;

// Every kernel of a file's families, by family, coverage (box, cross) and
// depth (8-bit, 16-bit, float), in the order IM_Rank picks them.
// Minimum, maximum, mean.
extern const Entry theFoldKernels[3][2][3];
// The 3x3 and 5x5 medians.
extern const Entry theMedianKernels[2][2][3];
// Rank, outlier, maximin, minimax, pseudo-median.
extern const Entry theGatherKernels[5][2][3];

// The column of a pixel type in those tables.
template <typename T>
struct Column;
template <>
struct Column<U8>
{
    static constexpr int index = 0;
};
template <>
struct Column<U16>
{
    static constexpr int index = 1;
};
template <>
struct Column<float>
{
    static constexpr int index = 2;
};

} // namespace im_rank

#endif
