#ifndef IM_MultiplyFilter_h
#define IM_MultiplyFilter_h

#include "IM_ApplyLUTFilter.h"

// factor * v per slot; no clamping. Factors within 0.00001 of 1 change
// nothing; a multiply that undoes the one before it cancels it, and two
// multiplies with the same channel mask merge into one.
class IM_MultiplyFilter : public IM_ApplyLUTFilter
{
public:
    IM_MultiplyFilter();
    IM_MultiplyFilter(const IM_MultiplyFilter &other);
    ~IM_MultiplyFilter() override;

    // Slots outside 0 to 4 are ignored.
    void setFactor(int slot, float value);
    float getFactor(int slot) const;

    void apply(float *destination, const float *source, int count, int channels) const override;
    // True for mask 0, and when every factor lies within 0.00001 of 1.
    bool isNoOp() const override;
    // True when previous is a multiply with the same channel mask and, in
    // every slot, factor * previous factor lies within 0.00001 of 1.
    bool cancels(const IM_ApplyLUTFilter *previous) const override;
    // A multiply by the products of the factors, when other is a multiply
    // with the same channel mask; else null.
    IM_ApplyLUTFilter *merge(const IM_ApplyLUTFilter *other) const override;
    IM_ApplyLUTFilter *clone() const override;

private:
    float myFactor[IM_LUT_SLOTS];
};

#endif
