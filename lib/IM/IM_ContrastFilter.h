/*
 * Declares a filter that spreads or squeezes values about a pivot, set separately for each slot.
 */
#ifndef IM_ContrastFilter_h
#define IM_ContrastFilter_h

#include "IM_ApplyLUTFilter.h"

// pivot + (v - pivot) * contrast per slot; no clamping.
class IM_ContrastFilter : public IM_ApplyLUTFilter
{
public:
    IM_ContrastFilter();
    IM_ContrastFilter(const IM_ContrastFilter &other);
    ~IM_ContrastFilter() override;

    // Slots outside 0 to 4 are ignored.
    void setContrast(int slot, float value);
    void setPivot(int slot, float value);
    // A slot out of range reads as 1 here and as 0 from getPivot, the values of an unset slot.
    float getContrast(int slot) const;
    float getPivot(int slot) const;

    void apply(float *destination, const float *source, int count, int channels) const override;
    IM_ApplyLUTFilter *clone() const override;

private:
    float myContrast[IM_LUT_SLOTS];
    float myPivot[IM_LUT_SLOTS];
};

#endif
