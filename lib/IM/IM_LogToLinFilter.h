#ifndef IM_LogToLinFilter_h
#define IM_LogToLinFilter_h

#include "IM_ApplyLUTFilter.h"

// Converts film log values of 10-bit scans (code value / 65535, clamped to
// codes 0 to 1023) into linear light: per channel a reference black and
// white, the linear value of the reference white, a display gamma, a film
// gamma and a soft-clip width; one code value is 0.002 of density. With
// the soft-clip switch on, codes above the reference white less the width
// bend into a knee that reaches the linear white five widths above that
// break point. Channels 0 to 2 are converted where the mask selects them;
// every other channel passes unchanged. With the same values and the knee
// off it inverts IM_LinToLogFilter. Values that make a divisor zero give
// non-finite results, never an error.
class IM_LogToLinFilter : public IM_ApplyLUTFilter
{
public:
    IM_LogToLinFilter();
    IM_LogToLinFilter(const IM_LogToLinFilter &other);
    ~IM_LogToLinFilter() override;

    // Stores one channel's values (channel 0 to 2; others are ignored):
    // black and white as code value / 65535, the soft clip in code values.
    void setChannel(int channel, float referenceBlack, float referenceWhite, float linearWhite,
                    float displayGamma, float filmGamma, float softClip);
    void setDoSoftClip(bool on) { myDoSoftClip = on; }
    bool getDoSoftClip() const { return myDoSoftClip; }
    // The values stored for channel 0 to 2, in setChannel's units; false
    // for another channel.
    bool getChannel(int channel, float &referenceBlack, float &referenceWhite,
                    float &linearWhite, float &displayGamma, float &filmGamma,
                    float &softClip) const;

    void apply(float *destination, const float *source, int count, int channels) const override;
    IM_ApplyLUTFilter *clone() const override;
    // The result holds linear data with channel 0's conversion values.
    void updateImgDesc(IM_ImgDesc &result) const override;

private:
    // The linear value of code value x in channel c.
    float convert(int c, double x) const;

    float myReferenceBlack[3];
    float myReferenceWhite[3];
    float myLinearWhite[3];
    float myDisplayGamma[3];
    float myExponent[3];
    float myFilmGamma[3];
    float myDensityScale[3];
    float mySoftClip[3];
    float mySoftClipExponent[3];
    float myBreakPoint[3];
    float myGain[3];
    float myOffset[3];
    float myKneeOffset[3];
    float myKneeGain[3];
    bool myDoSoftClip;
};

#endif
