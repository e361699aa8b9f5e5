#ifndef IM_SkewLines_h
#define IM_SkewLines_h

// The line resamplers of the skew operations. After its turn every result
// row of a horizontal skew, and every result column of a vertical skew,
// is one source line (a row, a row read backwards or a column) moved along
// the result line by a fraction of a pixel. These routines do that one-line
// job for every skew driver: two-tap linear interpolation with one pair of
// weights for the whole line, the source's backing colour where the source
// does not reach.
//
// A line is the address of its first pixel, a pixel count and a signed
// stride in elements of its sample type (channels of one pixel are
// contiguous). The offset is the position of source pixel 0 on the result
// line, in result pixels, always above -1: result pixel t samples the
// source line at t - offset. Its whole part c (truncated) and fraction
// f = |offset - c| decide everything: a fraction below 0.00001 copies the
// source pixels bit for bit; any other fraction blends neighbours with the
// weights 1 - f and f, formed in double precision from the float offset.
// Integer results are rounded to the nearest level (half up), floats to
// single precision. Source pixels outside 0 .. count - 1 are never read,
// result pixels outside 0 .. count - 1 never written.

#include "IM_ImgDesc.h"
#include "IM_SkewAccum.h"
#include "IM_UtilPixel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <emmintrin.h>
#include <type_traits>

namespace IM_SkewLineDetail {

// A blend in double precision to a sample: integers rounded half up (the
// weights are positive and sum to 1, so the sum stays inside the range),
// floats rounded once to single precision.
template <typename T>
inline T store(double v)
{
    if constexpr (std::is_same<T, float>::value)
        return float(v);
    else
        return T(v + 0.5);
}

// The line's backing colour as samples of T: integers by the engine's
// quantiser (NaN gives 0), floats unchanged.
template <typename T>
inline void convertBacking(const float *backing, int channels, T *out)
{
    for (int i = 0; i < channels; ++i)
        out[i] = IMfromFloat<T>(backing[i]);
}

// Channel counts known at compile time (NC > 0) or at run time (NC == 0).
template <int NC>
inline int channelCount(int channels)
{
    return NC > 0 ? NC : channels;
}

// dst = wa a + wb b, channel by channel, in double precision.
template <typename T, int NC>
inline void blendPixel(T *dst, const T *a, const T *b, double wa, double wb, int channels)
{
    const int ch = channelCount<NC>(channels);
    for (int i = 0; i < ch; ++i)
        dst[i] = store<T>(wa * double(a[i]) + wb * double(b[i]));
}

// Four float channels as two pairs of doubles: the same products and sums
// (no fused multiply-add), in two registers.
template <>
inline void blendPixel<float, 4>(float *dst, const float *a, const float *b, double wa, double wb,
                                 int)
{
    const __m128d va = _mm_set1_pd(wa), vb = _mm_set1_pd(wb);
    const __m128 pa = _mm_loadu_ps(a), pb = _mm_loadu_ps(b);
    const __m128d lo = _mm_add_pd(_mm_mul_pd(va, _mm_cvtps_pd(pa)), _mm_mul_pd(vb, _mm_cvtps_pd(pb)));
    const __m128d hi = _mm_add_pd(_mm_mul_pd(va, _mm_cvtps_pd(_mm_movehl_ps(pa, pa))),
                                  _mm_mul_pd(vb, _mm_cvtps_pd(_mm_movehl_ps(pb, pb))));
    _mm_storeu_ps(dst, _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)));
}

template <typename T, int NC>
inline void fillPixels(T *dst, int count, ptrdiff_t stride, const T *value, int channels)
{
    const int ch = channelCount<NC>(channels);
    for (int k = 0; k < count; ++k, dst += stride)
        for (int i = 0; i < ch; ++i)
            dst[i] = value[i];
}

