/*
 * Offers inversion as a lookup filter that can be cloned; without clamping, applying it twice
 * restores a value up to rounding.
 */
#ifndef IM_InverseFilter_h
#define IM_InverseFilter_h

#include "IM_ApplyLUTFilter.h"

// 1 - v on the selected channels; no clamping.
class IM_InverseFilter : public IM_ApplyLUTFilter
{
public:
    IM_InverseFilter();
    IM_InverseFilter(const IM_InverseFilter &other);
    ~IM_InverseFilter() override;

    void apply(float *destination, const float *source, int count, int channels) const override;
    IM_ApplyLUTFilter *clone() const override;
};

#endif
