#ifndef IM_ConvolveKernels_h
#define IM_ConvolveKernels_h

// The kernel workers of the general convolution: symmetric 3x3 and 5x5
// kernels (one weight per coefficient class: corners, edges, centre and so
// on) and general kernels of any odd size, in integer fixed point (8- and
// 16-bit pixels) or floating point (every depth). Each is a template over
// the pixel type and its clamp policy, listed once in the operation's
// table and picked once per band.
//
// Integer workers form class sums, products and accumulators in 64 bits,
// add half the divisor (1 << (shift - 1)) and shift right arithmetically,
// so a flat area stays flat and no sum wraps. Floating workers take 8- and
// 16-bit samples as their integer values and round the result to the
// nearest level; float pixels are stored unclamped. The symmetric floating
// workers sum in double precision; the general ones keep a single-precision
// accumulator per output sample, added to kernel row by kernel row.

#include "IM_ConvolveBlastLine.h"

#include <cstdint>
#include <immintrin.h>
#include <new>
#include <type_traits>
#include <cstddef>

// How a computed value becomes a sample: limited to the pixel range and
// rounded to nearest (NaN gives 0) for the integer types, stored as is for
// float.
struct clampUint8
{
    static uint8_t fromInt(int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : uint8_t(v); }
    static uint8_t fromReal(double v)
    {
        if (!(v > 0.0))
            return 0;
        v += 0.5;
        return v >= 255.0 ? 255 : uint8_t(v);
    }
};

struct clampUint16
{
    static uint16_t fromInt(int64_t v) { return v < 0 ? 0 : v > 65535 ? 65535 : uint16_t(v); }
    static uint16_t fromReal(double v)
    {
        if (!(v > 0.0))
            return 0;
        v += 0.5;
        return v >= 65535.0 ? 65535 : uint16_t(v);
    }
};

struct clampFloat32
{
    static float fromInt(int64_t v) { return float(v); }
    static float fromReal(double v) { return float(v); }
};

// The clamp policy of a pixel type.
template <typename T>
struct clampOf;
template <>
struct clampOf<uint8_t>
{
    using type = clampUint8;
};
template <>
struct clampOf<uint16_t>
{
    using type = clampUint16;
};
template <>
struct clampOf<float>
{
    using type = clampFloat32;
};

// The three blast calls of a worker D over pixel type T, all through one
// loop, D::apply<STEP, ISTRIDE>(dst, lines, n, istride, step): n output
// samples, sample i at dst[i * istride], its window sample (row r, column
// q) at lines[r][i * istride + q * step]. A run of nch channels is a flat
// run of samples (istride 1, step nch) with its own loop for 1 to 4
// channels; one channel is strided (istride and step nch). STEP and
// ISTRIDE 0 mean the run-time values.
template <typename D, typename T>
class IMUC_Blast : public IM_ConvolveBlastLine
{
public:
    void blastRun(void *dst, const void **lines, int count, int nch) override
    {
        const D &d = static_cast<const D &>(*this);
        T *out = static_cast<T *>(dst);
        int n = count * nch;
        switch (nch)
        {
        case 1:
            d.template apply<1, 1>(out, lines, n, 1, 1);
            break;
        case 2:
            d.template apply<2, 1>(out, lines, n, 1, 2);
            break;
        case 3:
            d.template apply<3, 1>(out, lines, n, 1, 3);
            break;
        case 4:
            d.template apply<4, 1>(out, lines, n, 1, 4);
            break;
        default:
            d.template apply<0, 1>(out, lines, n, 1, nch);
            break;
        }
    }
    void blastChannel(void *dst, const void **lines, int count, int nch, int) override
    {
        static_cast<const D &>(*this).template apply<0, 0>(static_cast<T *>(dst), lines, count, nch,
                                                           nch);
        advance(lines, count * nch);
    }
    void blastPixel(void *dst, const void **lines, int nch) override
    {
        blastRun(dst, lines, 1, nch);
        advance(lines, nch);
    }

private:
    void advance(const void **lines, int samples) const
    {
        int rows = static_cast<const D &>(*this).rows();
        for (int k = 0; k < rows; ++k)
            lines[k] = static_cast<const T *>(lines[k]) + samples;
    }
};

