#ifndef IM_SepConvolveFixed_h
#define IM_SepConvolveFixed_h

// The fixed-point box and weighted kernels of the separable convolution on
// 8-bit pixels, eight samples at a time. Every output is the very value the
// plain appliers give (IM_SCBoxInt, IM_SCGenericInt): the sums are the same
// integers, only held in 16-bit lanes (box) or 32-bit lanes (weighted),
// which a kernel is made for only when no sum of levels 0 to 255 can leave
// them.
//
// Samples come as 16-bit levels. A row is filtered from one padded line of
// interleaved samples (tap k of sample s at s + k * stride); a column strip
// from the last L rows of a ring, one output row at a time, the box by
// running sums.

#include <cstddef>
#include <cstdint>
#include <memory>

class IM_SepConvolveFixed
{
public:
    // The vector form of a box of length taps (weights null) or of a
    // kernel of fixed-point weights summing to 2^shift; null when it would
    // not give the plain applier's bytes for every sum of levels.
    static IM_SepConvolveFixed *create(const int32_t *weights, int length, int shift);
    ~IM_SepConvolveFixed();
    IM_SepConvolveFixed(const IM_SepConvolveFixed &) = delete;
    IM_SepConvolveFixed &operator=(const IM_SepConvolveFixed &) = delete;

    int getLength() const { return myLength; }
    bool isBox() const { return !myWeights; }

    // 8-bit levels as 16-bit ones.
    static void widen(int16_t *to, const uint8_t *from, size_t count);
    // The padded line of a row of 8-bit pixels as the edge handlers fill
    // it (IM_SepConvolveEdge): nLeft extension pixels, nMiddle pixels of
    // the row, nRight extension pixels, by an IM_SepConvolve edge mode;
    // black extends with the levels in backing (one per channel).
    static void extendLevels(int16_t *line, const uint8_t *src, int nLeft, int nMiddle, int nRight,
                             int channels, int edgeMode, const int16_t *backing);
    // The extension pixels of a padded line whose nMiddle pixels from
    // nLeft on are filled: the edge handlers' values, from the filled
    // pixels or backing. The 16-bit kernels share it: a line of 16-bit
    // levels of any sign.
    static void extendEnds(int16_t *line, int nLeft, int nMiddle, int nRight, int channels,
                           int edgeMode, const int16_t *backing);

    // n outputs of a padded line: output s from line[s + k * stride],
    // k = 0 ... L - 1. prefix holds n + L * stride elements (the running
    // sums of a long box).
    void filterRow(uint8_t *dst, const int16_t *line, uint16_t *prefix, int n, int stride) const;

    // A weighted output row of lanes samples from rows[0 ... L - 1].
    void weighRows(uint8_t *dst, const int16_t *const *rows, int lanes) const;
    // The box's column sums: started from rows[0 ... L - 1], moved by one
    // row (the leaving row's samples out, the coming row's in), and
    // divided into an output row.
    void startSums(uint16_t *sums, const int16_t *const *rows, int lanes) const;
    void moveSums(uint16_t *sums, const int16_t *leaving, const int16_t *coming, int lanes) const;
    void divideSums(uint8_t *dst, const uint16_t *sums, int lanes) const;

private:
    IM_SepConvolveFixed(const int32_t *weights, int length, int shift);
    template <typename Taps>
    void weigh(uint8_t *dst, const Taps &taps, int n) const;
    // The box's rounded quotient of a sum of L levels.
    uint8_t divideOne(uint32_t sum) const;

    int myLength;
    int myShift;
    std::unique_ptr<int32_t[]> myWeights;
    bool mySymmetric;
    // Weighted: the terms' weights two by two, as madd operands of four
    // lanes each (the folded pairs of a symmetric kernel, then its centre).
    std::unique_ptr<int32_t[]> myPairs;
    int myTerms;
    // Box: half the length below, for rounding; floor((sum + half) / L)
    // as the high half of (sum + half) * myMultiplier shifted right by
    // myMultiplierShift, or (no multiplier) as a truncated float product
    // with myReciprocal.
    uint16_t myHalf;
    uint16_t myMultiplier;
    int myMultiplierShift;
    float myReciprocal;
};

#endif
