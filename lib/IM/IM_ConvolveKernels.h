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

// 3x3 class sums: s[0] the corners, s[1] the edge neighbours, s[2] the
// centre; the window's leftmost sample of each row at b.
template <typename A, typename T>
inline void sums3(const T *const *l, ptrdiff_t b, ptrdiff_t st, A *s)
{
    s[0] = A(l[0][b]) + A(l[0][b + 2 * st]) + A(l[2][b]) + A(l[2][b + 2 * st]);
    s[1] = A(l[0][b + st]) + A(l[1][b]) + A(l[1][b + 2 * st]) + A(l[2][b + st]);
    s[2] = A(l[1][b + st]);
}

// 5x5 class sums: s[0] the corners, s[1] the eight rim pixels next to them,
// s[2] the rim's middles, s[3] the inner corners, s[4] the inner edges,
// s[5] the centre.
template <typename A, typename T>
inline void sums5(const T *const *l, ptrdiff_t b, ptrdiff_t st, A *s)
{
    const ptrdiff_t c1 = b + st, c2 = b + 2 * st, c3 = b + 3 * st, c4 = b + 4 * st;
    s[0] = A(l[0][b]) + A(l[0][c4]) + A(l[4][b]) + A(l[4][c4]);
    s[1] = A(l[0][c1]) + A(l[0][c3]) + A(l[1][b]) + A(l[1][c4]) + A(l[3][b]) + A(l[3][c4]) +
           A(l[4][c1]) + A(l[4][c3]);
    s[2] = A(l[0][c2]) + A(l[2][b]) + A(l[2][c4]) + A(l[4][c2]);
    s[3] = A(l[1][c1]) + A(l[1][c3]) + A(l[3][c1]) + A(l[3][c3]);
    s[4] = A(l[1][c2]) + A(l[2][c1]) + A(l[2][c3]) + A(l[3][c2]);
    s[5] = A(l[2][c2]);
}

// A symmetric kernel of N rows (3 or 5) and K class weights.
template <int N, typename A, typename T>
inline void classSums(const T *const *l, ptrdiff_t b, ptrdiff_t st, A *s)
{
    if constexpr (N == 3)
        sums3<A>(l, b, st, s);
    else
        sums5<A>(l, b, st, s);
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
        for (int i = 0; i < n; ++i)
        {
            int64_t s[K];
            IMUC::classSums<N>(l, ptrdiff_t(i) * is, st, s);
            int64_t v = myBias;
            for (int c = 0; c < K; ++c)
                v += s[c] * k[c];
            dst[ptrdiff_t(i) * is] = C::fromInt(v >> myShift);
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
        for (int i = 0; i < n; ++i)
        {
            double s[K];
            IMUC::classSums<N>(l, ptrdiff_t(i) * is, st, s);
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
        A *acc = myAccum;
        for (int i = 0; i < n; ++i)
            acc[i] = A(0);
        for (int k = 0; k < myHeight; ++k)
        {
            const int s = myRowStart[k], m = myRowLength[k];
            const T *row = static_cast<const T *>(lines[k]);
            const W *w = myKernel + ptrdiff_t(k) * myWidth + s;
            for (int t = 0; t < m; ++t)
            {
                const A wt = A(w[t]);
                const T *p = row + ptrdiff_t(s + t) * st;
                for (int i = 0; i < n; ++i)
                    acc[i] += wt * A(p[ptrdiff_t(i) * is]);
            }
        }
        store(dst, acc, n, is);
    }

private:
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