namespace IMUC {

// The window positions (row, column) of each coefficient class, in class
// order: 3x3 corners, edges, centre; 5x5 corners, the eight rim pixels next
// to them, the rim's middles, the inner corners, the inner edges, the
// centre. Scalar and vector loops add a class's samples in this order.
struct Position
{
    int row, column;
};
constexpr Position theClasses3[] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}, {0, 1}, {1, 0},
                                    {1, 2}, {2, 1}, {1, 1}};
constexpr int theCounts3[] = {4, 4, 1};
constexpr Position theClasses5[] = {{0, 0}, {0, 4}, {4, 0}, {4, 4}, {0, 1}, {0, 3}, {1, 0},
                                    {1, 4}, {3, 0}, {3, 4}, {4, 1}, {4, 3}, {0, 2}, {2, 0},
                                    {2, 4}, {4, 2}, {1, 1}, {1, 3}, {3, 1}, {3, 3}, {1, 2},
                                    {2, 1}, {2, 3}, {3, 2}, {2, 2}};
constexpr int theCounts5[] = {4, 8, 4, 4, 4, 1};

template <int N> struct Classes;
template <> struct Classes<3>
{
    static constexpr const Position *positions = theClasses3;
    static constexpr const int *counts = theCounts3;
};
template <> struct Classes<5>
{
    static constexpr const Position *positions = theClasses5;
    static constexpr const int *counts = theCounts5;
};

// The K class sums of the window whose leftmost sample of each row is at b.
template <int N, int K, typename A, typename T>
inline void classSums(const T *const *l, ptrdiff_t b, ptrdiff_t st, A *s)
{
    const Position *p = Classes<N>::positions;
    for (int c = 0; c < K; ++c)
    {
        A v = A(l[p->row][b + p->column * st]);
        ++p;
        for (int j = 1; j < Classes<N>::counts[c]; ++j, ++p)
            v += A(l[p->row][b + p->column * st]);
        s[c] = v;
    }
}

// acc[i] += w * p[i] for n samples, four at a time: the same products and
// sums as the plain loop.
__attribute__((target("avx2"))) inline int addScaledWide(float *acc, const float *p, float w,
                                                          int n)
{
    const __m256 vw = _mm256_set1_ps(w);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_ps(acc + i, _mm256_add_ps(_mm256_loadu_ps(acc + i),
                                                _mm256_mul_ps(vw, _mm256_loadu_ps(p + i))));
    return i;
}

inline void addScaled(float *acc, const float *p, float w, int n)
{
    static const bool wide = __builtin_cpu_supports("avx2");
    const __m128 vw = _mm_set1_ps(w);
    int i = wide ? addScaledWide(acc, p, w, n) : 0;
    for (; i + 4 <= n; i += 4)
        _mm_storeu_ps(acc + i, _mm_add_ps(_mm_loadu_ps(acc + i), _mm_mul_ps(vw, _mm_loadu_ps(p + i))));
    for (; i < n; ++i)
        acc[i] += w * p[i];
}

// Symmetric float kernels over contiguous float samples, four samples at a
// time in two double lanes each, in the order of the plain loop; answers
// the number of samples done.
// The same with four double lanes, where the processor has them.
template <int N, int K>
__attribute__((target("avx2"))) inline int
symmetricFloat4Wide(float *dst, const float *const *at, int n, const double *k)
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        __m256d sum = _mm256_setzero_pd();
        int j = 0;
#pragma GCC unroll 6
        for (int c = 0; c < K; ++c)
        {
            __m256d s = _mm256_cvtps_pd(_mm_loadu_ps(at[j] + i));
            ++j;
#pragma GCC unroll 8
            for (int m = 1; m < Classes<N>::counts[c]; ++m, ++j)
                s = _mm256_add_pd(s, _mm256_cvtps_pd(_mm_loadu_ps(at[j] + i)));
            const __m256d w = _mm256_set1_pd(k[c]);
            sum = c ? _mm256_add_pd(sum, _mm256_mul_pd(s, w)) : _mm256_mul_pd(s, w);
        }
        _mm_storeu_ps(dst + i, _mm256_cvtpd_ps(sum));
    }
    return i;
}

