/*
 * Filters 8-bit samples with odd-length kernels in 16-bit lanes, either as a weighted sum shifted
 * back to levels or as a box whose plain sum is divided by its length. The factory admits a kernel
 * only if its sums cannot overflow, and for a box it also searches for a quotient form that proves
 * exact. Bytes are first widened to 16-bit levels and a row's ends are extended; the filters then
 * read only those levels. A row is filtered in one call, while a box over columns needs its sums
 * started once, then moved and divided for each further output row. The vector loops do the widest
 * blocks first and pass their position on to narrower loops and a scalar tail.
 */
#include "IM_SepConvolveFixed.h"

#include "IM_SepConvolve.h"
#include "IM_SepConvolvePels.h"
#include "IM_SepConvolveTaps.h"

#include <cmath>
#include <new>
#include <emmintrin.h>
#include <immintrin.h>

#define IM_SCF_INLINE inline __attribute__((always_inline))
// Carries the AVX2 target, so such a function can be inlined only into a function with the same
// target. The non-inline Wide functions are those callers, and each is entered only after
// haveAvx2() answers true.
#define IM_SCF_WIDE inline __attribute__((target("avx2"), always_inline))

namespace {

using IM_SCTaps::haveAvx2;
using IM_SCTaps::load16;
// filterRow reaches tap k through a line and a stride, weighRows through an array of row pointers.
// The weighing templates index both alike, as taps[k] + s, so one body serves rows and columns.
typedef IM_SCTaps::Strided<int16_t> StridedTaps;
typedef IM_SCTaps::Rows<int16_t> RowTaps;

// Eight 16-bit lanes from p (int16_t or uint16_t).
template <typename E>
IM_SCF_INLINE __m128i
load(const E *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

IM_SCF_INLINE void
store(void *p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}

// What the weighted sums of eight lanes need.
struct WeighPlan
{
    // Each pair of weights is stored four times over, term t in the low half and term t + 1 in the
    // high half. The copies for an even t start at element 2 * t, one full 128-bit register.
    const int32_t *pairs;
    // Products to add per output: the kernel length, or half of it plus the centre when the kernel
    // is folded.
    int terms;
    int length;
    bool symmetric;
    __m128i round;
    // The shift as the register operand the shift instructions take, since it is not a
    // compile-time constant.
    __m128i count;
};

// Eight outputs from taps[k] + s: the sums rounded, shifted and held
// within 16 bits.
template <typename Taps>
IM_SCF_INLINE __m128i
weigh8(const WeighPlan &w, const Taps &tap, size_t s)
{
    const int len = w.length, h = len >> 1;
    __m128i lo = w.round, hi = w.round;
    // Folding adds the two levels that share a weight before multiplying. Two levels make at most
    // 510, well inside a signed 16-bit lane. The centre tap has no partner and must not be added
    // to itself.
    auto term = [&](int t) -> __m128i
    {
        if (!w.symmetric || t == h)
            return load(tap[t] + s);
        return _mm_add_epi16(load(tap[t] + s), load(tap[len - 1 - t] + s));
    };
    int t = 0;
    // Interleaving the lanes of two terms lets one multiply-add form a * w[t] + b * w[t + 1] in 32
    // bits. A folded kernel of 5 taps has 3 terms: taps 0 and 4 with taps 1 and 3 here, then the
    // centre in the odd step below.
    for (; t + 1 < w.terms; t += 2)
    {
        __m128i a = term(t), b = term(t + 1);
        __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i *>(w.pairs + 2 * size_t(t)));
        lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), pair));
        hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), pair));
    }
    if (t < w.terms)
    {
        __m128i a = term(t), b = _mm_setzero_si128();
        __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i *>(w.pairs + 2 * size_t(t)));
        lo = _mm_add_epi32(lo, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), pair));
        hi = _mm_add_epi32(hi, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), pair));
    }
    // The signed pack saturates instead of wrapping, so a sum far out of range is still out of
    // range on the same side when the caller packs it to bytes.
    return _mm_packs_epi32(_mm_sra_epi32(lo, w.count), _mm_sra_epi32(hi, w.count));
}

// What the box's quotients of eight sums need.
struct DividePlan
{
    // Chooses between the 16-bit multiplier with its shift and the float reciprocal; only the
    // chosen form's fields matter.
    bool multiply;
    __m128i half;
    __m128i multiplier;
    __m128i shift;
    __m128 reciprocal;
};

