#include "IM_Rank.h"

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

namespace {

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

// Folds: a running value started from the first sample visited, every
// sample (the first again included) folded in, then finished.
template <typename T>
struct MinFold
{
    using Acc = T;
    static constexpr bool mean = false;
    static inline Acc start(T first) { return first; }
    // Replaces only when strictly smaller: a NaN never replaces, a NaN
    // start stays, of +0 and -0 the first visited stays.
    static inline void add(Acc &a, T v) { a = v < a ? v : a; }
    static inline T finish(Acc a, int) { return a; }
#ifdef __SSE2__
    // Lane-wise unsigned minimum of 8- or 16-bit integers.
    static inline __m128i lanes(__m128i a, __m128i b)
    {
        if constexpr (sizeof(T) == 1)
            return _mm_min_epu8(a, b);
        else
            return _mm_sub_epi16(a, _mm_subs_epu16(a, b));
    }
#endif
};

template <typename T>
struct MaxFold
{
    using Acc = T;
    static constexpr bool mean = false;
    static inline Acc start(T first) { return first; }
    static inline void add(Acc &a, T v) { a = a < v ? v : a; }
    static inline T finish(Acc a, int) { return a; }
#ifdef __SSE2__
    static inline __m128i lanes(__m128i a, __m128i b)
    {
        if constexpr (sizeof(T) == 1)
            return _mm_max_epu8(a, b);
        else
            return _mm_add_epi16(b, _mm_subs_epu16(a, b));
    }
#endif
};

// Integer sums in 64 bits, exact for any window; the mean truncates.
// Float sums in float, in the gathering order, divided by the count.
template <typename T>
struct MeanFold
{
    using Acc = typename std::conditional<std::is_floating_point<T>::value, float, int64_t>::type;
    static constexpr bool mean = true;
    static inline Acc start(T) { return Acc(0); }
    static inline void add(Acc &a, T v) { a += Acc(v); }
    static inline T finish(Acc a, int n)
    {
        if constexpr (std::is_floating_point<T>::value)
            return a / float(n);
        else
            return T(a / int64_t(n));
    }
};

// dst[i] = the fold of dst[i] and a[i], for n integer samples.
template <typename Fold, typename T>
inline void
foldInto(T *dst, const T *a, size_t n)
{
    size_t i = 0;
#ifdef __SSE2__
    constexpr size_t lanes = 16 / sizeof(T);
    for (; i + lanes <= n; i += lanes)
    {
        __m128i *d = reinterpret_cast<__m128i *>(dst + i);
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + i));
        _mm_storeu_si128(d, Fold::lanes(_mm_loadu_si128(d), v));
    }
#endif
    for (; i < n; ++i)
        Fold::add(dst[i], a[i]);
}

// col[i] = the fold of element base + i of rows 0 to h - 1, for n integer
// samples. Row by row, up to four rows a pass, so that the column array
// (which stays in the first-level cache) is read and written once a pass:
// the rows of an image lie a multiple of 4 KiB apart as often as not, and
// reading all of them at one column would keep evicting one another from
// that cache.
template <typename Fold, int R, typename T>
inline void
foldBlock(T *col, const T *const *p, size_t n)
{
    size_t i = 0;
#ifdef __SSE2__
    constexpr size_t lanes = 16 / sizeof(T);
    for (; i + lanes <= n; i += lanes)
    {
        auto at = [&](int j) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p[j] + i)); };
        __m128i *d = reinterpret_cast<__m128i *>(col + i);
        __m128i a;
        // A tree, not a chain, of folds.
        if constexpr (R == 4)
            a = Fold::lanes(Fold::lanes(at(0), at(1)), Fold::lanes(at(2), at(3)));
        else if constexpr (R == 3)
            a = Fold::lanes(Fold::lanes(at(0), at(1)), at(2));
        else if constexpr (R == 2)
            a = Fold::lanes(at(0), at(1));
        else
            a = at(0);
        _mm_storeu_si128(d, Fold::lanes(_mm_loadu_si128(d), a));
    }
#endif
    for (; i < n; ++i)
        for (int j = 0; j < R; ++j)
            Fold::add(col[i], p[j][i]);
}

template <typename Fold, typename T>
inline void
foldRows(T *col, const T *const *rows, int h, size_t base, size_t n)
{
    memcpy(col, rows[0] + base, n * sizeof(T));
    for (int k = 1; k < h;)
    {
        const int r = h - k < 4 ? h - k : 4;
        const T *p[4];
        for (int j = 0; j < r; ++j)
            p[j] = rows[k + j] + base;
        switch (r)
        {
        case 1: foldBlock<Fold, 1>(col, p, n); break;
        case 2: foldBlock<Fold, 2>(col, p, n); break;
        case 3: foldBlock<Fold, 3>(col, p, n); break;
        default: foldBlock<Fold, 4>(col, p, n); break;
        }
        k += r;
    }
}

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
    if constexpr (sizeof(T) == 2)
        for (; i + 8 <= n; i += 8)
        {
            __m128i v[R];
            for (int j = 0; j < R; ++j)
                v[j] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p[j] + i));
            auto lo = [&](int j) { return _mm_unpacklo_epi16(v[j], zero); };
            auto hi = [&](int j) { return _mm_unpackhi_epi16(v[j], zero); };
            __m128i l, h;
            if constexpr (R == 4)
            {
                l = _mm_add_epi32(_mm_add_epi32(lo(0), lo(1)), _mm_add_epi32(lo(2), lo(3)));
                h = _mm_add_epi32(_mm_add_epi32(hi(0), hi(1)), _mm_add_epi32(hi(2), hi(3)));
            }
            else if constexpr (R == 3)
            {
                l = _mm_add_epi32(_mm_add_epi32(lo(0), lo(1)), lo(2));
                h = _mm_add_epi32(_mm_add_epi32(hi(0), hi(1)), hi(2));
            }
            else if constexpr (R == 2)
            {
                l = _mm_add_epi32(lo(0), lo(1));
                h = _mm_add_epi32(hi(0), hi(1));
            }
            else
            {
                l = lo(0);
                h = hi(0);
            }
            add4(sums + i, l);
            add4(sums + i + 4, h);
        }
    else
        for (; i + 16 <= n; i += 16)
        {
            __m128i v[R];
            for (int j = 0; j < R; ++j)
                v[j] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p[j] + i));
            auto lo = [&](int j) { return _mm_unpacklo_epi8(v[j], zero); };
            auto hi = [&](int j) { return _mm_unpackhi_epi8(v[j], zero); };
            __m128i l, h;
            if constexpr (R == 4)
            {
                l = _mm_add_epi16(_mm_add_epi16(lo(0), lo(1)), _mm_add_epi16(lo(2), lo(3)));
                h = _mm_add_epi16(_mm_add_epi16(hi(0), hi(1)), _mm_add_epi16(hi(2), hi(3)));
            }
            else if constexpr (R == 3)
            {
                l = _mm_add_epi16(_mm_add_epi16(lo(0), lo(1)), lo(2));
                h = _mm_add_epi16(_mm_add_epi16(hi(0), hi(1)), hi(2));
            }
            else if constexpr (R == 2)
            {
                l = _mm_add_epi16(lo(0), lo(1));
                h = _mm_add_epi16(hi(0), hi(1));
            }
            else
            {
                l = lo(0);
                h = hi(0);
            }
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

