#ifndef COP_ColorCurvesFilter_h
#define COP_ColorCurvesFilter_h

#include "IM_ApplyLUTFilter.h"

#include <cstddef>
#include <vector>

class FC_Curve;

// A look-up-table filter that maps each value through its channel's curve
// (red, green, blue, alpha, or the "other" curve for channels 4 and up) and
// then through the master curve.
class COP_ColorCurvesFilter : public IM_ApplyLUTFilter
{
public:
    enum
    {
        MASTER,
        RED,
        GREEN,
        BLUE,
        ALPHA,
        OTHER,
        CURVE_COUNT
    };

    // All channels, no curves.
    COP_ColorCurvesFilter();
    // The channel mask and a copy of each curve.
    COP_ColorCurvesFilter(const COP_ColorCurvesFilter &other);
    COP_ColorCurvesFilter &operator=(const COP_ColorCurvesFilter &) = delete;
    ~COP_ColorCurvesFilter() override;

    // Stores a copy of each of the six curves, indexed as above; the caller
    // keeps its own.
    void setCurves(const FC_Curve *const curves[CURVE_COUNT]);
    const FC_Curve *getCurve(int index) const { return myCurves[std::size_t(index)]; }

    // Values of channels outside the mask are copied. Until all six curves
    // are set every value is copied unchanged.
    void apply(float *destination, const float *source, int count, int channels) const override;
    IM_ApplyLUTFilter *clone() const override;

private:
    // The value through the curve: the curve evaluated at the value as a
    // time (within -1e6 to 1e6).
    static float map(const FC_Curve *curve, float value);
    bool hasAllCurves() const;

    std::vector<FC_Curve *> myCurves;
};

#endif