// floor((sum + half) / L) of eight 16-bit sums, as 16-bit lanes.
IM_SCF_INLINE __m128i
divide8(const DividePlan &d, __m128i sums)
{
    __m128i a = _mm_add_epi16(sums, d.half);
    if (d.multiply)
        return _mm_srl_epi16(_mm_mulhi_epu16(a, d.multiplier), d.shift);
    // Zero extension keeps sums above 32767 positive. Values up to 65535 are exact in a float, and
    // the truncating conversion matches the cast in divideOne, on which the reciprocal was
    // checked.
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(a, zero)), d.reciprocal));
    __m128i hi = _mm_cvttps_epi32(_mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(a, zero)), d.reciprocal));
    return _mm_packs_epi32(lo, hi);
}

// Writes exactly eight bytes, so a step of eight outputs does not touch the bytes after them.
IM_SCF_INLINE void
storeBytes(uint8_t *to, __m128i v)
{
    _mm_storel_epi64(reinterpret_cast<__m128i *>(to), _mm_packus_epi16(v, v));
}

// Sixteen outputs from taps[k] + s, as weigh8. The unpacking and the
// packing both work within each half of the register, so the outputs come
// out in order.
template <typename Taps>
IM_SCF_WIDE __m256i
weigh16(const WeighPlan &w, const Taps &tap, size_t s)
{
    const int len = w.length, h = len >> 1;
    const __m256i round = _mm256_broadcastsi128_si256(w.round);
    __m256i lo = round, hi = round;
    int t = 0;
    for (; t + 1 < w.terms; t += 2)
    {
        __m256i a, b;
        if (!w.symmetric)
        {
            a = load16(tap[t] + s);
            b = load16(tap[t + 1] + s);
        }
        else
        {
            a = _mm256_add_epi16(load16(tap[t] + s), load16(tap[len - 1 - t] + s));
            // Within a pair only the second term can be the centre, because t stays below h when t
            // + 1 is still a term. The partner of tap t + 1 is tap L - 2 - t.
            b = t + 1 == h ? load16(tap[h] + s)
                           : _mm256_add_epi16(load16(tap[t + 1] + s), load16(tap[len - 2 - t] + s));
        }
        const __m256i pair = _mm256_set1_epi32(w.pairs[2 * size_t(t)]);
        lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), pair));
        hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), pair));
    }
    if (t < w.terms)
    {
        __m256i a = !w.symmetric || t == h
                        ? load16(tap[t] + s)
                        : _mm256_add_epi16(load16(tap[t] + s), load16(tap[len - 1 - t] + s));
        const __m256i b = _mm256_setzero_si256();
        const __m256i pair = _mm256_set1_epi32(w.pairs[2 * size_t(t)]);
        lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), pair));
        hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), pair));
    }
    return _mm256_packs_epi32(_mm256_sra_epi32(lo, w.count), _mm256_sra_epi32(hi, w.count));
}

// Thirty-two 16-bit lanes (a, then b) as bytes held to 0 ... 255.
IM_SCF_WIDE void
storeBytes32(uint8_t *to, __m256i a, __m256i b)
{
    // The byte pack works within each 128-bit half and leaves the quarters as a0 b0 a1 b1. The
    // permutation takes quarters 0, 2, 1, 3 and so restores a0 a1 b0 b1.
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(to),
                        _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xd8));
}

// The leading multiple of 32 outputs; answers how many.
template <typename Taps>
__attribute__((target("avx2"))) size_t
weighWide(uint8_t *dst, const WeighPlan &w, const Taps &taps, size_t n)
{
    size_t s = 0;
    for (; s + 32 <= n; s += 32)
        storeBytes32(dst + s, weigh16(w, taps, s), weigh16(w, taps, s + 16));
    return s;
}

// floor((sum + half) / L) of sixteen 16-bit sums by the multiplier.
IM_SCF_WIDE __m256i
divide16(const DividePlan &d, __m256i sums)
{
    __m256i a = _mm256_add_epi16(sums, _mm256_broadcastsi128_si256(d.half));
    return _mm256_srl_epi16(_mm256_mulhi_epu16(a, _mm256_broadcastsi128_si256(d.multiplier)), d.shift);
}