// Minimum, maximum and mean over a box or a cross. Pixels of 1 to 4
// channels keep their running values in locals; more channels go through
// one pixel of scratch. Integer box windows larger than 5x5 run by sliding
// column results instead (see slideRun), which gives the same values.
template <typename T, typename Shape, typename Fold>
class FoldLine final : public IM_ConvolveBlastLine
{
    using Acc = typename Fold::Acc;
    // Column sums of the sliding mean: 32 bits hold any column of up to
    // 65537 rows.
    using ColSum = uint32_t;

public:
    explicit FoldLine(const Setup &s)
        : myWidth(s.width), myHeight(s.height), myCount(Shape::count(s.width, s.height)),
          myChannels(s.channels), myReciprocal(reciprocal(myCount))
    {
        mySlide = !std::is_floating_point<T>::value && !Shape::cross &&
                  myCount > 25 && myHeight <= 65537;
    }

    // The scratch: false when it cannot be had.
    bool allocate()
    {
        myScratch.reset(new (std::nothrow) Acc[size_t(myChannels > 0 ? myChannels : 1)]);
        if (!myScratch)
            return false;
        if (mySlide)
        {
            size_t n = size_t(theTile + myWidth - 1) * size_t(myChannels > 0 ? myChannels : 1);
            if (Fold::mean)
            {
                myColSums.reset(new (std::nothrow) ColSum[n]);
                mySums.reset(new (std::nothrow) int64_t[size_t(myChannels > 0 ? myChannels : 1)]);
            }
            else
            {
                myPrefix.reset(new (std::nothrow) T[n]);
                mySuffix.reset(new (std::nothrow) T[n]);
            }
            if (Fold::mean ? !myColSums || !mySums : (!myPrefix || !mySuffix))
                return false;
        }
        return true;
    }

    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        T *out = static_cast<T *>(dst);
        const T *const *rows = reinterpret_cast<const T *const *>(lines);
        if (count <= 0)
            return;
        if (mySlide)
            slideRun(out, rows, count, size_t(nch), nch);
        else
            switch (nch)
            {
            case 1: runFixed<1>(out, rows, count, 1); break;
            case 2: runFixed<2>(out, rows, count, 2); break;
            case 3: runFixed<3>(out, rows, count, 3); break;
            case 4: runFixed<4>(out, rows, count, 4); break;
            default: runGeneral(out, rows, count, nch); break;
            }
        advanceRows<T>(lines, myHeight, size_t(count) * size_t(nch));
    }

    void blastChannel(void *dst, const void **lines, int count, int nch, int) override
    {
        T *out = static_cast<T *>(dst);
        const T *const *rows = reinterpret_cast<const T *const *>(lines);
        if (count <= 0)
            return;
        if (mySlide)
            slideRun(out, rows, count, size_t(nch), 1);
        else
            runFixed<1>(out, rows, count, size_t(nch));
        advanceRows<T>(lines, myHeight, size_t(count) * size_t(nch));
    }

    void blastPixel(void *dst, const void **lines, int nch) override
    {
        runGeneral(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), 1, nch);
        advanceRows<T>(lines, myHeight, size_t(nch));
    }

