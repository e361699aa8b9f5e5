#ifndef IM_PosterizeFilter_h
#define IM_PosterizeFilter_h

#include "IM_ApplyLUTFilter.h"

// Cuts 0 to 1 into L equal bins and maps every selected value to the
// centre of its bin: k / L + 1 / 2L for k = floor toward zero of v L, and
// the top bin from 1 on. Values below 0 fall into negative bins; NaN stays
// NaN. A level count below 1 (or NaN) counts as 1.
class IM_PosterizeFilter : public IM_ApplyLUTFilter
{
public:
    IM_PosterizeFilter();
    IM_PosterizeFilter(const IM_PosterizeFilter &other);
    ~IM_PosterizeFilter() override;

    void setLevels(float levels) { myLevels = levels; }
    float getLevels() const { return myLevels; }

    void apply(float *destination, const float *source, int count, int channels) const override;
    IM_ApplyLUTFilter *clone() const override;

private:
    float myLevels;
};

#endif
