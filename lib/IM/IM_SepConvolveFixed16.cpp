#include "IM_SepConvolveFixed16.h"

#include "IM_SepConvolve.h"
#include "IM_SepConvolveFixed.h"
#include "IM_SepConvolvePels.h"
#include "IM_SepConvolveTaps.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>
#include <immintrin.h>

#define IM_SCF16_WIDE inline __attribute__((target("avx2"), always_inline))

namespace {

// Boxes from this length on are left to the plain applier: the quotients
// by the double reciprocal are shown exact below it.
const int theLongestBox = 16383;

using IM_SCTaps::haveAvx2;
using IM_SCTaps::load16;
typedef IM_SCTaps::Strided<uint16_t> StridedTaps;
typedef IM_SCTaps::Rows<uint16_t> RowTaps;

// Eight levels widened to 32-bit lanes.
IM_SCF16_WIDE __m256i
load8Wide(const uint16_t *p)
{
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p)));
}

// Sixteen outputs from taps[k] + s: the levels moved down by 32768 and
// weighed in pairs, the sums rounded and shifted, held within the signed
// 16-bit range (the levels' range moved down) and moved back up. The
// unpacking and the packing both work within each half of the register,
// so the outputs come out in order.
template <typename Taps>
IM_SCF16_WIDE __m256i
weigh16(const IM_SepConvolveFixed16::Term *terms, int count, __m256i round, __m128i shift,
        const Taps &tap, size_t s)
{
    const __m256i bias = _mm256_set1_epi16(int16_t(0x8000));
    __m256i lo = round, hi = round;
    for (int t = 0; t < count; ++t)
    {
        const IM_SepConvolveFixed16::Term &term = terms[t];
        const __m256i a = _mm256_xor_si256(load16(tap[term.a] + s), bias);
        const __m256i b = _mm256_xor_si256(load16(tap[term.b] + s), bias);
        const __m256i pair = _mm256_set1_epi32(term.pair);
        lo = _mm256_add_epi32(lo, _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), pair));
        hi = _mm256_add_epi32(hi, _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), pair));
    }
    const __m256i r = _mm256_packs_epi32(_mm256_sra_epi32(lo, shift), _mm256_sra_epi32(hi, shift));
    return _mm256_xor_si256(r, bias);
}

// The leading multiple of 16 outputs; answers how many.
template <typename Taps>
__attribute__((target("avx2"))) size_t
weighWide(uint16_t *dst, const IM_SepConvolveFixed16::Term *terms, int count, int shift,
          const Taps &taps, size_t n)
{
    const __m256i round = _mm256_set1_epi32(int32_t(1) << (shift - 1));
    const __m128i count64 = _mm_cvtsi32_si128(shift);
    size_t s = 0;
    for (; s + 16 <= n; s += 16)
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(dst + s),
                            weigh16(terms, count, round, count64, taps, s));
    return s;
}

// floor((sum + half) / L) of eight 32-bit sums as 32-bit lanes: the
// truncated double product with the reciprocal rounded up.
IM_SCF16_WIDE __m256i
divide8(__m256i sums, __m256i half, __m256d reciprocal)
{
    const __m256i a = _mm256_add_epi32(sums, half);
    const __m128i lo = _mm256_cvttpd_epi32(
        _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(a)), reciprocal));
    const __m128i hi = _mm256_cvttpd_epi32(
        _mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(a, 1)), reciprocal));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Sixteen quotients (a, then b) stored as levels.
IM_SCF16_WIDE void
storeLevels16(uint16_t *to, __m256i a, __m256i b)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(to),
                        _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xd8));
}

// The box along a row, tap by tap, for the leading multiple of 16
// outputs; answers how many.
__attribute__((target("avx2"))) size_t
boxRowWide(uint16_t *dst, const uint16_t *line, size_t reach, size_t stride, size_t n,
           uint32_t half, double reciprocal)
{
    const __m256i h = _mm256_set1_epi32(int32_t(half));
    const __m256d r = _mm256_set1_pd(reciprocal);
    size_t s = 0;
    for (; s + 16 <= n; s += 16)
    {
        __m256i a = load8Wide(line + s), b = load8Wide(line + s + 8);
        for (size_t k = stride; k < reach; k += stride)
        {
            a = _mm256_add_epi32(a, load8Wide(line + s + k));
            b = _mm256_add_epi32(b, load8Wide(line + s + 8 + k));
        }
        storeLevels16(dst + s, divide8(a, h, r), divide8(b, h, r));
    }
    return s;
}