private:
    // C channels from element 0 of every pixel, pixels step elements apart.
    template <int C>
    void runFixed(T *out, const T *const *rows, int count, size_t step) const
    {
        const int w = myWidth, h = myHeight, n = myCount;
        for (int i = 0; i < count; ++i)
        {
            const size_t off = size_t(i) * step;
            Acc a[C];
            const T *first = Shape::first(rows, w, h, off, step);
            for (int c = 0; c < C; ++c)
                a[c] = Fold::start(first[c]);
            Shape::visit(rows, w, h, off, step, [&](const T *p) {
                for (int c = 0; c < C; ++c)
                    Fold::add(a[c], p[c]);
            });
            for (int c = 0; c < C; ++c)
                out[off + size_t(c)] = Fold::finish(a[c], n);
        }
    }

    void runGeneral(T *out, const T *const *rows, int count, int nch) const
    {
        Acc *a = myScratch.get();
        const size_t step = size_t(nch);
        for (int i = 0; i < count; ++i)
        {
            const size_t off = size_t(i) * step;
            const T *first = Shape::first(rows, myWidth, myHeight, off, step);
            for (int c = 0; c < nch; ++c)
                a[c] = Fold::start(first[c]);
            Shape::visit(rows, myWidth, myHeight, off, step, [&](const T *p) {
                for (int c = 0; c < nch; ++c)
                    Fold::add(a[c], p[c]);
            });
            for (int c = 0; c < nch; ++c)
                out[off + size_t(c)] = Fold::finish(a[c], myCount);
        }
    }

    // Integer box windows by columns: for each tile of output pixels, every
    // column the tile's windows cover is folded over the window's rows,
    // then the windows slide along the column results: the mean by a
    // running sum (exact in 64 bits), the minimum and maximum by the
    // prefix and suffix extremes of blocks of the window's width (van Herk
    // and Gil-Werman), three folds a sample whatever the width. Integer
    // extremes and sums do not depend on the order they are taken in, so
    // the values are those of the plain loop. chans channels from element
    // 0 of every pixel, pixels step elements apart.
    void slideRun(T *out, const T *const *rows, int count, size_t step, int chans) const
    {
        const int w = myWidth, h = myHeight;
        const size_t nc = size_t(chans);
        // Column x, channel c of the tile is element x * nc + c of the
        // column arrays; in the source it is element x * step + c from the
        // tile's first pixel, the same when whole pixels are computed.
        const bool packed = step == nc;
        for (int x0 = 0; x0 < count; x0 += theTile)
        {
            const int tile = count - x0 < theTile ? count - x0 : theTile;
            const size_t cols = size_t(tile + w - 1);
            const size_t elems = cols * nc;
            const size_t base = size_t(x0) * step;
            if constexpr (Fold::mean)
            {
                ColSum *col = myColSums.get();
                if (packed)
                    sumRows(col, rows, h, base, elems);
                else
                {
                    for (size_t x = 0; x < cols; ++x)
                        col[x] = 0;
                    for (int k = 0; k < h; ++k)
                    {
                        const T *p = rows[k] + base;
                        for (size_t x = 0; x < cols; ++x)
                            col[x] += ColSum(p[x * step]);
                    }
                }
                T *o = out + base;
                switch (nc)
                {
                case 1: meanPass<1>(o, col, tile, step, 1); break;
                case 2: meanPass<2>(o, col, tile, step, 2); break;
                case 3: meanPass<3>(o, col, tile, step, 3); break;
                case 4: meanPass<4>(o, col, tile, step, 4); break;
                default: meanPass<0>(o, col, tile, step, nc); break;
                }
            }
            else
            {
                T *col = myPrefix.get();
                T *suf = mySuffix.get();
                // The column extremes, into the prefix array first.
                if (packed)
                    foldRows<Fold>(col, rows, h, base, elems);
                else
                    for (size_t x = 0; x < cols; ++x)
                    {
                        T a = rows[0][base + x * step];
                        for (int k = 1; k < h; ++k)
                            Fold::add(a, rows[k][base + x * step]);
                        col[x] = a;
                    }
                // Suffix extremes within blocks of w columns, then prefix
                // extremes in place.
                const size_t block = size_t(w) * nc;
                for (size_t b = 0; b < elems; b += block)
                {
                    const size_t e = b + block < elems ? b + block : elems;
                    for (size_t i = e - nc; i < e; ++i)
                        suf[i] = col[i];
                    if (!pixelPasses(col, suf, b, e, nc))
                    {
                        for (size_t i = e - nc; i-- > b;)
                        {
                            T v = col[i];
                            Fold::add(v, suf[i + nc]);
                            suf[i] = v;
                        }
                        for (size_t i = b + nc; i < e; ++i)
                            Fold::add(col[i], col[i - nc]);
                    }
                }
                // The window from x to x + w - 1: the suffix from x to its
                // block's end and the prefix from the next block's start.
                const size_t reach = size_t(w - 1) * nc;
                if (packed)
                {
                    const size_t n = size_t(tile) * nc;
                    foldInto<Fold>(suf, col + reach, n);
                    memcpy(out + base, suf, n * sizeof(T));
                }
                else
                    for (int x = 0; x < tile; ++x)
                    {
                        T v = suf[x];
                        Fold::add(v, col[size_t(x + w - 1)]);
                        out[base + size_t(x) * step] = v;
                    }
            }
        }
    }

    // The means of tile pixels of nc channels (NC when not 0) from the
    // column sums: running sums of all channels side by side, kept in
    // locals for up to four channels.
    template <int NC>
    void meanPass(T *o, const ColSum *col, int tile, size_t step, size_t nc) const
    {
        int64_t local[NC > 0 ? NC : 1];
        int64_t *sum = NC > 0 ? local : mySums.get();
        const size_t n = NC > 0 ? size_t(NC) : nc;
        for (size_t c = 0; c < n; ++c)
        {
            sum[c] = 0;
            for (int x = 0; x < myWidth; ++x)
                sum[c] += int64_t(col[size_t(x) * n + c]);
        }
        const ColSum *leaving = col, *entering = col + size_t(myWidth) * n;
        for (int x = 0;; ++x)
        {
            for (size_t c = 0; c < n; ++c)
                o[c] = T(divide(sum[c]));
            if (x + 1 == tile)
                break;
            for (size_t c = 0; c < n; ++c)
                sum[c] += int64_t(entering[c]) - int64_t(leaving[c]);
            o += step;
            leaving += n;
            entering += n;
        }
    }

    // The suffix and prefix passes over elements b to e of a block whose
    // last pixel's suffix is set, a whole pixel of 4 or 8 bytes at a time;
    // false for other pixel sizes, which the caller passes element by
    // element.
    static bool pixelPasses(T *col, T *suf, size_t b, size_t e, size_t nc)
    {
#ifdef __SSE2__
        const size_t bytes = nc * sizeof(T);
        if (bytes != 4 && bytes != 8)
            return false;
        auto load = [bytes](const T *p) {
            if (bytes == 8)
                return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p));
            int32_t v;
            memcpy(&v, p, 4);
            return _mm_cvtsi32_si128(v);
        };
        auto store = [bytes](T *p, __m128i v) {
            if (bytes == 8)
                _mm_storel_epi64(reinterpret_cast<__m128i *>(p), v);
            else
            {
                int32_t w = _mm_cvtsi128_si32(v);
                memcpy(p, &w, 4);
            }
        };
        __m128i run = load(suf + e - nc);
        for (size_t i = e - nc; i > b;)
        {
            i -= nc;
            run = Fold::lanes(load(col + i), run);
            store(suf + i, run);
        }
        run = load(col + b);
        for (size_t i = b + nc; i < e; i += nc)
        {
            run = Fold::lanes(load(col + i), run);
            store(col + i, run);
        }
        return true;
#else
        (void)col, (void)suf, (void)b, (void)e, (void)nc;
        return false;
#endif
    }

    // The truncated quotient of a window sum s by the sample count N, as
    // s times a reciprocal rounded up by four units in the last place: r =
    // (1 + d) / N with 1.5 * 2^-52 <= d <= 4.5 * 2^-52. The product, with
    // its own rounding, never falls below s / N, and stays below the next
    // integer while (s + N) * 5.5 * 2^-52 < 1, that is for every sum of up
    // to 2^31 samples of 16 bits (below 2^47).
    int64_t divide(int64_t s) const { return int64_t(double(s) * myReciprocal); }

    int myWidth, myHeight, myCount, myChannels;
    double myReciprocal;
    bool mySlide;
    std::unique_ptr<Acc[]> myScratch;
    std::unique_ptr<ColSum[]> myColSums;
    std::unique_ptr<int64_t[]> mySums;
    std::unique_ptr<T[]> myPrefix;
    std::unique_ptr<T[]> mySuffix;
};

// The median selection networks: compare-exchange pairs [a, b], run in the
// listed order, each leaving the smaller value at a (exchanging only when
// the value at b is strictly smaller); the middle value ends at mid.
struct Network5
{
    static constexpr int values = 5, mid = 2;
    static constexpr unsigned char pairs[][2] = {{0, 1}, {3, 4}, {0, 3}, {1, 4},
                                                 {1, 2}, {2, 3}, {1, 2}};
};

struct Network9
{
    static constexpr int values = 9, mid = 4;
    static constexpr unsigned char pairs[][2] = {
        {1, 2}, {4, 5}, {7, 8}, {0, 1}, {3, 4}, {6, 7}, {1, 2}, {4, 5}, {7, 8}, {0, 3},
        {5, 8}, {4, 7}, {3, 6}, {1, 4}, {2, 5}, {4, 7}, {4, 2}, {6, 4}, {4, 2}};
};

struct Network25
{
    static constexpr int values = 25, mid = 12;
    static constexpr unsigned char pairs[][2] = {
        {0, 1},   {3, 4},   {2, 4},   {2, 3},   {6, 7},   {5, 7},   {5, 6},   {9, 10},
        {8, 10},  {8, 9},   {12, 13}, {11, 13}, {11, 12}, {15, 16}, {14, 16}, {14, 15},
        {18, 19}, {17, 19}, {17, 18}, {21, 22}, {20, 22}, {20, 21}, {23, 24}, {2, 5},
        {3, 6},   {0, 6},   {0, 3},   {4, 7},   {1, 7},   {1, 4},   {11, 14}, {8, 14},
        {8, 11},  {12, 15}, {9, 15},  {9, 12},  {13, 16}, {10, 16}, {10, 13}, {20, 23},
        {17, 23}, {17, 20}, {21, 24}, {18, 24}, {18, 21}, {19, 22}, {8, 17},  {9, 18},
        {0, 18},  {0, 9},   {10, 19}, {1, 19},  {1, 10},  {11, 20}, {2, 20},  {2, 11},
        {12, 21}, {3, 21},  {3, 12},  {13, 22}, {4, 22},  {4, 13},  {14, 23}, {5, 23},
        {5, 14},  {15, 24}, {6, 24},  {6, 15},  {7, 16},  {7, 19},  {13, 21}, {15, 23},
        {7, 13},  {7, 15},  {1, 9},   {3, 11},  {5, 17},  {11, 17}, {9, 17},  {4, 10},
        {6, 12},  {7, 14},  {4, 6},   {4, 7},   {12, 14}, {10, 14}, {6, 7},   {10, 12},
        {6, 10},  {6, 17},  {12, 17}, {7, 17},  {7, 10},  {12, 18}, {7, 12},  {10, 18},
        {12, 20}, {10, 20}, {10, 12}};
};

