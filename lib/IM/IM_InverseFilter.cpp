/*
 * Subtracts values from 1, in a single pass when every channel is selected and through the shared
 * per-channel helper otherwise.
 */
#include "IM_InverseFilter.h"

#include <cstdint>

namespace {

struct Inverse
{
    // The subtraction is done in double and rounded to float once; 1.5 gives -0.5.
    float operator()(float v, int) const { return float(1.0 - double(v)); }
};

} // namespace

IM_InverseFilter::IM_InverseFilter() = default;

IM_InverseFilter::IM_InverseFilter(const IM_InverseFilter &other) = default;

IM_InverseFilter::~IM_InverseFilter() = default;

void
IM_InverseFilter::apply(float *destination, const float *source, int count, int channels) const
{
    if (count > 0 && channels > 0 && IM_ChannelMask::isAllChannels(getChannelMask(), channels))
    {
        // Every value alike: one run.
        const int64_t total = int64_t(count) * channels;
        const Inverse inverse;
        // The index is 64-bit because count times channels can exceed an int.
        for (int64_t i = 0; i < total; ++i)
            destination[i] = inverse(source[i], 0);
        return;
    }
    IMapplyLUTChannels(destination, source, count, channels, getChannelMask(), Inverse());
}

IM_ApplyLUTFilter *
IM_InverseFilter::clone() const
{
    return new IM_InverseFilter(*this);
}
