#ifndef IM_SepConvolvePels_h
#define IM_SepConvolvePels_h

// The kernel appliers of the separable convolution: each turns one run of
// source samples (one channel of a row, or one column) into one run of
// filtered pixel values. One applier per direction is made when the kernels
// are built and serves every row, column and thread of both passes; a call
// keeps nothing in the object.
//
// Source samples (Acc) are 32-bit integers for the fixed-point appliers
// (8- and 16-bit levels) and floats for the float appliers (levels as they
// are, 0 to 255 or 0 to 65535, or the float pixel value). Output i of a run
// of n is computed from src[i] ... src[i + L - 1], centred on src[i + L/2],
// and stored at dst[dstOffset + i * dstStep]. 8- and 16-bit results round
// to the nearest level and are held within the level range, so a constant
// run stays constant; float results are stored as they are (the running-sum
// appliers flush results within 0.00001 of 0 to 0).

#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <emmintrin.h>
#include <immintrin.h>

// How a filtered value becomes a pixel value: integer levels of T, 0 to
// its top level; BITS, the bits of the exact reciprocal used for rounded
// divisions of integer sums (see IM_SCBoxInt).
template <typename T, int BITS>
struct IM_SCClampLevels
{
    typedef T Pixel;
    static constexpr int MAX = int(T(~T(0)));
    static constexpr int RECIPROCAL_BITS = BITS;
    // The nearest level of v, 0 for NaN.
    static T fromDouble(double v)
    {
        v += 0.5;
        if (!(v > 0.0))
            return 0;
        return v >= double(MAX) ? T(MAX) : T(v);
    }
    static T fromRunningSum(double v) { return fromDouble(v); }
};

using clampUint8 = IM_SCClampLevels<uint8_t, 55>;
using clampUint16 = IM_SCClampLevels<uint16_t, 47>;

struct clampFloat32
{
    typedef float Pixel;
    static float fromDouble(double v) { return float(v); }
    // Running sums carry rounding residue: what is left of a sum of zeros
    // is flushed to 0.
    static float fromRunningSum(double v)
    {
        return (v > -0.00001 && v < 0.00001) ? 0.0f : float(v);
    }
};

// The top level of a pixel type as a double: 255, 65535 or 1.0.
template <typename T> struct IM_SCMax;
template <> struct IM_SCMax<uint8_t> { static constexpr double value = 255.0; };
template <> struct IM_SCMax<uint16_t> { static constexpr double value = 65535.0; };
template <> struct IM_SCMax<float> { static constexpr double value = 1.0; };

// Rows of interleaved runs for IM_SepConvolvePels::convolveRows: row j
// holds sample j of every run, as floats; a row stays valid while the
// next b + 1 rows are fetched (b the widest box of the applier), or b + 4
// for an applier of several passes.
class IM_SCRowSource
{
public:
    virtual ~IM_SCRowSource() = default;
    virtual const float *row(int j) = 0;
};

// Takes the outputs: buffer(i) is where the applier writes output i of
// every run (pixels of the applier's type), done(i) hands them over.
class IM_SCRowSink
{
public:
    virtual ~IM_SCRowSink() = default;
    virtual void *buffer(int i) = 0;
    virtual void done(int i) = 0;
    // True when the buffers of several outputs may be asked for before
    // they are handed over: each output then has a row of its own.
    virtual bool separateRows() const { return false; }
};

// The abstract applier. dst points to pixels of the applier's type, src to
// Acc samples, work to getNumWorkLines() lines of getWorkLineLength(n) Acc
// elements lent by the caller (null when none are needed). n <= 0 writes
// nothing.
class IM_SepConvolvePels
{
public:
    IM_SepConvolvePels() = default;
    IM_SepConvolvePels(const IM_SepConvolvePels &) = delete;
    IM_SepConvolvePels &operator=(const IM_SepConvolvePels &) = delete;
    virtual ~IM_SepConvolvePels();

    virtual int getNumWorkLines() const { return 0; }
    virtual int getWorkLineLength(int) const { return 0; }
    virtual void convolveLine(void *dst, const void *src, void *const *work, int n, int dstOffset,
                              int dstStep) const = 0;