// One compare-exchange over C channels of values laid v[position * C + c]:
// exchanged only when the value at b is strictly smaller, so a NaN on
// either side never moves.
template <int C, typename T>
inline void
exchange(T *v, int a, int b)
{
    for (int c = 0; c < C; ++c)
    {
        T x = v[a * C + c], y = v[b * C + c];
        bool swap = y < x;
        v[a * C + c] = swap ? y : x;
        v[b * C + c] = swap ? x : y;
    }
}

// The network's pairs as one straight sequence of exchanges.
template <typename Net, int C, typename T, size_t... I>
inline void
runNetwork(T *v, std::index_sequence<I...>)
{
    (exchange<C>(v, Net::pairs[I][0], Net::pairs[I][1]), ...);
}

template <typename Net, int C, typename T>
inline void
runNetwork(T *v)
{
    runNetwork<Net, C>(v, std::make_index_sequence<sizeof(Net::pairs) / sizeof(Net::pairs[0])>());
}

#ifdef __SSE2__
// The same exchange on four float channels at once: MINPS and MAXPS give
// their second operand unless the first is strictly smaller (larger), just
// as the scalar exchange keeps both values unless the one at b is strictly
// smaller.
inline void
exchange4(__m128 *v, int a, int b)
{
    __m128 x = v[a], y = v[b];
    v[a] = _mm_min_ps(y, x);
    v[b] = _mm_max_ps(x, y);
}

template <typename Net, size_t... I>
inline void
runNetwork4(__m128 *v, std::index_sequence<I...>)
{
    (exchange4(v, Net::pairs[I][0], Net::pairs[I][1]), ...);
}
#endif

// The fixed medians: Size x Size box or cross, gathered in the shape's
// order, the network run on each channel. Pixels of 1 to 4 channels
// gather into locals; more channels into the scratch blocks, one of
// Net::values per channel.
template <typename T, typename Shape, int Size, typename Net>
class MedianLine final : public IM_ConvolveBlastLine
{
    static constexpr int N = Net::values;

public:
    explicit MedianLine(const Setup &s) : myChannels(s.channels) {}

    bool allocate()
    {
        myValues.reset(new (std::nothrow) T[size_t(N) * size_t(myChannels > 0 ? myChannels : 1)]);
        return myValues != nullptr;
    }

    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        T *out = static_cast<T *>(dst);
        const T *const *rows = reinterpret_cast<const T *const *>(lines);
        switch (nch)
        {
        case 1: runFixed<1>(out, rows, count, 1); break;
        case 2: runFixed<2>(out, rows, count, 2); break;
        case 3: runFixed<3>(out, rows, count, 3); break;
        case 4: runFixed<4>(out, rows, count, 4); break;
        default: runGeneral(out, rows, count, nch); break;
        }
        if (count > 0)
            advanceRows<T>(lines, Size, size_t(count) * size_t(nch));
    }

    void blastChannel(void *dst, const void **lines, int count, int nch, int) override
    {
        runFixed<1>(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), count,
                    size_t(nch));
        if (count > 0)
            advanceRows<T>(lines, Size, size_t(count) * size_t(nch));
    }

    void blastPixel(void *dst, const void **lines, int nch) override
    {
        runGeneral(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), 1, nch);
        advanceRows<T>(lines, Size, size_t(nch));
    }

private:
    template <int C>
    void runFixed(T *out, const T *const *rows, int count, size_t step) const
    {
#ifdef __SSE2__
        if constexpr (std::is_same<T, float>::value && C == 4)
        {
            for (int i = 0; i < count; ++i)
            {
                const size_t off = size_t(i) * step;
                __m128 v[N];
                int pos = 0;
                Shape::visit(rows, Size, Size, off, step,
                             [&](const float *p) { v[pos++] = _mm_loadu_ps(p); });
                runNetwork4<Net>(
                    v, std::make_index_sequence<sizeof(Net::pairs) / sizeof(Net::pairs[0])>());
                _mm_storeu_ps(out + off, v[Net::mid]);
            }
            return;
        }
#endif
        for (int i = 0; i < count; ++i)
        {
            const size_t off = size_t(i) * step;
            T v[N * C];
            int pos = 0;
            Shape::visit(rows, Size, Size, off, step, [&](const T *p) {
                for (int c = 0; c < C; ++c)
                    v[pos * C + c] = p[c];
                ++pos;
            });
            runNetwork<Net, C>(v);
            for (int c = 0; c < C; ++c)
                out[off + size_t(c)] = v[Net::mid * C + c];
        }
    }

    void runGeneral(T *out, const T *const *rows, int count, int nch) const
    {
        T *v = myValues.get();
        const size_t step = size_t(nch);
        for (int i = 0; i < count; ++i)
        {
            const size_t off = size_t(i) * step;
            int pos = 0;
            Shape::visit(rows, Size, Size, off, step, [&](const T *p) {
                for (int c = 0; c < nch; ++c)
                    v[c * N + pos] = p[c];
                ++pos;
            });
            for (int c = 0; c < nch; ++c)
            {
                runNetwork<Net, 1>(v + c * N);
                out[off + size_t(c)] = v[c * N + Net::mid];
            }
        }
    }

    int myChannels;
    std::unique_ptr<T[]> myValues;
};

// What the gathering statistics know of their window: n values per
// channel in the shape's visiting order (a box in raster order; a cross as
// the centre column above the centre row, the centre row, then the centre
// column below it).
struct Window
{
    int width, height, n;
    int centre;    // position of the window's centre value
    int runLength; // box runs of maximin, minimax and pseudo-median
    int rank;      // position in ascending order
    bool cross;
    // The cross's arms: the vertical one is positions 0 .. upper - 1 and
    // upper + width .. n - 1 (empty for a window one row high), the
    // horizontal one upper .. upper + width - 1.
    int upper;
};

// Numbers ascending, -0 before +0, NaN after every number: a strict weak
// order, which a sort needs (plain less-than with a NaN is none).
template <typename T>
struct SortOrder
{
    bool operator()(T a, T b) const { return a < b; }
};

template <>
struct SortOrder<float>
{
    bool operator()(float a, float b) const
    {
        if (std::isnan(a))
            return false;
        if (std::isnan(b))
            return true;
        return a < b || (a == b && std::signbit(a) && !std::signbit(b));
    }
};

// The value at the rank position of the ascending order.
template <typename T>
struct RankStat
{
    static constexpr int path = 1;
    static T apply(T *v, const Window &w)
    {
        std::nth_element(v, v + w.rank, v + w.n, SortOrder<T>());
        return v[w.rank];
    }
};