// The box along a row, tap by tap, for the leading multiple of 32
// outputs; answers how many.
__attribute__((target("avx2"))) size_t
boxRowWide(uint8_t *dst, const DividePlan &d, const int16_t *line, size_t reach, size_t stride, size_t n)
{
    size_t s = 0;
    for (; s + 32 <= n; s += 32)
    {
        __m256i a = load16(line + s), b = load16(line + s + 16);
        // The first tap is already loaded, so the additions begin one stride further on.
        for (size_t k = stride; k < reach; k += stride)
        {
            a = _mm256_add_epi16(a, load16(line + s + k));
            b = _mm256_add_epi16(b, load16(line + s + 16 + k));
        }
        storeBytes32(dst + s, divide16(d, a), divide16(d, b));
    }
    return s;
}

// The column sums moved (the leading multiple of 16 lanes) and divided
// into an output row (of 32 lanes); each answers the lanes done.
__attribute__((target("avx2"))) size_t
moveSumsWide(uint16_t *sums, const int16_t *leaving, const int16_t *coming, size_t lanes)
{
    size_t s = 0;
    for (; s + 16 <= lanes; s += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(sums + s),
                            _mm256_add_epi16(load16(sums + s),
                                             _mm256_sub_epi16(load16(coming + s), load16(leaving + s))));
    return s;
}

// Valid only for a plan with a multiplier, because divide16 has no reciprocal branch; divideSums
// tests this before calling.
__attribute__((target("avx2"))) size_t
divideSumsWide(uint8_t *dst, const DividePlan &d, const uint16_t *sums, size_t lanes)
{
    size_t s = 0;
    for (; s + 32 <= lanes; s += 32)
        storeBytes32(dst + s, divide16(d, load16(sums + s)), divide16(d, load16(sums + s + 16)));
    return s;
}

__attribute__((target("avx2"))) size_t
widenWide(int16_t *to, const uint8_t *from, size_t count)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(to + i),
                            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i))));
    return i;
}

// Pixel from of a line of 16-bit levels copied to pixel to.
inline void
copyPixel(int16_t *line, int to, int from, int channels)
{
    for (int c = 0; c < channels; ++c)
        line[size_t(to) * size_t(channels) + size_t(c)] = line[size_t(from) * size_t(channels) + size_t(c)];
}

} // namespace

// Answers null for an even or non-positive length, for a kernel whose sums could overflow, for a
// box without an exact quotient, or when the object cannot be allocated. Null weights ask for a
// box, and shift is then ignored. The caller owns the result.
IM_SepConvolveFixed *
IM_SepConvolveFixed::create(const int32_t *weights, int length, int shift)
{
    if (length < 1 || !(length & 1))
        return nullptr;
    // The test below admits boxes up to 255 taps: 255 * 255 + 127 is 65152, whereas 257 taps give
    // 65535 + 128 and no longer fit an unsigned lane.
    if (!weights)
    {
        // Every sum of levels, with the rounding term, within 16 bits.
        if (255 * length + (length - 1) / 2 > 65535)
            return nullptr;
        std::unique_ptr<IM_SepConvolveFixed> k(new (std::nothrow) IM_SepConvolveFixed(nullptr, length, 0));
        if (!k)
            return nullptr;
        // The first quotient form that gives the plain divider's value for
        // every sum: a 16-bit multiplier, else the smallest float
        // reciprocal at or above 1 / L.
        IM_SC::RoundedDivider<clampUint8> divide(length);
        // Tries every sum a box of this length can produce, at most 65026 of them, through the
        // scalar divideOne with the form currently stored in k. The vector quotients repeat the
        // same arithmetic, so they must be changed together with divideOne.
        auto exact = [&]()
        {
            for (uint32_t sum = 0; sum <= uint32_t(255 * length); ++sum)
                if (k->divideOne(sum) != divide(int64_t(sum)))
                    return false;
            return true;
        };
        for (int s = 0; s <= 8; ++s)
        {
            // The multiplier is 2^(16 + s) / L rounded up. For L = 3 and s = 0 it is 21846: a sum
            // of 5 gives (5 + 1) * 21846 = 131076, whose high half is 2, the rounded value of 5 /
            // 3.
            uint32_t m = ((uint32_t(1) << (16 + s)) + uint32_t(length) - 1) / uint32_t(length);
            // The multiplier must fit a 16-bit lane. A length of 1 gives 65536 or more at every
            // shift and therefore goes on to the reciprocal, which is then exactly 1.
            if (m > 65535)
                continue;
            k->myMultiplier = uint16_t(m);
            k->myMultiplierShift = s;
            if (exact())
                return k.release();
        }
        // Zero is the mark by which divideOne and dividePlan select the reciprocal, so it must be
        // reset before exact() tests one.
        k->myMultiplier = 0;
        float r = float(1.0 / double(length));
        for (int attempt = 0; attempt < 4; ++attempt, r = std::nextafter(r, 2.0f))
        {
            k->myReciprocal = r;
            if (exact())
                return k.release();
        }
        return nullptr;
    }
    if (shift < 1 || shift > 30)
        return nullptr;
    // Every weight a 16-bit operand, every sum of levels (with the rounding
    // term) within 31 bits.
    int64_t bound = int64_t(1) << (shift - 1);
    // The bound starts from the rounding term and takes every level as 255 with every weight at
    // its absolute value, so partial sums stay in range too, whatever the order of adding.
    for (int i = 0; i < length; ++i)
    {
        if (weights[i] < -32767 || weights[i] > 32767)
            return nullptr;
        bound += int64_t(weights[i] < 0 ? -weights[i] : weights[i]) * 255;
    }
    if (bound >= (int64_t(1) << 31))
        return nullptr;
    return new (std::nothrow) IM_SepConvolveFixed(weights, length, shift);
}

