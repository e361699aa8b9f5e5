#ifndef IM_SepConvolveFixed16_h
#define IM_SepConvolveFixed16_h

// The fixed-point box and weighted kernels of the separable convolution on
// 16-bit pixels, sixteen samples at a time on processors with AVX2. Every
// output is the very value the plain appliers give (IM_SCBoxInt,
// IM_SCGenericInt):
// - a box adds its levels in 32-bit lanes; the rounded quotient of a sum
//   is the truncated double product of the sum plus half the length with
//   1 / L rounded up, exact for every sum of a box of fewer than 16384
//   taps;
// - a weighted kernel multiplies levels moved down by 32768 (signed 16-bit
//   operands) and puts the 32768 back after the shift, which the shift
//   keeps whole since the weights sum to 2^shift; it is made only when no
//   sum can leave 32 bits.
//
// A row is filtered from one padded line of interleaved samples (tap k of
// sample s at s + k * stride); a column strip from the last L rows of a
// ring, one output row at a time, the box by running sums.

#include <cstddef>
#include <cstdint>
#include <memory>

class IM_SepConvolveFixed16
{
public:
    // The vector form of a box of length taps (weights null) or of a
    // kernel of fixed-point weights summing to 2^shift; null without AVX2
    // or when it would not give the plain applier's values for every sum
    // of levels.
    static IM_SepConvolveFixed16 *create(const int32_t *weights, int length, int shift);
    ~IM_SepConvolveFixed16();
    IM_SepConvolveFixed16(const IM_SepConvolveFixed16 &) = delete;
    IM_SepConvolveFixed16 &operator=(const IM_SepConvolveFixed16 &) = delete;

    int getLength() const { return myLength; }
    bool isBox() const { return !myWeights; }

    // The levels of a row as the kernels read them: unchanged.
    static void widen(uint16_t *to, const uint16_t *from, size_t count);
    // The padded line of a row of pixels as the edge handlers fill it
    // (IM_SepConvolveEdge): nLeft extension pixels, nMiddle pixels of the
    // row, nRight extension pixels, by an IM_SepConvolve edge mode; black
    // extends with the levels in backing (one per channel).
    static void extendLevels(uint16_t *line, const uint16_t *src, int nLeft, int nMiddle,
                             int nRight, int channels, int edgeMode, const uint16_t *backing);

    // n outputs of a padded line: output s from line[s + k * stride],
    // k = 0 ... L - 1. prefix holds n + L * stride elements (the running
    // sums of a long box).
    void filterRow(uint16_t *dst, const uint16_t *line, uint32_t *prefix, int n, int stride) const;

    // A weighted output row of lanes samples from rows[0 ... L - 1].
    void weighRows(uint16_t *dst, const uint16_t *const *rows, int lanes) const;
    // The box's column sums: started from rows[0 ... L - 1], moved by one
    // row (the leaving row's samples out, the coming row's in), and
    // divided into an output row.
    void startSums(uint32_t *sums, const uint16_t *const *rows, int lanes) const;
    void moveSums(uint32_t *sums, const uint16_t *leaving, const uint16_t *coming, int lanes) const;
    void divideSums(uint16_t *dst, const uint32_t *sums, int lanes) const;

    // One term of a weighted sum: the samples of taps a and b, weighed by
    // the two 16-bit weights packed in pair (a's low).
    struct Term
    {
        int a;
        int b;
        int32_t pair;
    };

private:
    IM_SepConvolveFixed16(const int32_t *weights, int length, int shift);
    template <typename Taps>
    void weigh(uint16_t *dst, const Taps &taps, int n) const;
    // The box's rounded quotient of a sum of L levels.
    uint16_t divideOne(uint32_t sum) const;

    int myLength;
    int myShift;
    std::unique_ptr<int32_t[]> myWeights;
    // Weighted: the terms two taps at a time (a symmetric kernel's taps k
    // and L - 1 - k together, then its centre alone).
    std::unique_ptr<Term[]> myTerms;
    int myTermCount;
    // Box: half the length below, and 1 / L rounded up.
    uint32_t myHalf;
    double myReciprocal;
};

#endif