// Replaces the centre by the window mean when they differ by more than
// the threshold: integer sums in 64 bits and a truncating division, the
// two tests in signed arithmetic; floats summed in order in float.
template <typename T>
struct OutlierStat
{
    static constexpr int path = 2;
    static T apply(const T *v, const Window &w, double threshold)
    {
        if constexpr (std::is_floating_point<T>::value)
        {
            float s = 0.0f;
            for (int i = 0; i < w.n; ++i)
                s += v[i];
            return decide(v[w.centre], s / float(w.n), float(threshold));
        }
        else
        {
            int64_t s = 0;
            for (int i = 0; i < w.n; ++i)
                s += int64_t(v[i]);
            return decide(v[w.centre], T(s / int64_t(w.n)), int64_t(threshold));
        }
    }

    static T decide(T v, T a, float t)
    {
        if (v > a)
            return v - t > a ? a : v;
        return v + t < a ? a : v;
    }

    static T decide(T v, T a, int64_t t)
    {
        const int64_t sv = int64_t(v), sa = int64_t(a);
        if (sv > sa)
            return sv - t > sa ? a : v;
        return sv + t < sa ? a : v;
    }
};

// The extremes over sub-windows: for a box, the runs of runLength
// consecutive raster values; for a cross, its two arms. Each run is
// compared in the slots of a ring of runLength entries that the raster
// values fill in turn: seeded with slot 0, the others in slot order, a
// value replacing an extreme only when strictly beyond it. The maximin
// (greatest run minimum) starts from the first run's minimum, the minimax
// (least run maximum) from its maximum, each replaced only when strictly
// passed.
template <typename T>
struct SubWindowExtremes
{
    T maximin, minimax;

    SubWindowExtremes(const T *v, const Window &w) : maximin(v[0]), minimax(v[0])
    {
        if (w.cross)
            arms(v, w);
        else
            runs(v, w);
    }

    void runs(const T *v, const Window &w)
    {
        const int L = w.runLength;
        for (int q = 0; q + L <= w.n; ++q)
        {
            // Slot s holds the raster value of the run at q + ((s - q) mod L).
            const int shift = q % L;
            const T seed = v[q + (L - shift) % L];
            T lo = seed, hi = seed;
            for (int s = 1; s < L; ++s)
            {
                T x = v[q + (s - shift + L) % L];
                lo = x < lo ? x : lo;
                hi = hi < x ? x : hi;
            }
            if (q == 0)
            {
                maximin = lo;
                minimax = hi;
            }
            else
            {
                maximin = maximin < lo ? lo : maximin;
                minimax = hi < minimax ? hi : minimax;
            }
        }
    }

    void arms(const T *v, const Window &w)
    {
        // The horizontal arm: seeded with column 0, every column compared.
        const T *row = v + w.upper;
        T hLo = row[0], hHi = row[0];
        for (int j = 0; j < w.width; ++j)
        {
            hLo = row[j] < hLo ? row[j] : hLo;
            hHi = hHi < row[j] ? row[j] : hHi;
        }
        if (w.height < 2)
        {
            // No vertical arm: the horizontal one alone.
            maximin = hLo;
            minimax = hHi;
            return;
        }
        // The vertical arm: seeded with row 0, upper part then lower part.
        T vLo = v[0], vHi = v[0];
        for (int i = 1; i < w.n; ++i)
        {
            if (i == w.upper)
                i += w.width;
            if (i >= w.n)
                break;
            vLo = v[i] < vLo ? v[i] : vLo;
            vHi = vHi < v[i] ? v[i] : vHi;
        }
        maximin = vLo < hLo ? hLo : vLo;
        minimax = hHi < vHi ? hHi : vHi;
    }
};

template <typename T>
struct MaxiMinStat
{
    static constexpr int path = 3;
    static T pick(T maximin, T) { return maximin; }
    static T apply(const T *v, const Window &w) { return SubWindowExtremes<T>(v, w).maximin; }
};

template <typename T>
struct MiniMaxStat
{
    static constexpr int path = 3;
    static T pick(T, T minimax) { return minimax; }
    static T apply(const T *v, const Window &w) { return SubWindowExtremes<T>(v, w).minimax; }
};

// The average of maximin and minimax: integers (sum + 1) / 2, in 32 bits;
// floats minimax + (maximin - minimax) / 2 in extended precision, rounded
// to float once.
template <typename T>
struct PmedianStat
{
    static constexpr int path = 3;
    static T pick(T maximin, T minimax) { return average(maximin, minimax); }
    static T apply(const T *v, const Window &w)
    {
        SubWindowExtremes<T> e(v, w);
        return average(e.maximin, e.minimax);
    }

    static T average(T maximin, T minimax)
    {
        if constexpr (std::is_floating_point<T>::value)
            return T((long double)minimax +
                     ((long double)maximin - (long double)minimax) * 0.5L);
        else
            return T((uint32_t(maximin) + uint32_t(minimax) + 1u) / 2u);
    }
};

// The kernels that gather a window per output pixel into one block of n
// values per channel (channel-major) and reduce each block with Stat.
template <typename T, typename Shape, typename Stat>
class GatherLine final : public IM_ConvolveBlastLine
{
public:
    explicit GatherLine(const Setup &s)
        : myChannels(s.channels), myThreshold(s.threshold),
          myReciprocal(reciprocal(Shape::count(s.width, s.height)))
    {
        myWindow.width = s.width;
        myWindow.height = s.height;
        myWindow.n = Shape::count(s.width, s.height);
        myWindow.cross = Shape::cross;
        myWindow.upper = Shape::cross ? s.height / 2 : 0;
        myWindow.centre = Shape::cross ? s.height / 2 + s.width / 2
                                       : (s.height / 2) * s.width + s.width / 2;
        myWindow.runLength = (s.width * s.height + 1) / 2;
        myWindow.rank = s.rank;
        // The integer box paths above 5x5: running sums for the outlier, a
        // histogram for 8-bit ranks, monotonic queues for the runs.
        const bool big = !std::is_floating_point<T>::value && !Shape::cross && myWindow.n > 25;
        myFast = big && (Stat::path == 3 || (Stat::path == 2 && s.height <= 65537) ||
                         (Stat::path == 1 && sizeof(T) == 1));
    }

