/*
 * Gives the defaults for a filter that overrides only apply and clone: shareable, never cancelled
 * or merged, with exact values from apply itself.
 */
#include "IM_ApplyLUTFilter.h"

IM_ApplyLUTFilter::~IM_ApplyLUTFilter() = default;

void
IM_ApplyLUTFilter::applyExact(float *destination, const float *source, int count, int channels) const
{
    apply(destination, source, count, channels);
}

bool
IM_ApplyLUTFilter::canShare() const
{
    return true;
}

bool
IM_ApplyLUTFilter::isNoOp() const
{
    // Zero selects no slot, so IMapplyLUTChannels would only copy; the initial mask, ALL, gives
    // false.
    return myChannelMask == 0;
}

bool
IM_ApplyLUTFilter::cancels(const IM_ApplyLUTFilter *) const
{
    return false;
}

IM_ApplyLUTFilter *
IM_ApplyLUTFilter::merge(const IM_ApplyLUTFilter *) const
{
    return nullptr;
}

void
IM_ApplyLUTFilter::updateImgDesc(IM_ImgDesc &) const
{
}