    // Many runs of n outputs side by side, each as convolveLine would
    // filter it alone (the same arithmetic, lane by lane), for appliers
    // that answer canConvolveRuns. The runs are interleaved: sample i of
    // run r is src[i * runs + r]; output i of run r is stored at
    // dst[r * dstRunOffset + i * dstStep]. scratch holds
    // getRunScratch(runs) bytes lent by the caller.
    virtual bool canConvolveRuns() const { return false; }
    virtual size_t getRunScratch(int) const { return 0; }
    virtual void convolveRuns(void *, int, int, const void *, int, void *, int) const {}
    // The same with the samples fetched row by row (row j holding sample j
    // of every run) and the outputs handed over row by row, so that a
    // column pass can stream down whole rows.
    virtual void convolveRows(IM_SCRowSource &, IM_SCRowSink &, int, void *, int) const {}
    // The same for the runs of one row of interleaved samples, filtered in
    // place: row holds n + L - 1 samples of every run (sample i of run r
    // at row[i * runs + r]) and is overwritten; output i of run r goes to
    // dst[i * runs + r]. scratch holds getRunScratch(runs) bytes.
    virtual void convolveRowInPlace(void *, float *, int, void *, int) const {}
    // When convolveRows hands over output i it has read every row up to
    // i + getRowsReadAhead() for the last time (none when negative).
    virtual int getRowsReadAhead() const { return -1; }
};

namespace IM_SC {

// Rounded quotient of integer sums by a fixed count N, exact for every sum
// of in-range samples: S * ceil(2^K / N) >> K with the rounding term, the
// sum first held within 0 ... max * N (extension samples beyond the level
// range only saturate).
template <typename Clamp>
class RoundedDivider
{
public:
    explicit RoundedDivider(int64_t count)
        : myCount(count > 0 ? count : 1),
          myMultiplier(((uint64_t(1) << Clamp::RECIPROCAL_BITS) + uint64_t(myCount) - 1) /
                       uint64_t(myCount))
    {
    }
    typename Clamp::Pixel operator()(int64_t sum) const
    {
        if (sum <= 0)
            return 0;
        if (sum >= int64_t(Clamp::MAX) * myCount)
            return typename Clamp::Pixel(Clamp::MAX);
        uint64_t t = uint64_t(sum) * myMultiplier + (uint64_t(1) << (Clamp::RECIPROCAL_BITS - 1));
        return typename Clamp::Pixel(t >> Clamp::RECIPROCAL_BITS);
    }

private:
    int64_t myCount;
    uint64_t myMultiplier;
};

// A fixed-point sum (weights summing to 2^shift) as the nearest level.
template <typename T>
inline T
fromFixed(int64_t sum, int shift)
{
    int64_t v = (sum + (int64_t(1) << (shift - 1))) >> shift;
    const int64_t top = int64_t(IM_SCMax<T>::value);
    return T(v < 0 ? 0 : (v > top ? top : v));
}

} // namespace IM_SC

// A direction of length 1: every output is its one source sample.
template <typename T, typename Clamp, typename Acc>
class IM_SCPassThrough : public IM_SepConvolvePels
{
public:
    ~IM_SCPassThrough() override = default;
    void convolveLine(void *dst, const void *src, void *const *, int n, int dstOffset,
                      int dstStep) const override
    {
        T *out = static_cast<T *>(dst) + dstOffset;
        const Acc *in = static_cast<const Acc *>(src);
        for (int i = 0; i < n; ++i)
            out[i * dstStep] = Clamp::fromDouble(double(in[i]));
    }
};

// A tent of M taps (M odd), weights 1, 2, ..., (M + 1) / 2, ..., 2, 1,
// kept as two running sums: the sum moves by the right half minus the left
// half of its window. Shared by the integer and the float triangle.
template <typename Acc, typename Sum>
class IM_SCTent
{
public:
    explicit IM_SCTent(int taps) : myTaps(taps), myHalf(taps >> 1) {}
    // S_0 of the window starting at in[0], and the half sums.
    void start(const Acc *in, Sum &s, Sum &left, Sum &right) const
    {
        s = left = right = 0;
        for (int k = 0; k < myTaps; ++k)
        {
            int w = k <= myHalf ? k + 1 : myTaps - k;
            s += Sum(w) * Sum(in[k]);
        }
        for (int k = 0; k <= myHalf; ++k)
            left += Sum(in[k]);
        for (int k = myHalf + 1; k <= myTaps; ++k)
            right += Sum(in[k]);
    }
    // From the window at in[i] to the one at in[i + 1]; reads in[i + taps + 1]
    // only for the next move, so the caller moves only between outputs.
    void step(const Acc *in, int i, Sum &s, Sum &left, Sum &right) const
    {
        s += right - left;
        left += Sum(in[i + myHalf + 1]) - Sum(in[i]);
        right += Sum(in[i + myTaps + 1]) - Sum(in[i + myHalf + 1]);
    }
    int getTaps() const { return myTaps; }

private:
    int myTaps;
    int myHalf;
};

#endif