    bool allocate()
    {
        const size_t nc = size_t(myChannels > 0 ? myChannels : 1);
        myValues.reset(new (std::nothrow) T[size_t(myWindow.n) * nc]);
        if (!myValues)
            return false;
        if (!myFast)
            return true;
        if constexpr (Stat::path == 2)
        {
            myColSums.reset(new (std::nothrow) uint32_t[size_t(theTile + myWindow.width - 1) * nc]);
            mySums.reset(new (std::nothrow) int64_t[nc]);
            return myColSums && mySums;
        }
        else if constexpr (Stat::path == 1)
        {
            myHistogram.reset(new (std::nothrow) uint32_t[272 * nc]);
            return myHistogram != nullptr;
        }
        else
        {
            myQueue.reset(new (std::nothrow) int[2 * size_t(myWindow.n)]);
            return myQueue != nullptr;
        }
    }

    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        if (count <= 0)
            return;
        if (myFast)
            fast(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), count,
                 size_t(nch), nch);
        else
            run(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), count,
                size_t(nch), nch);
        advanceRows<T>(lines, myWindow.height, size_t(count) * size_t(nch));
    }

    void blastChannel(void *dst, const void **lines, int count, int nch, int) override
    {
        if (count <= 0)
            return;
        if (myFast)
            fast(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), count,
                 size_t(nch), 1);
        else
            run(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), count,
                size_t(nch), 1);
        advanceRows<T>(lines, myWindow.height, size_t(count) * size_t(nch));
    }

    void blastPixel(void *dst, const void **lines, int nch) override
    {
        run(static_cast<T *>(dst), reinterpret_cast<const T *const *>(lines), 1, size_t(nch),
            nch);
        advanceRows<T>(lines, myWindow.height, size_t(nch));
    }

private:
    // chans channels from element 0 of every pixel, pixels step elements
    // apart.
    void run(T *out, const T *const *rows, int count, size_t step, int chans) const
    {
        const size_t n = size_t(myWindow.n);
        T *v = myValues.get();
        for (int i = 0; i < count; ++i)
        {
            const size_t off = size_t(i) * step;
            size_t pos = 0;
            Shape::visit(rows, myWindow.width, myWindow.height, off, step, [&](const T *p) {
                for (int c = 0; c < chans; ++c)
                    v[size_t(c) * n + pos] = p[c];
                ++pos;
            });
            for (int c = 0; c < chans; ++c)
                out[off + size_t(c)] = reduce(v + size_t(c) * n);
        }
    }

    // The integer box paths; the values are those of the plain kernels,
    // for integer sums, order statistics and extremes do not depend on the
    // order they are taken in.
    void fast(T *out, const T *const *rows, int count, size_t step, int chans) const
    {
        if constexpr (Stat::path == 2)
            outlierRun(out, rows, count, step, size_t(chans));
        else if constexpr (Stat::path == 1)
            histogramRun(out, rows, count, step, size_t(chans));
        else
            queueRun(out, rows, count, step, chans);
    }

    // Outlier: column sums and a running window sum per channel, as the
    // mean's sliding path, then the two tests against the centre.
    void outlierRun(T *out, const T *const *rows, int count, size_t step, size_t nc) const
    {
        const int w = myWindow.width, h = myWindow.height;
        const T *centre = rows[h / 2] + size_t(w / 2) * step;
        uint32_t *col = myColSums.get();
        for (int x0 = 0; x0 < count; x0 += theTile)
        {
            const int tile = count - x0 < theTile ? count - x0 : theTile;
            const size_t cols = size_t(tile + w - 1), base = size_t(x0) * step;
            if (step == nc)
                sumRows(col, rows, h, base, cols * nc);
            else
                for (size_t x = 0; x < cols; ++x)
                {
                    uint32_t a = 0;
                    for (int k = 0; k < h; ++k)
                        a += uint32_t(rows[k][base + x * step]);
                    col[x] = a;
                }
            switch (nc)
            {
            case 1: outlierPass<1>(out + base, centre + base, col, tile, step, 1); break;
            case 2: outlierPass<2>(out + base, centre + base, col, tile, step, 2); break;
            case 3: outlierPass<3>(out + base, centre + base, col, tile, step, 3); break;
            case 4: outlierPass<4>(out + base, centre + base, col, tile, step, 4); break;
            default: outlierPass<0>(out + base, centre + base, col, tile, step, nc); break;
            }
        }
    }

    // One tile of outliers from its column sums: running sums of all
    // channels side by side, in locals for up to four channels.
    template <int NC>
    void outlierPass(T *o, const T *centre, const uint32_t *col, int tile, size_t step,
                     size_t nc) const
    {
        int64_t local[NC > 0 ? NC : 1];
        int64_t *sum = NC > 0 ? local : mySums.get();
        const size_t n = NC > 0 ? size_t(NC) : nc;
        const int w = myWindow.width;
        const int64_t t = int64_t(myThreshold);
        const double r = myReciprocal;
        for (size_t c = 0; c < n; ++c)
        {
            sum[c] = 0;
            for (int x = 0; x < w; ++x)
                sum[c] += int64_t(col[size_t(x) * n + c]);
        }
        const uint32_t *leaving = col, *entering = col + size_t(w) * n;
        for (int x = 0;; ++x)
        {
            for (size_t c = 0; c < n; ++c)
                o[c] = OutlierStat<T>::decide(centre[c], T(int64_t(double(sum[c]) * r)), t);
            if (x + 1 == tile)
                break;
            for (size_t c = 0; c < n; ++c)
                sum[c] += int64_t(entering[c]) - int64_t(leaving[c]);
            o += step;
            centre += step;
            leaving += n;
            entering += n;
        }
    }

    // 8-bit ranks: a histogram of each channel's window, slid one column a
    // pixel, with sixteen coarse bins to find the rank's value quickly.
    void histogramRun(T *out, const T *const *rows, int count, size_t step, size_t nc) const
    {
        const int w = myWindow.width, h = myWindow.height;
        const uint32_t r = uint32_t(myWindow.rank);
        uint32_t *hist = myHistogram.get();
        for (size_t i = 0; i < 272 * nc; ++i)
            hist[i] = 0;
        auto column = [&](int x, uint32_t add) {
            for (int k = 0; k < h; ++k)
            {
                const T *p = rows[k] + size_t(x) * step;
                for (size_t c = 0; c < nc; ++c)
                {
                    uint32_t *hc = hist + 272 * c;
                    unsigned v = unsigned(p[c]);
                    hc[v] += add;
                    hc[256 + (v >> 4)] += add;
                }
            }
        };
        for (int x = 0; x < w; ++x)
            column(x, 1u);
        for (int x = 0;; ++x)
        {
            for (size_t c = 0; c < nc; ++c)
            {
                const uint32_t *hc = hist + 272 * c;
                uint32_t below = 0;
                unsigned bin = 0;
                while (below + hc[256 + bin] <= r)
                    below += hc[256 + bin++];
                unsigned v = bin << 4;
                while (below + hc[v] <= r)
                    below += hc[v++];
                out[size_t(x) * step + c] = T(v);
            }
            if (x + 1 == count)
                break;
            column(x, ~0u); // adding 2^32 - 1 takes one away
            column(x + w, 1u);
        }
    }

    // Box runs: the minima and maxima of every run of runLength raster
    // values by monotonic queues over the gathered window, n steps instead
    // of one pass over each run.
    void queueRun(T *out, const T *const *rows, int count, size_t step, int chans) const
    {
        const size_t n = size_t(myWindow.n), L = size_t(myWindow.runLength);
        T *v = myValues.get();
        int *lowQ = myQueue.get(), *highQ = lowQ + n;
        for (int i = 0; i < count; ++i)
        {
            const size_t off = size_t(i) * step;
            size_t pos = 0;
            Box::visit(rows, myWindow.width, myWindow.height, off, step, [&](const T *p) {
                for (int c = 0; c < chans; ++c)
                    v[size_t(c) * n + pos] = p[c];
                ++pos;
            });
            for (int c = 0; c < chans; ++c)
            {
                const T *b = v + size_t(c) * n;
                size_t lh = 0, lt = 0, hh = 0, ht = 0; // heads and tails
                T maximin = 0, minimax = 0;
                for (size_t p = 0; p < n; ++p)
                {
                    while (lt > lh && b[lowQ[lt - 1]] >= b[p])
                        --lt;
                    lowQ[lt++] = int(p);
                    while (ht > hh && b[highQ[ht - 1]] <= b[p])
                        --ht;
                    highQ[ht++] = int(p);
                    if (p + 1 < L)
                        continue;
                    const size_t first = p + 1 - L;
                    if (size_t(lowQ[lh]) < first)
                        ++lh;
                    if (size_t(highQ[hh]) < first)
                        ++hh;
                    const T lo = b[lowQ[lh]], hi = b[highQ[hh]];
                    if (first == 0)
                    {
                        maximin = lo;
                        minimax = hi;
                    }
                    else
                    {
                        maximin = maximin < lo ? lo : maximin;
                        minimax = hi < minimax ? hi : minimax;
                    }
                }
                out[off + size_t(c)] = Stat::pick(maximin, minimax);
            }
        }
    }

    T reduce(T *block) const
    {
        if constexpr (std::is_same<Stat, OutlierStat<T>>::value)
            return Stat::apply(block, myWindow, myThreshold);
        else
            return Stat::apply(block, myWindow);
    }

    Window myWindow;
    int myChannels;
    double myThreshold;
    double myReciprocal;
    bool myFast;
    std::unique_ptr<T[]> myValues;
    std::unique_ptr<uint32_t[]> myColSums;
    std::unique_ptr<int64_t[]> mySums;
    std::unique_ptr<uint32_t[]> myHistogram;
    std::unique_ptr<int[]> myQueue;
};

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