template <int N, int K>
inline int symmetricFloat4(float *dst, const float *const *l, int n, ptrdiff_t st, const double *k)
{
    // The first sample of every window position, in class order.
    const float *at[N * N];
    for (int j = 0; j < N * N; ++j)
        at[j] = l[Classes<N>::positions[j].row] + Classes<N>::positions[j].column * st;
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        return symmetricFloat4Wide<N, K>(dst, at, n, k);
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        __m128d lo = _mm_setzero_pd(), hi = _mm_setzero_pd();
        int j = 0;
#pragma GCC unroll 6
        for (int c = 0; c < K; ++c)
        {
            __m128 v = _mm_loadu_ps(at[j] + i);
            __m128d sl = _mm_cvtps_pd(v), sh = _mm_cvtps_pd(_mm_movehl_ps(v, v));
            ++j;
#pragma GCC unroll 8
            for (int m = 1; m < Classes<N>::counts[c]; ++m, ++j)
            {
                v = _mm_loadu_ps(at[j] + i);
                sl = _mm_add_pd(sl, _mm_cvtps_pd(v));
                sh = _mm_add_pd(sh, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
            }
            const __m128d w = _mm_set1_pd(k[c]);
            lo = c ? _mm_add_pd(lo, _mm_mul_pd(sl, w)) : _mm_mul_pd(sl, w);
            hi = c ? _mm_add_pd(hi, _mm_mul_pd(sh, w)) : _mm_mul_pd(sh, w);
        }
        _mm_storeu_ps(dst + i, _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)));
    }
    return i;
}

} // namespace IMUC

// Symmetric kernels in integer fixed point: N rows, K class weights.
template <int N, int K, typename T, typename C>
class IMUC_IntSym : public IMUC_Blast<IMUC_IntSym<N, K, T, C>, T>
{
public:
    IMUC_IntSym(const int64_t *kernel, int64_t bias, int shift)
        : myKernel(kernel), myBias(bias), myShift(shift)
    {
    }
    ~IMUC_IntSym() override { myKernel = nullptr; }
    int rows() const { return N; }

    template <int STEP, int ISTRIDE>
    void apply(T *dst, const void *const *lines, int n, int istride, int step) const
    {
        const ptrdiff_t st = STEP ? STEP : step, is = ISTRIDE ? ISTRIDE : istride;
        const T *l[N];
        for (int r = 0; r < N; ++r)
            l[r] = static_cast<const T *>(lines[r]);
        int64_t k[K];
        for (int c = 0; c < K; ++c)
            k[c] = myKernel[c];
        // The first sample of every window position, in class order.
        const T *at[N * N];
        for (int j = 0; j < N * N; ++j)
            at[j] = l[IMUC::Classes<N>::positions[j].row] +
                    IMUC::Classes<N>::positions[j].column * st;
        for (int i = 0; i < n; ++i)
        {
            const ptrdiff_t b = ptrdiff_t(i) * is;
            int64_t v = myBias;
            int j = 0;
#pragma GCC unroll 6
            for (int c = 0; c < K; ++c)
            {
                int64_t sum = at[j++][b];
#pragma GCC unroll 8
                for (int m = 1; m < IMUC::Classes<N>::counts[c]; ++m)
                    sum += at[j++][b];
                v += sum * k[c];
            }
            dst[b] = C::fromInt(v >> myShift);
        }
    }

private:
    const int64_t *myKernel;
    int64_t myBias;
    int myShift;
};

// Symmetric kernels in floating point, summed in double precision.
template <int N, int K, typename T, typename C>
class IMUC_FloatSym : public IMUC_Blast<IMUC_FloatSym<N, K, T, C>, T>
{
public:
    explicit IMUC_FloatSym(const float *kernel) : myKernel(kernel) {}
    ~IMUC_FloatSym() override { myKernel = nullptr; }
    int rows() const { return N; }

    template <int STEP, int ISTRIDE>
    void apply(T *dst, const void *const *lines, int n, int istride, int step) const
    {
        const ptrdiff_t st = STEP ? STEP : step, is = ISTRIDE ? ISTRIDE : istride;
        const T *l[N];
        for (int r = 0; r < N; ++r)
            l[r] = static_cast<const T *>(lines[r]);
        double k[K];
        for (int c = 0; c < K; ++c)
            k[c] = myKernel[c];
        int i = 0;
        if constexpr (std::is_same<T, float>::value && ISTRIDE == 1)
            i = IMUC::symmetricFloat4<N, K>(dst, l, n, st, k);
        for (; i < n; ++i)
        {
            double s[K];
            IMUC::classSums<N, K>(l, ptrdiff_t(i) * is, st, s);
            double v = s[0] * k[0];
            for (int c = 1; c < K; ++c)
                v += s[c] * k[c];
            dst[ptrdiff_t(i) * is] = C::fromReal(v);
        }
    }

private:
    const float *myKernel;
};