// The plain line: source and result of type T, partly covered end pixels
// blended with the converted backing colour B.
template <typename T, int NC>
void strideLine(const T *src, T *dst, float offset, int count, int dstCount, ptrdiff_t srcStride,
                ptrdiff_t dstStride, int channels, const T *B)
{
    const int ch = channelCount<NC>(channels);
    if (dstCount <= 0)
        return;
    const double off = offset;
    if (!(off < double(dstCount)) || count <= 0)
    {
        fillPixels<T, NC>(dst, dstCount, dstStride, B, ch);
        return;
    }
    const int c = off > 0.0 ? int(off) : 0;
    fillPixels<T, NC>(dst, c, dstStride, B, ch);
    dst += ptrdiff_t(c) * dstStride;
    const int room = dstCount - c;
    const double f = std::fabs(off - double(c));
    int j = 0;
    if (f < double(0.00001f))
    {
        const int n = count < room ? count : room;
        for (; j < n; ++j, dst += dstStride, src += srcStride)
            for (int i = 0; i < ch; ++i)
                dst[i] = src[i];
    }
    else if (off > 0.0)
    {
        // R(j) = f E(j - 1) + (1 - f) E(j) for j = 0 .. count, E being
        // the source with B on either side.
        const double g = 1.0 - f;
        for (int i = 0; i < ch; ++i)
            dst[i] = store<T>(f * double(B[i]) + g * double(src[i]));
        j = 1;
        dst += dstStride;
        const int n = count < room ? count : room;
        for (; j < n; ++j, dst += dstStride, src += srcStride)
            blendPixel<T, NC>(dst, src, src + srcStride, f, g, ch);
        if (j == count && j < room)
        {
            for (int i = 0; i < ch; ++i)
                dst[i] = store<T>(f * double(src[i]) + g * double(B[i]));
            ++j;
            dst += dstStride;
        }
    }
    else
    {
        // Offset between -1 and 0: R(j) = (1 - f) E(j) + f E(j + 1) for
        // j = 0 .. count - 1.
        const double g = 1.0 - f;
        const int n = count - 1 < room ? count - 1 : room;
        for (; j < n; ++j, dst += dstStride, src += srcStride)
            blendPixel<T, NC>(dst, src, src + srcStride, g, f, ch);
        if (j == count - 1 && j < room)
        {
            for (int i = 0; i < ch; ++i)
                dst[i] = store<T>(g * double(src[i]) + f * double(B[i]));
            ++j;
            dst += dstStride;
        }
    }
    fillPixels<T, NC>(dst, room - j, dstStride, B, ch);
}

// The accumulating line: source of type T taken as its integer values,
// float result; a covered pixel gets weight x the interpolated source,
// stored or added (ADD); partly covered end pixels carry only the source's
// share; uncovered pixels get the raw backing floats when fillBacking is
// set and are not touched otherwise.
template <typename T, int NC, bool ADD>
void strideAccumLine(const T *src, float *dst, float offset, int count, int dstCount,
                     ptrdiff_t srcStride, ptrdiff_t dstStride, int channels, bool fillBacking,
                     float weight, const float *B)
{
    const int ch = channelCount<NC>(channels);
    auto put = [](float &d, double v) {
        if (ADD)
            d = float(double(d) + v);
        else
            d = float(v);
    };
    auto fill = [&](float *p, int n) {
        if (fillBacking)
            fillPixels<float, NC>(p, n, dstStride, B, ch);
    };
    if (dstCount <= 0)
        return;
    const double off = offset;
    if (!(off < double(dstCount)) || count <= 0)
    {
        fill(dst, dstCount);
        return;
    }
    const int c = off > 0.0 ? int(off) : 0;
    fill(dst, c);
    dst += ptrdiff_t(c) * dstStride;
    const int room = dstCount - c;
    const double f = std::fabs(off - double(c));
    const double w = weight;
    int j = 0;
    if (f < double(0.00001f))
    {
        const int n = count < room ? count : room;
        for (; j < n; ++j, dst += dstStride, src += srcStride)
            for (int i = 0; i < ch; ++i)
                put(dst[i], w * double(src[i]));
    }
    else if (off > 0.0)
    {
        const double a = w * f, b = w * (1.0 - f);
        for (int i = 0; i < ch; ++i)
            put(dst[i], b * double(src[i]));
        j = 1;
        dst += dstStride;
        const int n = count < room ? count : room;
        for (; j < n; ++j, dst += dstStride, src += srcStride)
        {
            const T *next = src + srcStride;
            for (int i = 0; i < ch; ++i)
                put(dst[i], a * double(src[i]) + b * double(next[i]));
        }
        if (j == count && j < room)
        {
            for (int i = 0; i < ch; ++i)
                put(dst[i], a * double(src[i]));
            ++j;
            dst += dstStride;
        }
    }
    else
    {
        const double a = w * (1.0 - f), b = w * f;
        const int n = count - 1 < room ? count - 1 : room;
        for (; j < n; ++j, dst += dstStride, src += srcStride)
        {
            const T *next = src + srcStride;
            for (int i = 0; i < ch; ++i)
                put(dst[i], a * double(src[i]) + b * double(next[i]));
        }
        if (j == count - 1 && j < room)
        {
            for (int i = 0; i < ch; ++i)
                put(dst[i], a * double(src[i]));
            ++j;
            dst += dstStride;
        }
    }
    fill(dst, room - j);
}