IM_SepConvolveFixed::IM_SepConvolveFixed(const int32_t *weights, int length, int shift)
    : myLength(length), myShift(shift), mySymmetric(false), myTerms(0),
      myHalf(uint16_t((length - 1) / 2)), myMultiplier(0), myMultiplierShift(0), myReciprocal(0.0f)
{
    // A box keeps no weights; the null pointer is what sends filterRow to its box branch.
    if (!weights)
        return;
    myWeights.reset(new int32_t[size_t(length)]);
    for (int i = 0; i < length; ++i)
        myWeights[size_t(i)] = weights[i];
    const int h = length >> 1;
    mySymmetric = true;
    // One unequal pair turns folding off for the whole kernel. A single tap has no pairs and
    // counts as symmetric, with the centre as its only term.
    for (int i = 0; i < h; ++i)
        mySymmetric = mySymmetric && weights[i] == weights[length - 1 - i];
    // A symmetric kernel folds tap k with tap L - 1 - k: h folded terms
    // and the centre.
    myTerms = mySymmetric ? h + 1 : length;
    const int pairs = (myTerms + 1) / 2;
    myPairs.reset(new int32_t[4 * size_t(pairs)]);
    for (int p = 0; p < pairs; ++p)
    {
        // The cast through uint16_t keeps a negative weight's sign bits out of its neighbour's
        // half: -1 and 2 become 0x0002ffff. An odd last term is paired with weight 0.
        uint32_t a = uint16_t(int16_t(weights[2 * p]));
        uint32_t b = 2 * p + 1 < myTerms ? uint16_t(int16_t(weights[2 * p + 1])) : 0;
        for (int l = 0; l < 4; ++l)
            myPairs[4 * size_t(p) + size_t(l)] = int32_t(a | (b << 16));
    }
}

IM_SepConvolveFixed::~IM_SepConvolveFixed() = default;

// Both vector loops step by 16, so after the AVX2 one fewer than 16 samples remain and the scalar
// loop finishes them.
void
IM_SepConvolveFixed::widen(int16_t *to, const uint8_t *from, size_t count)
{
    const __m128i zero = _mm_setzero_si128();
    size_t i = haveAvx2() ? widenWide(to, from, count) : 0;
    for (; i + 16 <= count; i += 16)
    {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
        store(to + i, _mm_unpacklo_epi8(v, zero));
        store(to + i + 8, _mm_unpackhi_epi8(v, zero));
    }
    for (; i < count; ++i)
        to[i] = int16_t(from[i]);
}

// The line must hold nLeft + nMiddle + nRight pixels of all channels. The middle is written first
// because the mirrored and repeated ends are copied from it.
void
IM_SepConvolveFixed::extendLevels(int16_t *line, const uint8_t *src, int nLeft, int nMiddle,
                                  int nRight, int channels, int edgeMode, const int16_t *backing)
{
    widen(line + size_t(nLeft) * size_t(channels), src, size_t(nMiddle) * size_t(channels));
    extendEnds(line, nLeft, nMiddle, nRight, channels, edgeMode, backing);
}

