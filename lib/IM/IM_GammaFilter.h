#ifndef IM_GammaFilter_h
#define IM_GammaFilter_h

#include "IM_ApplyLUTFilter.h"

// Raises every selected channel value to a per-slot power. Negative values
// are mirrored through zero (-v gives -(v^e)); integral exponents are exact
// repeated products. Float images get the power of finite non-zero values
// to a finite non-integral exponent in single precision, within one unit
// in the last place of the value rounded from double precision; the
// tables of integer images (applyExact) and every other case are computed
// in double precision. It holds exponents, not gammas: setGamma stores 1/g.
// It can also scale the result's video gamma and display gamma, so that a
// conversion records the encoding it produced.
class IM_GammaFilter : public IM_ApplyLUTFilter
{
public:
    IM_GammaFilter();
    IM_GammaFilter(const IM_GammaFilter &other);
    ~IM_GammaFilter() override;

    // The exponent of a slot becomes 1/gamma, or 10000 for a gamma below
    // 0.0001 (zero and negative gammas included); a NaN gamma gives a NaN
    // exponent. Slots outside 0 to 4 are ignored.
    void setGamma(int slot, float gamma);
    void setExponent(int slot, float exponent);
    float getExponent(int slot) const;
    // Turns the scaling of the result's video (display) gamma on, by the
    // factor.
    void setVideoGammaScale(float factor);
    void setDisplayGammaScale(float factor);

    void apply(float *destination, const float *source, int count, int channels) const override;
    void applyExact(float *destination, const float *source, int count, int channels) const override;
    IM_ApplyLUTFilter *clone() const override;
    void updateImgDesc(IM_ImgDesc &result) const override;

private:
    float myExponent[IM_LUT_SLOTS];
    bool myVideoGammaOn;
    float myVideoGammaFactor;
    bool myDisplayGammaOn;
    float myDisplayGammaFactor;
};

#endif
