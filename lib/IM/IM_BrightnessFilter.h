/*
 * Declares a filter that shifts and scales samples with one pair of values per slot. The setters
 * fill two arrays, which apply only reads and clone copies.
 */
#ifndef IM_BrightnessFilter_h
#define IM_BrightnessFilter_h

#include "IM_ApplyLUTFilter.h"

// (v - offset) * brightness per slot, subtraction first; no clamping.
class IM_BrightnessFilter : public IM_ApplyLUTFilter
{
public:
    IM_BrightnessFilter();
    IM_BrightnessFilter(const IM_BrightnessFilter &other);
    ~IM_BrightnessFilter() override;

    // Slots outside 0 to 4 are ignored.
    void setBrightness(int slot, float value);
    void setOffset(int slot, float value);
    float getBrightness(int slot) const;
    float getOffset(int slot) const;

    void apply(float *destination, const float *source, int count, int channels) const override;
    IM_ApplyLUTFilter *clone() const override;

private:
    // Offset 0.25 with brightness 2 turns 0.75 into 1.
    float myBrightness[IM_LUT_SLOTS];
    float myOffset[IM_LUT_SLOTS];
};

#endif