template <typename T, bool ADD>
void strideAccumLineAny(const T *src, float *dst, float offset, int count, int dstCount,
                        ptrdiff_t srcStride, ptrdiff_t dstStride, int channels, bool fillBacking,
                        float weight, const float *B)
{
    switch (channels)
    {
    case 1:
        strideAccumLine<T, 1, ADD>(src, dst, offset, count, dstCount, srcStride, dstStride, 1,
                                   fillBacking, weight, B);
        break;
    case 3:
        strideAccumLine<T, 3, ADD>(src, dst, offset, count, dstCount, srcStride, dstStride, 3,
                                   fillBacking, weight, B);
        break;
    case 4:
        strideAccumLine<T, 4, ADD>(src, dst, offset, count, dstCount, srcStride, dstStride, 4,
                                   fillBacking, weight, B);
        break;
    default:
        strideAccumLine<T, 0, ADD>(src, dst, offset, count, dstCount, srcStride, dstStride,
                                   channels, fillBacking, weight, B);
        break;
    }
}

} // namespace IM_SkewLineDetail

// The backing colour, converted to T, into count pixels from dst on, one
// stride apart; nothing for a count of 0 or less.
template <typename T>
void IM_SkewBackingFill(T *dst, int count, ptrdiff_t stride, int channels, const float *backing)
{
    using namespace IM_SkewLineDetail;
    T value[IM_ImgDesc::MAX_CHANNELS];
    convertBacking<T>(backing, channels, value);
    switch (channels)
    {
    case 1:
        fillPixels<T, 1>(dst, count, stride, value, 1);
        break;
    case 2:
        fillPixels<T, 2>(dst, count, stride, value, 2);
        break;
    case 3:
        fillPixels<T, 3>(dst, count, stride, value, 3);
        break;
    case 4:
        fillPixels<T, 4>(dst, count, stride, value, 4);
        break;
    default:
        fillPixels<T, 0>(dst, count, stride, value, channels);
        break;
    }
}

// One result line of type T from count source pixels of type T (count of
// 0 or less: the whole line is backing colour).
template <typename T>
void IM_SkewStrideLine(const T *src, T *dst, float offset, int count, int dstCount,
                       ptrdiff_t srcStride, ptrdiff_t dstStride, int channels,
                       const float *backing)
{
    using namespace IM_SkewLineDetail;
    T B[IM_ImgDesc::MAX_CHANNELS];
    convertBacking<T>(backing, channels, B);
    switch (channels)
    {
    case 1:
        strideLine<T, 1>(src, dst, offset, count, dstCount, srcStride, dstStride, 1, B);
        break;
    case 3:
        strideLine<T, 3>(src, dst, offset, count, dstCount, srcStride, dstStride, 3, B);
        break;
    case 4:
        strideLine<T, 4>(src, dst, offset, count, dstCount, srcStride, dstStride, 4, B);
        break;
    default:
        strideLine<T, 0>(src, dst, offset, count, dstCount, srcStride, dstStride, channels, B);
        break;
    }
}

