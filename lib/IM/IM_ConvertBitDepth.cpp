/*
 * Copies an image's samples or converts them between bit depths, band by band. Both execute forms
 * end in a single run passed to runTogether of the base class, with the conditions from
 * getRunRules and the band kernels from getRunBands. A kernel is Converted::band for one source
 * type: it copies lines of equal depth, or else picks the result type and calls
 * IMconvertBitDepthLines. The two float specialisations use SSE2 and must agree with the scalar
 * rule, because the same line can end in scalar samples.
 */
#include "IM_ConvertBitDepth.h"

#include "IM_DepthTable.h"
#include "IM_Img.h"
#include "IM_OpRun.h"

#include <cstdint>
#include <cstring>
#include <emmintrin.h>

namespace {

// IMconvertSample's sum for four floats, as 32-bit integers: v * top + 1/2
// in double precision, NaN and everything below 0 giving 0 (the maximum
// answers its second operand for NaN; a sum between 0 and 1/2 truncates
// to 0 alike), everything at or above top giving top, then truncated.
inline __m128i
quantizeFour(const float *src, __m128d top)
{
    const __m128 v = _mm_loadu_ps(src);
    const __m128d half = _mm_set1_pd(0.5);
    const __m128d zero = _mm_setzero_pd();
    __m128d lo = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(v), top), half);
    // The widening takes only the two low floats, so movehl first brings the upper pair down.
    __m128d hi = _mm_add_pd(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), top), half);
    // The clamp must come before the truncation, which gives the lowest int for a double out of
    // range. With top 255, 0.5 becomes 128.0 and gives 128, while 2.0 becomes 510.5 and is held at
    // 255.
    lo = _mm_min_pd(_mm_max_pd(lo, zero), top);
    hi = _mm_min_pd(_mm_max_pd(hi, zero), top);
    // Each truncation leaves its two integers in the low half, so joining the low halves restores
    // the source order.
    return _mm_unpacklo_epi64(_mm_cvttpd_epi32(lo), _mm_cvttpd_epi32(hi));
}

// The band's source lines of type S into result lines of the result's
// depth: a copy between equal depths.
struct Converted
{
    template <typename S>
    static bool band(const IM_UnaryLines &, IM_UnaryLines::Band &band)
    {
        IM_Img *result = band.getResult();
        const size_t samples = size_t(band.getWidth()) * size_t(band.getChannels());
        void *dst;
        const void *src;
        if (result->getBitDepth() == band.getSource()->getBitDepth())
        {
            const size_t bytes = samples * sizeof(S);
            while (band.next(dst, src))
                memcpy(dst, src, bytes);
            return true;
        }
        // Only the type of the lambda's argument matters, not its value; a depth without a pixel
        // type fails the band.
        return IMwithPixelType(
            result->getBitDepth(),
            [&](auto pixel) {
                while (band.next(dst, src))
                    IMconvertBitDepthLines<decltype(pixel), S>(dst, src, samples);
                return true;
            },
            [] { return false; });
    }
};

} // namespace

template <>
void
IMconvertBitDepthLines<uint8_t, float>(void *result, const void *source, size_t samples)
{
    uint8_t *dst = static_cast<uint8_t *>(result);
    const float *src = static_cast<const float *>(source);
    const __m128d top = _mm_set1_pd(255.0);
    size_t i = 0;
    // Levels are within 0 to 255, so neither pack saturates. A line of 35 samples takes two vector
    // steps and three scalar ones.
    for (; i + 16 <= samples; i += 16)
    {
        const __m128i a = _mm_packs_epi32(quantizeFour(src + i, top), quantizeFour(src + i + 4, top));
        const __m128i b =
            _mm_packs_epi32(quantizeFour(src + i + 8, top), quantizeFour(src + i + 12, top));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), _mm_packus_epi16(a, b));
    }
    for (; i < samples; ++i)
        dst[i] = IMconvertSample<uint8_t, float>(src[i]);
}

template <>
void
IMconvertBitDepthLines<uint16_t, float>(void *result, const void *source, size_t samples)
{
    uint16_t *dst = static_cast<uint16_t *>(result);
    const float *src = static_cast<const float *>(source);
    const __m128d top = _mm_set1_pd(65535.0);
    // Levels 0 to 65535 shifted into the signed range, packed with
    // saturation that never applies, and shifted back.
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i flip = _mm_set1_epi16(int16_t(-32768));
    size_t i = 0;
    for (; i + 8 <= samples; i += 8)
    {
        // SSE2 has no unsigned pack from 32 to 16 bits. Level 40000 becomes 7232, passes the
        // signed pack, and flipping the top bit makes it 40000 again.
        const __m128i a = _mm_sub_epi32(quantizeFour(src + i, top), bias);
        const __m128i b = _mm_sub_epi32(quantizeFour(src + i + 4, top), bias);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i),
                         _mm_xor_si128(_mm_packs_epi32(a, b), flip));
    }
    for (; i < samples; ++i)
        dst[i] = IMconvertSample<uint16_t, float>(src[i]);
}

IM_ConvertBitDepth::~IM_ConvertBitDepth() = default;

bool
IM_ConvertBitDepth::canRunInPlace(int inputIndex) const
{
    return inputIndex == 0;
}

bool
IM_ConvertBitDepth::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    return execute(result, inputs.empty() ? nullptr : inputs[0]);
}

bool
IM_ConvertBitDepth::execute(IM_Img *result, IM_Img *source)
{
    // A missing source is wrapped as a null entry instead of being refused here; sourceRequired in
    // the rules covers it.
    std::vector<IM_OpRun> runs;
    runs.emplace_back(result, std::vector<IM_Img *>{source});
    return runTogether(this, runs);
}

bool
IM_ConvertBitDepth::canRunTogether() const
{
    return true;
}

bool
IM_ConvertBitDepth::getRunRules(Rules &rules) const
{
    rules.sourceRequired = true;
    rules.anyDepth = true;
    rules.sharedDataDone = true;
    rules.emptyWindowDone = true;
    rules.notInsideText = "Result doesn't fit inside source";
    return true;
}

const IM_UnaryLines::BandKernel *
IM_ConvertBitDepth::getRunBands() const
{
    return IM_DepthBands<Converted>::theBands;
}
