#include "IM_BrightnessFilter.h"

#include "IM_WideMath.h"

#include <cstddef>
#include <cstdint>

namespace {

struct Brightness
{
    const float *brightness;
    const float *offset;
    float operator()(float v, int s) const
    {
        return float((double(v) - offset[s]) * brightness[s]);
    }
};

// The same arithmetic on four values at a time, for every channel of up to
// four: offsets and factors repeated over twelve values, which runs of
// four starting at a multiple of four read in order. Masked, a lane of
// selected[] that is 0 keeps the source's value (its bits, as a copy
// would), one that is -1 takes the result.
template <bool Masked>
__attribute__((target("avx2"))) void
brightnessWide(float *dst, const float *src, size_t total, int channels, const double *offsets,
               const double *factors, const int32_t *selected, const Brightness &scalar)
{
    // Twelve values a step, so that each run of four keeps its offsets and
    // factors in registers.
    __m256d offset[3], factor[3];
    __m128 keep[3];
    for (int k = 0; k < 3; ++k)
    {
        offset[k] = _mm256_loadu_pd(offsets + 4 * k);
        factor[k] = _mm256_loadu_pd(factors + 4 * k);
        keep[k] = _mm_castsi128_ps(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(selected + 4 * k)));
    }
    size_t i = 0;
    for (; i + 12 <= total; i += 12)
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k)
        {
            const __m128 in = _mm_loadu_ps(src + i + 4 * size_t(k));
            const __m256d v = _mm256_cvtps_pd(in);
            const __m256d r = _mm256_mul_pd(_mm256_sub_pd(v, offset[k]), factor[k]);
            __m128 out = _mm256_cvtpd_ps(r);
            if (Masked)
                out = _mm_blendv_ps(in, out, keep[k]);
            _mm_storeu_ps(dst + i + 4 * size_t(k), out);
        }
    for (; i + 4 <= total; i += 4)
    {
        const size_t j = i % 12;
        const __m128 in = _mm_loadu_ps(src + i);
        const __m256d v = _mm256_cvtps_pd(in);
        const __m256d r = _mm256_mul_pd(_mm256_sub_pd(v, _mm256_loadu_pd(offsets + j)),
                                        _mm256_loadu_pd(factors + j));
        __m128 out = _mm256_cvtpd_ps(r);
        if (Masked)
            out = _mm_blendv_ps(
                in, out,
                _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(selected + j))));
        _mm_storeu_ps(dst + i, out);
    }
    for (; i < total; ++i)
        dst[i] = !Masked || selected[i % 12] ? scalar(src[i], int(i % size_t(channels))) : src[i];
}

} // namespace

IM_BrightnessFilter::IM_BrightnessFilter()
{
    for (int k = 0; k < IM_LUT_SLOTS; ++k)
    {
        myBrightness[k] = 1.0f;
        myOffset[k] = 0.0f;
    }
}

IM_BrightnessFilter::IM_BrightnessFilter(const IM_BrightnessFilter &other) = default;

IM_BrightnessFilter::~IM_BrightnessFilter() = default;

void
IM_BrightnessFilter::setBrightness(int slot, float value)
{
    if (slot >= 0 && slot < IM_LUT_SLOTS)
        myBrightness[slot] = value;
}

void
IM_BrightnessFilter::setOffset(int slot, float value)
{
    if (slot >= 0 && slot < IM_LUT_SLOTS)
        myOffset[slot] = value;
}

float
IM_BrightnessFilter::getBrightness(int slot) const
{
    return slot >= 0 && slot < IM_LUT_SLOTS ? myBrightness[slot] : 1.0f;
}

float
IM_BrightnessFilter::getOffset(int slot) const
{
    return slot >= 0 && slot < IM_LUT_SLOTS ? myOffset[slot] : 0.0f;
}

void
IM_BrightnessFilter::apply(float *destination, const float *source, int count, int channels) const
{
    // Up to four channels run four values at a time, under any channel
    // mask: slot c serves channel c.
    if (count > 0 && channels >= 1 && channels <= 4 && IM_WideMath::available())
    {
        const int mask = getChannelMask();
        double offsets[12], factors[12];
        int32_t selected[12];
        for (int j = 0, c = 0; j < 12; ++j)
        {
            offsets[j] = double(myOffset[c]);
            factors[j] = double(myBrightness[c]);
            selected[j] = (mask >> c) & 1 ? -1 : 0;
            if (++c == channels)
                c = 0;
        }
        const size_t total = size_t(count) * size_t(channels);
        const Brightness scalar{myBrightness, myOffset};
        if (IM_ChannelMask::isAllChannels(mask, channels))
            brightnessWide<false>(destination, source, total, channels, offsets, factors,
                                  selected, scalar);
        else
            brightnessWide<true>(destination, source, total, channels, offsets, factors,
                                 selected, scalar);
        return;
    }
    IMapplyLUTChannels(destination, source, count, channels, getChannelMask(),
                       Brightness{myBrightness, myOffset});
}

IM_ApplyLUTFilter *
IM_BrightnessFilter::clone() const
{
    return new IM_BrightnessFilter(*this);
}
