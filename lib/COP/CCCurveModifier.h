#ifndef CCCurveModifier_h
#define CCCurveModifier_h

#include "IM_ApplyLUTFilter.h"

#include <vector>

class FC_Curve;

// Confines a chain of look-up-table filters to a tone range: the inner
// filters are applied in order, then each value is blended back towards
// its source by the weight the tone curve gives at the source value,
// dst = src + (dst - src) * w. Channels outside the channel mask keep
// their source values. apply changes nothing but the destination (a
// private copy of the source is taken when the two are one array), so one
// modifier serves several threads at once.
class CCCurveModifier : public IM_ApplyLUTFilter
{
public:
    // No curve and no inner filters: every value is copied unchanged.
    CCCurveModifier();
    // Clones of the inner filters and a copy of the curve.
    CCCurveModifier(const CCCurveModifier &other);
    CCCurveModifier &operator=(const CCCurveModifier &) = delete;
    ~CCCurveModifier() override;

    // Takes the curve over (replacing one set before).
    void setCurve(FC_Curve *curve);
    const FC_Curve *getCurve() const { return myCurve; }
    // Takes the filter over and appends it to the inner filters.
    void addFilter(IM_ApplyLUTFilter *filter);
    const std::vector<IM_ApplyLUTFilter *> &getFilters() const { return myFilters; }

    void apply(float *destination, const float *source, int count, int channels) const override;
    // The same with the inner filters' exact transfers, for the tables of
    // integer images.
    void applyExact(float *destination, const float *source, int count,
                    int channels) const override;
    IM_ApplyLUTFilter *clone() const override;

    // The weight of the curve at a value (the value taken as a frame,
    // within -1e6 to 1e6); 0 where the curve has no float value.
    static float weight(const FC_Curve *curve, float value);

private:
    void run(float *destination, const float *source, int count, int channels,
             bool exact) const;

    FC_Curve *myCurve = nullptr;
    std::vector<IM_ApplyLUTFilter *> myFilters;
};

#endif
