/*
 * Scales samples about a pivot: the filter keeps a contrast and a pivot for each slot and passes
 * both arrays in a small functor to IMapplyLUTChannels.
 */
#include "IM_ContrastFilter.h"

namespace {

struct Contrast
{
    // Borrowed from the filter's arrays, so the functor must not outlive the filter.
    const float *contrast;
    const float *pivot;
    float operator()(float v, int s) const
    {
        // Computed in double and rounded to float once: with contrast 2 and pivot 0.5, 0.75 gives
        // 1.0.
        const double p = pivot[s];
        return float(p + (double(v) - p) * contrast[s]);
    }
};

} // namespace

IM_ContrastFilter::IM_ContrastFilter()
{
    // Contrast 1 about pivot 0 leaves values as they are.
    for (int k = 0; k < IM_LUT_SLOTS; ++k)
    {
        myContrast[k] = 1.0f;
        myPivot[k] = 0.0f;
    }
}

IM_ContrastFilter::IM_ContrastFilter(const IM_ContrastFilter &other) = default;

IM_ContrastFilter::~IM_ContrastFilter() = default;

void
IM_ContrastFilter::setContrast(int slot, float value)
{
    if (slot >= 0 && slot < IM_LUT_SLOTS)
        myContrast[slot] = value;
}

void
IM_ContrastFilter::setPivot(int slot, float value)
{
    if (slot >= 0 && slot < IM_LUT_SLOTS)
        myPivot[slot] = value;
}

float
IM_ContrastFilter::getContrast(int slot) const
{
    return slot >= 0 && slot < IM_LUT_SLOTS ? myContrast[slot] : 1.0f;
}

float
IM_ContrastFilter::getPivot(int slot) const
{
    return slot >= 0 && slot < IM_LUT_SLOTS ? myPivot[slot] : 0.0f;
}

void
IM_ContrastFilter::apply(float *destination, const float *source, int count, int channels) const
{
    IMapplyLUTChannels(destination, source, count, channels, getChannelMask(),
                       Contrast{myContrast, myPivot});
}

IM_ApplyLUTFilter *
IM_ContrastFilter::clone() const
{
    // The copy has its own arrays, so later changes to either filter do not reach the other.
    return new IM_ContrastFilter(*this);
}