template <typename T, typename C> using IMUC_3x3IntSym = IMUC_IntSym<3, 3, T, C>;
template <typename T, typename C> using IMUC_5x5IntSym = IMUC_IntSym<5, 6, T, C>;
template <typename T, typename C> using IMUC_3x3FloatSym = IMUC_FloatSym<3, 3, T, C>;
template <typename T, typename C> using IMUC_5x5FloatSym = IMUC_FloatSym<5, 6, T, C>;

// General kernels: row-major weights of an odd width and height, each row
// visited only over its span of non-zero weights (rowStart, rowLength),
// summed kernel row by kernel row into an accumulator line of type A that
// beginLines allocates once per band. W is the weight type; integer
// workers (A int64_t) add the bias and shift.
template <typename T, typename C, typename W, typename A>
class IMUC_General : public IMUC_Blast<IMUC_General<T, C, W, A>, T>
{
public:
    IMUC_General(const W *kernel, const int *rowStart, const int *rowLength, int width, int height,
                 int64_t bias = 0, int shift = 0)
        : myKernel(kernel), myRowStart(rowStart), myRowLength(rowLength), myWidth(width),
          myHeight(height), myBias(bias), myShift(shift)
    {
    }
    ~IMUC_General() override
    {
        myKernel = nullptr;
        delete[] myAccum;
    }
    int rows() const { return myHeight; }

    bool beginLines(int width, int nch) override
    {
        delete[] myAccum;
        myAccum = new (std::nothrow) A[size_t(width > 0 ? width : 1) * size_t(nch > 0 ? nch : 1)];
        return myAccum != nullptr;
    }
    void endLines() override
    {
        delete[] myAccum;
        myAccum = nullptr;
    }

    template <int STEP, int ISTRIDE>
    void apply(T *dst, const void *const *lines, int n, int istride, int step) const
    {
        const ptrdiff_t st = STEP ? STEP : step, is = ISTRIDE ? ISTRIDE : istride;
        // Contiguous runs go in chunks whose accumulators stay in the
        // first-level cache; each sample still sums row by row, tap by tap.
        const int chunk = ISTRIDE == 1 ? CHUNK : n;
        for (int first = 0; first < n; first += chunk)
        {
            const int count = n - first < chunk ? n - first : chunk;
            A *acc = myAccum + first;
            for (int i = 0; i < count; ++i)
                acc[i] = A(0);
            for (int k = 0; k < myHeight; ++k)
            {
                const int s = myRowStart[k], m = myRowLength[k];
                const T *row = static_cast<const T *>(lines[k]) + ptrdiff_t(first) * is;
                const W *w = myKernel + ptrdiff_t(k) * myWidth + s;
                for (int t = 0; t < m; ++t)
                {
                    const A wt = A(w[t]);
                    const T *p = row + ptrdiff_t(s + t) * st;
                    if constexpr (std::is_same<T, float>::value && ISTRIDE == 1)
                        IMUC::addScaled(acc, p, wt, count);
                    else
                        for (int i = 0; i < count; ++i)
                            acc[i] += wt * A(p[ptrdiff_t(i) * is]);
                }
            }
            store(dst + ptrdiff_t(first) * is, acc, count, is);
        }
    }

private:
    static constexpr int CHUNK = 1024;

    void store(T *dst, const A *acc, int n, ptrdiff_t is) const
    {
        if constexpr (std::is_integral<A>::value)
        {
            for (int i = 0; i < n; ++i)
                dst[ptrdiff_t(i) * is] = C::fromInt((acc[i] + myBias) >> myShift);
        }
        else
        {
            for (int i = 0; i < n; ++i)
                dst[ptrdiff_t(i) * is] = C::fromReal(acc[i]);
        }
    }

    const W *myKernel;
    const int *myRowStart;
    const int *myRowLength;
    int myWidth;
    int myHeight;
    int64_t myBias;
    int myShift;
    A *myAccum = nullptr;
};

template <typename T, typename C> using IMUC_IntGeneral = IMUC_General<T, C, int64_t, int64_t>;
template <typename T, typename C> using IMUC_FloatGeneral = IMUC_General<T, C, float, float>;

#endif