// One float result line, weighted and stored or added, from count source
// pixels of type T taken as their integer values.
template <typename T>
void IM_SkewStrideAccumLine(const T *src, float *dst, float offset, int count, int dstCount,
                            ptrdiff_t srcStride, ptrdiff_t dstStride, int channels,
                            bool fillBacking, bool accumulate, float weight, const float *backing)
{
    using namespace IM_SkewLineDetail;
    if (accumulate)
        strideAccumLineAny<T, true>(src, dst, offset, count, dstCount, srcStride, dstStride,
                                    channels, fillBacking, weight, backing);
    else
        strideAccumLineAny<T, false>(src, dst, offset, count, dstCount, srcStride, dstStride,
                                     channels, fillBacking, weight, backing);
}

// The line drivers of both skews, over pixels T of the source and D of the
// result (T, or float with a record; see IM_SkewAccum).
//
// count uncovered pixels from dst on, one stride apart: the backing
// colour, which a recording line writes only when its record says so.
template <bool RECORD, typename D>
inline void
IM_SkewUncovered(D *dst, int count, ptrdiff_t stride, int channels, const float *backing,
                 const IM_SkewAccum *record)
{
    if constexpr (RECORD)
    {
        if (record->fillBacking)
            IM_SkewBackingFill<float>(dst, count, stride, channels, backing);
    }
    else
        IM_SkewBackingFill<D>(dst, count, stride, channels, backing);
}

// One line that meets the source: lead uncovered pixels, then dstCount
// pixels resampled from count source pixels (see IM_SkewFindSpan), result
// pixels dstStride apart.
template <typename T, bool RECORD, typename D>
inline void
IM_SkewSpan(const T *src, D *dst, int lead, float offset, int count, int dstCount,
            ptrdiff_t srcStride, ptrdiff_t dstStride, int channels, const float *backing,
            const IM_SkewAccum *record)
{
    if (lead > 0)
    {
        IM_SkewUncovered<RECORD>(dst, lead, dstStride, channels, backing, record);
        dst += ptrdiff_t(lead) * dstStride;
    }
    if constexpr (RECORD)
        IM_SkewStrideAccumLine<T>(src, dst, offset, count, dstCount, srcStride, dstStride,
                                  channels, record->fillBacking, record->accumulate,
                                  record->weight, backing);
    else
        IM_SkewStrideLine<T>(src, dst, offset, count, dstCount, srcStride, dstStride, channels,
                             backing);
}

// Where a line meets the source. Walk positions pmin .. pmax lie inside
// the source; the line's first result pixel samples walk position q0 and
// each further pixel the next position. The fraction of q0 is resolved to
// 1/2^24 of a pixel, and one within 0.00001 of a whole position counts as
// whole, so that every pixel of the line blends its two neighbours with
// the same weights whether or not the line starts before the source.
// Gives the first source position read, the number of leading result
// pixels that the source does not reach (lead) and the offset of that
// source pixel on the rest of the line (between -1 and 1), or false when
// no pixel of a line of dstCount pixels reaches the source.
inline bool IM_SkewFindSpan(double q0, int pmin, int pmax, int dstCount, int &start, int &lead,
                            float &offset)
{
    if (!(q0 == q0) || pmin > pmax || dstCount <= 0)
        return false;
    double first = std::floor(q0);
    double fraction = std::nearbyint((q0 - first) * 16777216.0) / 16777216.0;
    if (fraction < double(0.00001f))
        fraction = 0.0;
    else if (fraction > 1.0 - double(0.00001f))
    {
        fraction = 0.0;
        first += 1.0;
    }
    if (first > double(pmax))
        return false;
    if (first >= double(pmin))
    {
        start = int(first);
        lead = 0;
        offset = float(-fraction);
        return true;
    }
    const double before = double(pmin) - first;
    const double skip = fraction > 0.0 ? before - 1.0 : before;
    if (skip >= double(dstCount))
        return false;
    start = pmin;
    lead = int(skip);
    offset = fraction > 0.0 ? float(1.0 - fraction) : 0.0f;
    return true;
}

#endif
