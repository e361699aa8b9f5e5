// IM_Rank: the minimum, maximum and mean kernels.

#include "im_RankKernels.h"

namespace im_rank {

namespace {

// Folds: a running value started from the first sample visited, every
// sample (the first again included) folded in, then finished.
// The minimum (MAX false) or the maximum. A sample replaces the running
// value only when strictly smaller (larger): a NaN never replaces, a NaN
// start stays, of +0 and -0 the first visited stays.
template <typename T, bool MAX>
struct ExtremeFold
{
    using Acc = T;
    static constexpr bool mean = false;
    static inline Acc start(T first) { return first; }
    static inline void add(Acc &a, T v)
    {
        if constexpr (MAX)
            a = a < v ? v : a;
        else
            a = v < a ? v : a;
    }
    static inline T finish(Acc a, int) { return a; }
#ifdef __SSE2__
    // Lane-wise unsigned minimum (maximum) of 8- or 16-bit integers.
    static inline __m128i lanes(__m128i a, __m128i b)
    {
        if constexpr (sizeof(T) == 1)
            return MAX ? _mm_max_epu8(a, b) : _mm_min_epu8(a, b);
        else if constexpr (MAX)
            return _mm_add_epi16(b, _mm_subs_epu16(a, b));
        else
            return _mm_sub_epi16(a, _mm_subs_epu16(a, b));
    }
#endif
};

template <typename T>
using MinFold = ExtremeFold<T, false>;
template <typename T>
using MaxFold = ExtremeFold<T, true>;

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
        const __m128i a =
            addTree<R>([](__m128i x, __m128i y) { return Fold::lanes(x, y); }, at);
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

} // namespace

const Entry theFoldKernels[3][2][3] = {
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
};

} // namespace im_rank
