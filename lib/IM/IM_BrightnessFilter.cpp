#include "IM_BrightnessFilter.h"

#include "IM_WideMath.h"

#include <cstddef>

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

// The lanes of the runs of four values of twelve for the channel count:
// lane l of run k serves channel (4 k + l) % channels, here as the
// immediate of a permute of the first four slots.
constexpr int
lanePattern(int channels, int k)
{
    int imm = 0;
    for (int l = 0; l < 4; ++l)
        imm |= ((4 * k + l) % channels) << (2 * l);
    return imm;
}

template <int Channels>
__attribute__((target("avx2"))) inline void
spreadSlots(__m256d slots, __m256d (&lanes)[3])
{
    lanes[0] = _mm256_permute4x64_pd(slots, lanePattern(Channels, 0));
    lanes[1] = _mm256_permute4x64_pd(slots, lanePattern(Channels, 1));
    lanes[2] = _mm256_permute4x64_pd(slots, lanePattern(Channels, 2));
}

template <int Channels>
__attribute__((target("avx2"))) inline void
spreadSlots(__m128i slots, __m128 (&lanes)[3])
{
    lanes[0] = _mm_castsi128_ps(_mm_shuffle_epi32(slots, lanePattern(Channels, 0)));
    lanes[1] = _mm_castsi128_ps(_mm_shuffle_epi32(slots, lanePattern(Channels, 1)));
    lanes[2] = _mm_castsi128_ps(_mm_shuffle_epi32(slots, lanePattern(Channels, 2)));
}

// The same arithmetic on four values at a time, for every channel of up to
// four: the offsets and factors of the first four slots spread over twelve
// values, which runs of four starting at a multiple of four read in order.
// Masked, a channel whose bit is clear keeps the source's value (its bits,
// as a copy would).
template <bool Masked>
__attribute__((target("avx2"))) void
brightnessWide(float *dst, const float *src, size_t total, int channels, int mask,
               const Brightness &scalar)
{
    // Twelve values a step, so that each run of four keeps its offsets and
    // factors in registers. The slots hold five floats: four load.
    const __m256d offsets = _mm256_cvtps_pd(_mm_loadu_ps(scalar.offset));
    const __m256d factors = _mm256_cvtps_pd(_mm_loadu_ps(scalar.brightness));
    const __m128i bits = _mm_set_epi32(-((mask >> 3) & 1), -((mask >> 2) & 1),
                                       -((mask >> 1) & 1), -(mask & 1));
    __m256d offset[3], factor[3];
    __m128 keep[3];
    switch (channels)
    {
    case 1:
        spreadSlots<1>(offsets, offset);
        spreadSlots<1>(factors, factor);
        spreadSlots<1>(bits, keep);
        break;
    case 2:
        spreadSlots<2>(offsets, offset);
        spreadSlots<2>(factors, factor);
        spreadSlots<2>(bits, keep);
        break;
    case 3:
        spreadSlots<3>(offsets, offset);
        spreadSlots<3>(factors, factor);
        spreadSlots<3>(bits, keep);
        break;
    default:
        spreadSlots<4>(offsets, offset);
        spreadSlots<4>(factors, factor);
        spreadSlots<4>(bits, keep);
        break;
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
    for (int k = 0; i + 4 <= total; i += 4, ++k)
    {
        const __m128 in = _mm_loadu_ps(src + i);
        const __m256d v = _mm256_cvtps_pd(in);
        const __m256d r = _mm256_mul_pd(_mm256_sub_pd(v, offset[k]), factor[k]);
        __m128 out = _mm256_cvtpd_ps(r);
        if (Masked)
            out = _mm_blendv_ps(in, out, keep[k]);
        _mm_storeu_ps(dst + i, out);
    }
    for (; i < total; ++i)
    {
        const int c = int(i % size_t(channels));
        dst[i] = !Masked || ((mask >> c) & 1) ? scalar(src[i], c) : src[i];
    }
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
        const size_t total = size_t(count) * size_t(channels);
        const Brightness scalar{myBrightness, myOffset};
        if (IM_ChannelMask::isAllChannels(mask, channels))
            brightnessWide<false>(destination, source, total, channels, mask, scalar);
        else
            brightnessWide<true>(destination, source, total, channels, mask, scalar);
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
