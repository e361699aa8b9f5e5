#ifndef IM_LinToLogFilter_h
#define IM_LinToLogFilter_h

#include "IM_ApplyLUTFilter.h"

// Converts linear light into film log values of 10-bit scans, carried as
// code value / 65535 (0 to 1023 / 65535): per channel a reference black and
// white (code value / 65535), the linear value of the reference white, a
// display gamma and a film gamma; one code value is 0.002 of density.
// Channels 0 to 2 are converted where the mask selects them; every other
// channel passes unchanged. With the same values it inverts
// IM_LogToLinFilter without soft clip. Values that make a divisor zero give
// non-finite results, never an error.
class IM_LinToLogFilter : public IM_ApplyLUTFilter
{
public:
    IM_LinToLogFilter();
    IM_LinToLogFilter(const IM_LinToLogFilter &other);
    ~IM_LinToLogFilter() override;

    // Stores one channel's values (channel 0 to 2; others are ignored) and
    // derives its constants.
    void setChannel(int channel, float referenceBlack, float referenceWhite, float linearWhite,
                    float displayGamma, float filmGamma);
    // The values stored for channel 0 to 2, as setChannel took them; false
    // for another channel.
    bool getChannel(int channel, float &referenceBlack, float &referenceWhite,
                    float &linearWhite, float &displayGamma, float &filmGamma) const;

    // Float images are converted from a polynomial logarithm, within a
    // small fraction of a code value of the library's power and log10,
    // which the tables of integer images (applyExact) use.
    void apply(float *destination, const float *source, int count, int channels) const override;
    void applyExact(float *destination, const float *source, int count, int channels) const override;
    IM_ApplyLUTFilter *clone() const override;
    // The result holds log data with channel 0's conversion values.
    void updateImgDesc(IM_ImgDesc &result) const override;

private:
    // The conversion of a value above 0 in channel c, not clamped.
    double convert(int c, double v) const;

    float myReferenceBlack[3];
    float myReferenceWhite[3];
    float myLinearWhite[3];
    float myFilmGamma[3];
    float myLogScale[3];
    float myDisplayGamma[3];
    float myExponent[3];
    float myInverseGain[3];
    float myOffset[3];
};

#endif