// The kernel families, as the factory picks them.
enum Family
{
    F_MIN,
    F_MAX,
    F_MEAN,
    F_MEDIAN3,
    F_MEDIAN5,
    F_RANK,
    F_OUTLIER,
    F_MAXIMIN,
    F_MINIMAX,
    F_PMEDIAN,
    FAMILIES
};

using Maker = IM_ConvolveBlastLine *(*)(const Setup &);

struct Entry
{
    const char *name;
    Maker make;
};

typedef unsigned char U8;
typedef unsigned short U16;

// Every kernel, by family, coverage (box, cross) and depth (8-bit, 16-bit,
// float).
const Entry theKernels[FAMILIES][2][3] = {
    {{{"IMURC_MinBox<unsigned char>", make<FoldLine<U8, Box, MinFold<U8>>>},
      {"IMURC_MinBox<unsigned short>", make<FoldLine<U16, Box, MinFold<U16>>>},
      {"IMURC_MinBox<float>", make<FoldLine<float, Box, MinFold<float>>>}},
     {{"IMURC_MinCross<unsigned char>", make<FoldLine<U8, Cross, MinFold<U8>>>},
      {"IMURC_MinCross<unsigned short>", make<FoldLine<U16, Cross, MinFold<U16>>>},
      {"IMURC_MinCross<float>", make<FoldLine<float, Cross, MinFold<float>>>}}},
    {{{"IMURC_MaxBox<unsigned char>", make<FoldLine<U8, Box, MaxFold<U8>>>},
      {"IMURC_MaxBox<unsigned short>", make<FoldLine<U16, Box, MaxFold<U16>>>},
      {"IMURC_MaxBox<float>", make<FoldLine<float, Box, MaxFold<float>>>}},
     {{"IMURC_MaxCross<unsigned char>", make<FoldLine<U8, Cross, MaxFold<U8>>>},
      {"IMURC_MaxCross<unsigned short>", make<FoldLine<U16, Cross, MaxFold<U16>>>},
      {"IMURC_MaxCross<float>", make<FoldLine<float, Cross, MaxFold<float>>>}}},
    {{{"IMURC_MeanBox<unsigned char, long>", make<FoldLine<U8, Box, MeanFold<U8>>>},
      {"IMURC_MeanBox<unsigned short, long>", make<FoldLine<U16, Box, MeanFold<U16>>>},
      {"IMURC_MeanBox<float, float>", make<FoldLine<float, Box, MeanFold<float>>>}},
     {{"IMURC_MeanCross<unsigned char, long>", make<FoldLine<U8, Cross, MeanFold<U8>>>},
      {"IMURC_MeanCross<unsigned short, long>", make<FoldLine<U16, Cross, MeanFold<U16>>>},
      {"IMURC_MeanCross<float, float>", make<FoldLine<float, Cross, MeanFold<float>>>}}},
    {{{"IMURC_Median3x3Box<unsigned char>", make<MedianLine<U8, Box, 3, Network9>>},
      {"IMURC_Median3x3Box<unsigned short>", make<MedianLine<U16, Box, 3, Network9>>},
      {"IMURC_Median3x3Box<float>", make<MedianLine<float, Box, 3, Network9>>}},
     {{"IMURC_Median3x3Cross<unsigned char>", make<MedianLine<U8, Cross, 3, Network5>>},
      {"IMURC_Median3x3Cross<unsigned short>", make<MedianLine<U16, Cross, 3, Network5>>},
      {"IMURC_Median3x3Cross<float>", make<MedianLine<float, Cross, 3, Network5>>}}},
    {{{"IMURC_Median5x5Box<unsigned char>", make<MedianLine<U8, Box, 5, Network25>>},
      {"IMURC_Median5x5Box<unsigned short>", make<MedianLine<U16, Box, 5, Network25>>},
      {"IMURC_Median5x5Box<float>", make<MedianLine<float, Box, 5, Network25>>}},
     {{"IMURC_Median5x5Cross<unsigned char>", make<MedianLine<U8, Cross, 5, Network9>>},
      {"IMURC_Median5x5Cross<unsigned short>", make<MedianLine<U16, Cross, 5, Network9>>},
      {"IMURC_Median5x5Cross<float>", make<MedianLine<float, Cross, 5, Network9>>}}},
    {{{"IMURC_RankBox<unsigned char>", make<GatherLine<U8, Box, RankStat<U8>>>},
      {"IMURC_RankBox<unsigned short>", make<GatherLine<U16, Box, RankStat<U16>>>},
      {"IMURC_RankBox<float>", make<GatherLine<float, Box, RankStat<float>>>}},
     {{"IMURC_RankCross<unsigned char>", make<GatherLine<U8, Cross, RankStat<U8>>>},
      {"IMURC_RankCross<unsigned short>", make<GatherLine<U16, Cross, RankStat<U16>>>},
      {"IMURC_RankCross<float>", make<GatherLine<float, Cross, RankStat<float>>>}}},
    {{{"IMURC_OutlierBox<unsigned char, long>", make<GatherLine<U8, Box, OutlierStat<U8>>>},
      {"IMURC_OutlierBox<unsigned short, long>", make<GatherLine<U16, Box, OutlierStat<U16>>>},
      {"IMURC_OutlierBox<float, float>", make<GatherLine<float, Box, OutlierStat<float>>>}},
     {{"IMURC_OutlierCross<unsigned char, long>", make<GatherLine<U8, Cross, OutlierStat<U8>>>},
      {"IMURC_OutlierCross<unsigned short, long>", make<GatherLine<U16, Cross, OutlierStat<U16>>>},
      {"IMURC_OutlierCross<float, float>", make<GatherLine<float, Cross, OutlierStat<float>>>}}},
    {{{"IMURC_MaxiMinBox<unsigned char>", make<GatherLine<U8, Box, MaxiMinStat<U8>>>},
      {"IMURC_MaxiMinBox<unsigned short>", make<GatherLine<U16, Box, MaxiMinStat<U16>>>},
      {"IMURC_MaxiMinBox<float>", make<GatherLine<float, Box, MaxiMinStat<float>>>}},
     {{"IMURC_MaxiMinCross<unsigned char>", make<GatherLine<U8, Cross, MaxiMinStat<U8>>>},
      {"IMURC_MaxiMinCross<unsigned short>", make<GatherLine<U16, Cross, MaxiMinStat<U16>>>},
      {"IMURC_MaxiMinCross<float>", make<GatherLine<float, Cross, MaxiMinStat<float>>>}}},
    {{{"IMURC_MiniMaxBox<unsigned char>", make<GatherLine<U8, Box, MiniMaxStat<U8>>>},
      {"IMURC_MiniMaxBox<unsigned short>", make<GatherLine<U16, Box, MiniMaxStat<U16>>>},
      {"IMURC_MiniMaxBox<float>", make<GatherLine<float, Box, MiniMaxStat<float>>>}},
     {{"IMURC_MiniMaxCross<unsigned char>", make<GatherLine<U8, Cross, MiniMaxStat<U8>>>},
      {"IMURC_MiniMaxCross<unsigned short>", make<GatherLine<U16, Cross, MiniMaxStat<U16>>>},
      {"IMURC_MiniMaxCross<float>", make<GatherLine<float, Cross, MiniMaxStat<float>>>}}},
    {{{"IMURC_PmedianBox<unsigned char>", make<GatherLine<U8, Box, PmedianStat<U8>>>},
      {"IMURC_PmedianBox<unsigned short>", make<GatherLine<U16, Box, PmedianStat<U16>>>},
      {"IMURC_PmedianBox<float>", make<GatherLine<float, Box, PmedianStat<float>>>}},
     {{"IMURC_PmedianCross<unsigned char>", make<GatherLine<U8, Cross, PmedianStat<U8>>>},
      {"IMURC_PmedianCross<unsigned short>", make<GatherLine<U16, Cross, PmedianStat<U16>>>},
      {"IMURC_PmedianCross<float>", make<GatherLine<float, Cross, PmedianStat<float>>>}}},
};

