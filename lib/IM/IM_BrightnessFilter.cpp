#include "IM_BrightnessFilter.h"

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
    IMapplyLUTChannels(destination, source, count, channels, getChannelMask(),
                       Brightness{myBrightness, myOffset});
}

IM_ApplyLUTFilter *
IM_BrightnessFilter::clone() const
{
    return new IM_BrightnessFilter(*this);
}