// Expects the middle pixels already in the line, at least one unless the mode is EDGE_BLACK. Only
// that mode reads backing, one level per channel; a mode that is neither black nor mirror repeats
// the end pixels.
void
IM_SepConvolveFixed::extendEnds(int16_t *line, int nLeft, int nMiddle, int nRight, int channels,
                                int edgeMode, const int16_t *backing)
{
    const int last = nLeft + nMiddle - 1;
    for (int k = 0; k < nLeft; ++k)
    {
        if (edgeMode == IM_SepConvolve::EDGE_BLACK)
            for (int c = 0; c < channels; ++c)
                line[size_t(k) * size_t(channels) + size_t(c)] = backing[c];
        else if (edgeMode == IM_SepConvolve::EDGE_MIRROR)
        {
            // About the first sample; a row too short repeats its far end.
            int i = nLeft - k;
            // With nLeft = 2 and five middle pixels, k = 0 takes pixel 2 and k = 1 takes pixel 1.
            // Pixel 0 itself is not repeated on this side.
            copyPixel(line, k, nLeft + (i < nMiddle ? i : nMiddle - 1), channels);
        }
        else
            copyPixel(line, k, nLeft, channels);
    }
    for (int j = 0; j < nRight; ++j)
    {
        const int to = last + 1 + j;
        if (edgeMode == IM_SepConvolve::EDGE_BLACK)
            for (int c = 0; c < channels; ++c)
                line[size_t(to) * size_t(channels) + size_t(c)] = backing[c];
        else if (edgeMode == IM_SepConvolve::EDGE_MIRROR)
        {
            // About the boundary after the last sample.
            int i = nMiddle - 1 - j;
            // Unlike the left end, the last pixel is repeated: with five middle pixels the
            // extension runs 4, 3, 2, 1, 0 and then stays at 0.
            copyPixel(line, to, nLeft + (i > 0 ? i : 0), channels);
        }
        else
            copyPixel(line, to, last, channels);
    }
}

template <typename Taps>
void
IM_SepConvolveFixed::weigh(uint8_t *dst, const Taps &taps, int n) const
{
    WeighPlan w;
    w.pairs = myPairs.get();
    w.terms = myTerms;
    w.length = myLength;
    w.symmetric = mySymmetric;
    // Half of the divisor 2^shift, so that the arithmetic shift rounds to nearest with halves
    // going up. At shift 8 a sum of 384 becomes 512 and gives 2, while 383 becomes 511 and gives
    // 1.
    w.round = _mm_set1_epi32(int32_t(1) << (myShift - 1));
    w.count = _mm_cvtsi32_si128(myShift);
    size_t s = haveAvx2() ? weighWide(dst, w, taps, size_t(n)) : 0;
    for (; s + 16 <= size_t(n); s += 16)
    {
        __m128i a = weigh8(w, taps, s), b = weigh8(w, taps, s + 8);
        store(dst + s, _mm_packus_epi16(a, b));
    }
    for (; s + 8 <= size_t(n); s += 8)
        storeBytes(dst + s, weigh8(w, taps, s));
    // The tail uses the unfolded weights one tap at a time; folding only regroups the same
    // products, so the sum is the same.
    for (; s < size_t(n); ++s)
    {
        int64_t sum = 0;
        for (int k = 0; k < myLength; ++k)
            sum += int64_t(myWeights[size_t(k)]) * taps[k][s];
        dst[s] = IM_SC::fromFixed<uint8_t>(sum, myShift);
    }
}

// The scalar reference for the box quotient. The added half, (L - 1) / 2, makes the truncated
// quotient the nearest one, and an odd L leaves no ties: for L = 5 a sum of 7 gives 9 / 5 = 1 and
// 8 gives 10 / 5 = 2.
uint8_t
IM_SepConvolveFixed::divideOne(uint32_t sum) const
{
    const uint32_t a = sum + myHalf;
    // Both factors fit 16 bits, so the product fits 32 unsigned bits. Its high half is what the
    // vector code's high multiply yields.
    if (myMultiplier)
        return uint8_t(((a * myMultiplier) >> 16) >> myMultiplierShift);
    return uint8_t(int32_t(float(int32_t(a)) * myReciprocal));
}

namespace {

DividePlan
dividePlan(uint16_t half, uint16_t multiplier, int shift, float reciprocal)
{
    DividePlan d;
    d.multiply = multiplier != 0;
    d.half = _mm_set1_epi16(int16_t(half));
    d.multiplier = _mm_set1_epi16(int16_t(multiplier));
    d.shift = _mm_cvtsi32_si128(shift);
    d.reciprocal = _mm_set1_ps(reciprocal);
    return d;
}

} // namespace