// The family of a kind and window; FAMILIES for an unknown kind.
int
familyOf(int kind, int width, int height)
{
    switch (kind)
    {
    case IM_Rank::MIN: return F_MIN;
    case IM_Rank::MAX: return F_MAX;
    case IM_Rank::MEAN: return F_MEAN;
    case IM_Rank::MEDIAN:
        if (width == 3 && height == 3)
            return F_MEDIAN3;
        if (width == 5 && height == 5)
            return F_MEDIAN5;
        return F_RANK;
    case IM_Rank::OUTLIER: return F_OUTLIER;
    case IM_Rank::MAXIMIN: return F_MAXIMIN;
    case IM_Rank::MINIMAX: return F_MINIMAX;
    case IM_Rank::PMEDIAN: return F_PMEDIAN;
    case IM_Rank::RANK: return F_RANK;
    default: return FAMILIES;
    }
}

} // namespace

IM_Rank::~IM_Rank() = default;

int
IM_Rank::sampleCount(int coverage, int width, int height)
{
    return coverage == BOX ? width * height : width + height - 1;
}

int
IM_Rank::rankIndex(int n, float fraction)
{
    if (n <= 1)
        return 0;
    double f = std::isnan(fraction) ? 0.5 : double(fraction);
    double r = std::floor(f * double(n - 1) + 0.5);
    if (!(r > 0))
        return 0;
    return r >= double(n - 1) ? n - 1 : int(r);
}

double
IM_Rank::thresholdLevel(float threshold, int bitDepth)
{
    if (bitDepth == IM_BitDepth::FLOAT32)
        return double(threshold);
    float t = std::isnan(threshold) ? 0.0f : threshold < 0.0f ? 0.0f : threshold > 1.0f ? 1.0f : threshold;
    float scaled = t * (bitDepth == IM_BitDepth::UINT16 ? 65535.0f : 255.0f);
    return std::floor(double(scaled) + 0.5);
}

const unsigned char (*IM_Rank::medianNetwork(int values, int &exchanges))[2]
{
    switch (values)
    {
    case 5:
        exchanges = int(sizeof(Network5::pairs) / sizeof(Network5::pairs[0]));
        return Network5::pairs;
    case 9:
        exchanges = int(sizeof(Network9::pairs) / sizeof(Network9::pairs[0]));
        return Network9::pairs;
    case 25:
        exchanges = int(sizeof(Network25::pairs) / sizeof(Network25::pairs[0]));
        return Network25::pairs;
    default:
        exchanges = 0;
        return nullptr;
    }
}

const char *
IM_Rank::kernelName(int bitDepth) const
{
    int family = familyOf(myOperation, myKernelWidth, myKernelHeight);
    if (family == FAMILIES || bitDepth < IM_BitDepth::UINT8 || bitDepth > IM_BitDepth::FLOAT32)
        return nullptr;
    return theKernels[family][myCoverage == BOX ? 0 : 1][bitDepth].name;
}

IM_ConvolveBlastLine *
IM_Rank::createKernel(int bitDepth, int channels) const
{
    int family = familyOf(myOperation, myKernelWidth, myKernelHeight);
    if (family == FAMILIES || bitDepth < IM_BitDepth::UINT8 || bitDepth > IM_BitDepth::FLOAT32 ||
        myKernelWidth <= 0 || myKernelHeight <= 0 || channels <= 0)
        return nullptr;
    // Sample counts are ints.
    if (int64_t(myKernelWidth) * int64_t(myKernelHeight) > int64_t(INT_MAX))
        return nullptr;
    const Entry &entry = theKernels[family][myCoverage == BOX ? 0 : 1][bitDepth];
    if (!entry.make)
        return nullptr;
    Setup s;
    s.width = myKernelWidth;
    s.height = myKernelHeight;
    s.channels = channels;
    float fraction = myOperation == RANK ? myRank : 0.5f;
    s.rank = rankIndex(sampleCount(myCoverage, myKernelWidth, myKernelHeight), fraction);
    s.threshold = thresholdLevel(myThreshold, bitDepth);
    IM_ConvolveBlastLine *kernel = entry.make(s);
    if (!kernel)
        error(ERR_OUT_OF_MEMORY);
    return kernel;
}

IM_ConvolveBlastLine *
IM_Rank::createBlastLine(int bitDepth)
{
    return createKernel(bitDepth, myInput ? myInput->getChannels() : 0);
}