// The quotients of 32-bit sums (the leading multiple of 16); answers how
// many. A long box's row sums are differences of running sums spaced
// apart: sums of the row at s + apart minus those at s (apart 0 takes the
// sums as they are).
__attribute__((target("avx2"))) size_t
divideWide(uint16_t *dst, const uint32_t *sums, size_t apart, size_t n, uint32_t half,
           double reciprocal)
{
    const __m256i h = _mm256_set1_epi32(int32_t(half));
    const __m256d r = _mm256_set1_pd(reciprocal);
    size_t s = 0;
    for (; s + 16 <= n; s += 16)
    {
        __m256i a = load16(sums + s + apart), b = load16(sums + s + 8 + apart);
        if (apart)
        {
            a = _mm256_sub_epi32(a, load16(sums + s));
            b = _mm256_sub_epi32(b, load16(sums + s + 8));
        }
        storeLevels16(dst + s, divide8(a, h, r), divide8(b, h, r));
    }
    return s;
}

__attribute__((target("avx2"))) size_t
moveSumsWide(uint32_t *sums, const uint16_t *leaving, const uint16_t *coming, size_t lanes)
{
    size_t s = 0;
    for (; s + 8 <= lanes; s += 8)
        _mm256_storeu_si256(
            reinterpret_cast<__m256i *>(sums + s),
            _mm256_add_epi32(load16(sums + s),
                             _mm256_sub_epi32(load8Wide(coming + s), load8Wide(leaving + s))));
    return s;
}

} // namespace

IM_SepConvolveFixed16 *
IM_SepConvolveFixed16::create(const int32_t *weights, int length, int shift)
{
    if (length < 1 || !(length & 1) || !haveAvx2())
        return nullptr;
    if (!weights)
    {
        // Every sum of levels, with the rounding term, a positive 32-bit
        // integer; the quotient exact (the plain divider's rounding).
        if (length > theLongestBox)
            return nullptr;
        return new (std::nothrow) IM_SepConvolveFixed16(nullptr, length, 0);
    }
    if (shift < 1 || shift > 30)
        return nullptr;
    // Every weight a 16-bit operand, every sum of levels moved down by
    // 32768 (with the rounding term) within 32 bits, and the weights
    // summing to 2^shift (the 32768 moved back after the shift).
    int64_t bound = int64_t(1) << (shift - 1), total = 0;
    for (int i = 0; i < length; ++i)
    {
        if (weights[i] < -32767 || weights[i] > 32767)
            return nullptr;
        bound += int64_t(weights[i] < 0 ? -weights[i] : weights[i]) * 32768;
        total += weights[i];
    }
    if (bound >= (int64_t(1) << 31) || total != int64_t(1) << shift)
        return nullptr;
    return new (std::nothrow) IM_SepConvolveFixed16(weights, length, shift);
}

IM_SepConvolveFixed16::IM_SepConvolveFixed16(const int32_t *weights, int length, int shift)
    : myLength(length), myShift(shift), myTermCount(0), myHalf(uint32_t((length - 1) / 2)),
      myReciprocal(0.0)
{
    if (!weights)
    {
        // 1 / L rounded up: the product with sum + half is then at or
        // above the exact quotient, and below the next whole number.
        double r = 1.0 / double(length);
        while (std::fma(r, double(length), -1.0) < 0.0)
            r = std::nextafter(r, 1.0);
        myReciprocal = r;
        return;
    }
    myWeights.reset(new int32_t[size_t(length)]);
    for (int i = 0; i < length; ++i)
        myWeights[size_t(i)] = weights[i];
    const int h = length >> 1;
    bool symmetric = true;
    for (int i = 0; i < h; ++i)
        symmetric = symmetric && weights[i] == weights[length - 1 - i];
    auto pack = [](int32_t a, int32_t b)
    { return int32_t(uint32_t(uint16_t(int16_t(a))) | (uint32_t(uint16_t(int16_t(b))) << 16)); };
    std::vector<Term> terms;
    if (symmetric)
    {
        // Taps k and L - 1 - k share a weight; the centre goes alone.
        for (int k = 0; k < h; ++k)
            terms.push_back({k, length - 1 - k, pack(weights[k], weights[k])});
        terms.push_back({h, h, pack(weights[h], 0)});
    }
    else
    {
        for (int k = 0; k + 1 < length; k += 2)
            terms.push_back({k, k + 1, pack(weights[k], weights[k + 1])});
        terms.push_back({length - 1, length - 1, pack(weights[length - 1], 0)});
    }
    myTermCount = int(terms.size());
    myTerms.reset(new Term[terms.size()]);
    for (size_t t = 0; t < terms.size(); ++t)
        myTerms[t] = terms[t];
}