// Writes n samples, not pixels; stride is the distance between taps, which is the channel count
// for an interleaved line. The line must reach (L - 1) * stride samples past the last output's
// first tap. Only a box longer than DIRECT_BOX uses prefix, which then needs n + L * stride
// entries.
void
IM_SepConvolveFixed::filterRow(uint8_t *dst, const int16_t *line, uint16_t *prefix, int n,
                               int stride) const
{
    if (n <= 0)
        return;
    if (myWeights)
    {
        weigh(dst, StridedTaps{line, size_t(stride)}, n);
        return;
    }
    const DividePlan d = dividePlan(myHalf, myMultiplier, myMultiplierShift, myReciprocal);
    const size_t reach = size_t(myLength) * size_t(stride);
    size_t s = 0;
    // The sums of levels fit 16 bits: they are added in 16-bit lanes, and
    // the running sums of a long box wrap around alike.
    if (myLength <= IM_SCTaps::DIRECT_BOX)
    {
        // The wide version divides by the multiplier only, so a plan with a reciprocal stays with
        // the 128-bit loop.
        if (d.multiply && haveAvx2())
            s = boxRowWide(dst, d, line, reach, size_t(stride), size_t(n));
        for (; s + 8 <= size_t(n); s += 8)
        {
            __m128i sum = load(line + s);
            for (size_t k = size_t(stride); k < reach; k += size_t(stride))
                sum = _mm_add_epi16(sum, load(line + s + k));
            storeBytes(dst + s, divide8(d, sum));
        }
        for (; s < size_t(n); ++s)
        {
            uint32_t sum = 0;
            for (size_t k = 0; k < reach; k += size_t(stride))
                sum += uint32_t(line[s + k]);
            dst[s] = divideOne(sum);
        }
        return;
    }
    // Output s is prefix[s + L stride] - prefix[s].
    IM_SCTaps::runningSums(prefix, line, size_t(stride), size_t(n) + reach);
    for (; s + 8 <= size_t(n); s += 8)
        storeBytes(dst + s, divide8(d, _mm_sub_epi16(load(prefix + s + reach), load(prefix + s))));
    // The cast brings the difference back to 16 bits after integer promotion. If the running sum
    // wraps from 65000 to 464, then 464 - 65000 becomes 1000, the true sum, which create() has
    // ensured fits.
    for (; s < size_t(n); ++s)
        dst[s] = divideOne(uint16_t(prefix[s + reach] - prefix[s]));
}

void
IM_SepConvolveFixed::weighRows(uint8_t *dst, const int16_t *const *rows, int lanes) const
{
    weigh(dst, RowTaps{rows}, lanes);
}

// Must run once per strip before moveSums, with one row pointer per tap.
void
IM_SepConvolveFixed::startSums(uint16_t *sums, const int16_t *const *rows, int lanes) const
{
    IM_SCTaps::startSums(sums, rows, myLength, lanes);
}

// Slides the box by one row without adding up all its taps again. The leaving row must hold the
// very levels that were added earlier, or the error stays in every later sum.
void
IM_SepConvolveFixed::moveSums(uint16_t *sums, const int16_t *leaving, const int16_t *coming,
                              int lanes) const
{
    int s = haveAvx2() ? int(moveSumsWide(sums, leaving, coming, size_t(lanes))) : 0;
    for (; s + 8 <= lanes; s += 8)
        store(sums + s, _mm_add_epi16(load(sums + s), _mm_sub_epi16(load(coming + s), load(leaving + s))));
    // A negative difference wraps and the addition wraps it back: from a sum of 1000, leaving 200
    // and coming 50 add 65386, which ends at 850.
    for (; s < lanes; ++s)
        sums[s] = uint16_t(sums[s] + uint16_t(coming[s] - leaving[s]));
}

// Leaves the sums unchanged, so moveSums can carry on from them for the next output row.
void
IM_SepConvolveFixed::divideSums(uint8_t *dst, const uint16_t *sums, int lanes) const
{
    const DividePlan d = dividePlan(myHalf, myMultiplier, myMultiplierShift, myReciprocal);
    int s = d.multiply && haveAvx2() ? int(divideSumsWide(dst, d, sums, size_t(lanes))) : 0;
    for (; s + 16 <= lanes; s += 16)
        store(dst + s, _mm_packus_epi16(divide8(d, load(sums + s)), divide8(d, load(sums + s + 8))));
    for (; s + 8 <= lanes; s += 8)
        storeBytes(dst + s, divide8(d, load(sums + s)));
    for (; s < lanes; ++s)
        dst[s] = divideOne(sums[s]);
}