IM_SepConvolveFixed16::~IM_SepConvolveFixed16() = default;

void
IM_SepConvolveFixed16::widen(uint16_t *to, const uint16_t *from, size_t count)
{
    memcpy(to, from, count * sizeof(uint16_t));
}

void
IM_SepConvolveFixed16::extendLevels(uint16_t *line, const uint16_t *src, int nLeft, int nMiddle,
                                    int nRight, int channels, int edgeMode,
                                    const uint16_t *backing)
{
    widen(line + size_t(nLeft) * size_t(channels), src, size_t(nMiddle) * size_t(channels));
    // The extension copies 16-bit values whatever their sign.
    IM_SepConvolveFixed::extendEnds(reinterpret_cast<int16_t *>(line), nLeft, nMiddle, nRight,
                                    channels, edgeMode, reinterpret_cast<const int16_t *>(backing));
}

template <typename Taps>
void
IM_SepConvolveFixed16::weigh(uint16_t *dst, const Taps &taps, int n) const
{
    size_t s = weighWide(dst, myTerms.get(), myTermCount, myShift, taps, size_t(n));
    for (; s < size_t(n); ++s)
    {
        int64_t sum = 0;
        for (int k = 0; k < myLength; ++k)
            sum += int64_t(myWeights[size_t(k)]) * taps[k][s];
        dst[s] = IM_SC::fromFixed<uint16_t>(sum, myShift);
    }
}

uint16_t
IM_SepConvolveFixed16::divideOne(uint32_t sum) const
{
    return uint16_t(int32_t(double(sum + myHalf) * myReciprocal));
}

void
IM_SepConvolveFixed16::filterRow(uint16_t *dst, const uint16_t *line, uint32_t *prefix, int n,
                                 int stride) const
{
    if (n <= 0)
        return;
    if (myWeights)
    {
        weigh(dst, StridedTaps{line, size_t(stride)}, n);
        return;
    }
    const size_t reach = size_t(myLength) * size_t(stride);
    size_t s = 0;
    if (myLength <= IM_SCTaps::DIRECT_BOX)
    {
        s = boxRowWide(dst, line, reach, size_t(stride), size_t(n), myHalf, myReciprocal);
        for (; s < size_t(n); ++s)
        {
            uint32_t sum = 0;
            for (size_t k = 0; k < reach; k += size_t(stride))
                sum += line[s + k];
            dst[s] = divideOne(sum);
        }
        return;
    }
    // Output s is prefix[s + L stride] - prefix[s].
    IM_SCTaps::runningSums(prefix, line, size_t(stride), size_t(n) + reach);
    s = divideWide(dst, prefix, reach, size_t(n), myHalf, myReciprocal);
    for (; s < size_t(n); ++s)
        dst[s] = divideOne(prefix[s + reach] - prefix[s]);
}

void
IM_SepConvolveFixed16::weighRows(uint16_t *dst, const uint16_t *const *rows, int lanes) const
{
    weigh(dst, RowTaps{rows}, lanes);
}

void
IM_SepConvolveFixed16::startSums(uint32_t *sums, const uint16_t *const *rows, int lanes) const
{
    IM_SCTaps::startSums(sums, rows, myLength, lanes);
}

void
IM_SepConvolveFixed16::moveSums(uint32_t *sums, const uint16_t *leaving, const uint16_t *coming,
                                int lanes) const
{
    size_t s = moveSumsWide(sums, leaving, coming, size_t(lanes));
    for (; s < size_t(lanes); ++s)
        sums[s] = sums[s] + coming[s] - leaving[s];
}

void
IM_SepConvolveFixed16::divideSums(uint16_t *dst, const uint32_t *sums, int lanes) const
{
    size_t s = divideWide(dst, sums, 0, size_t(lanes), myHalf, myReciprocal);
    for (; s < size_t(lanes); ++s)
        dst[s] = divideOne(sums[s]);
}
