/*
 * Turns film log codes into linear light with a power curve whose constants setChannel works out
 * in advance for each channel. apply clamps a sample to codes 0 to 1023 and hands it to convert,
 * which picks the straight curve or the soft-clip knee. Reference points are held as code values
 * inside the object and scaled by 65535 on the way in and out.
 */
#include "IM_LogToLinFilter.h"

#include "IM_ImgDesc.h"

#include <cmath>

namespace {

// 1023 / 65535, the top code value.
const float theTopCode = 1023.0f / 65535.0f;

// (10 ^ (d * scale)) ^ exponent, each power rounded to float.
float
density(double d, float scale, float exponent)
{
    const float t = float(std::pow(10.0, d * double(scale)));
    return float(std::pow(double(t), double(exponent)));
}

} // namespace

IM_LogToLinFilter::IM_LogToLinFilter() : myDoSoftClip(false)
{
    for (int k = 0; k < 3; ++k)
        setChannel(k, 95.0f / 65535.0f, 685.0f / 65535.0f, 1.0f, 1.0f, 0.6f, 0.0f);
}

IM_LogToLinFilter::IM_LogToLinFilter(const IM_LogToLinFilter &other) = default;

IM_LogToLinFilter::~IM_LogToLinFilter() = default;

void
IM_LogToLinFilter::setChannel(int k, float referenceBlack, float referenceWhite,
                              float linearWhite, float displayGamma, float filmGamma,
                              float softClip)
{
    if (k < 0 || k > 2)
        return;
    const float black = float(double(referenceBlack) * 65535.0);
    const float white = float(double(referenceWhite) * 65535.0);
    myReferenceBlack[k] = black;
    myReferenceWhite[k] = white;
    myLinearWhite[k] = linearWhite;
    myDisplayGamma[k] = displayGamma;
    myFilmGamma[k] = filmGamma;
    mySoftClip[k] = softClip;
    myExponent[k] = float(double(displayGamma) / 1.7);
    myDensityScale[k] = float(0.002 / double(filmGamma));
    mySoftClipExponent[k] = float(double(softClip) / 100.0);
    // The curve is gain * t - offset, where t is 1 at white and tp at black, so black maps to 0
    // and white to linearWhite. The constructor's values give a power of ten of -590 * 0.002 / 0.6
    // = -1.967, then tp = 0.0697, gain = 1.0749 and offset = 0.0749.
    const float tp = density(double(black) - double(white), myDensityScale[k], myExponent[k]);
    const double gain = double(linearWhite) / (1.0 - double(tp));
    myGain[k] = float(gain);
    myOffset[k] = float(gain - double(linearWhite));
    myBreakPoint[k] = float(double(white) - double(softClip));
    const float q = density(double(myBreakPoint[k]) - double(white), myDensityScale[k],
                            myExponent[k]);
    // The value of the straight curve at the break point, so that the knee starts where the curve
    // stops.
    myKneeOffset[k] = float(double(myGain[k]) * double(q) - double(myOffset[k]));
    // Scales the knee to reach linearWhite five widths past the break point. With white 685 and
    // width 10 the knee starts at 675, and at code 725 its power is 50 ^ 0.1 = 1.479, which is p.
    // Width 0 gives pow(0, 0) = 1 and a gain of about 0, a flat knee at the linear white.
    const float p = float(std::pow(5.0 * double(softClip), double(softClip) / 100.0));
    myKneeGain[k] = float((double(linearWhite) - double(myKneeOffset[k])) / double(p));
}

bool
IM_LogToLinFilter::getChannel(int k, float &referenceBlack, float &referenceWhite,
                              float &linearWhite, float &displayGamma, float &filmGamma,
                              float &softClip) const
{
    if (k < 0 || k > 2)
        return false;
    referenceBlack = float(double(myReferenceBlack[k]) / 65535.0);
    referenceWhite = float(double(myReferenceWhite[k]) / 65535.0);
    linearWhite = myLinearWhite[k];
    displayGamma = myDisplayGamma[k];
    filmGamma = myFilmGamma[k];
    softClip = mySoftClip[k];
    return true;
}

float
IM_LogToLinFilter::convert(int c, double x) const
{
    // Strictly above the break point, so the base of the power is positive; the point itself takes
    // the straight curve.
    if (myDoSoftClip && x > double(myBreakPoint[c]))
    {
        const float p =
            float(std::pow(x - double(myBreakPoint[c]), double(mySoftClipExponent[c])));
        return float(double(myKneeOffset[c]) + double(myKneeGain[c]) * double(p));
    }
    const float t = density(x - double(myReferenceWhite[c]), myDensityScale[c], myExponent[c]);
    return float(double(myGain[c]) * double(t) - double(myOffset[c]));
}

void
IM_LogToLinFilter::apply(float *destination, const float *source, int count, int channels) const
{
    if (count <= 0 || channels <= 0)
        return;
    float low[3], high[3];
    for (int k = 0; k < 3; ++k)
    {
        low[k] = convert(k, 0.0);
        high[k] = convert(k, 1023.0);
    }
    const int mask = getChannelMask();
    const int64_t total = int64_t(count) * channels;
    for (int c = 0; c < channels; ++c)
    {
        if (c < 3 && ((mask >> c) & 1))
        {
            for (int64_t i = c; i < total; i += channels)
            {
                // The sample is read before its slot is written, so destination may be source. A
                // NaN fails both clamp tests and goes through convert.
                const float v = source[i];
                destination[i] = v <= 0.0f         ? low[c]
                                 : v >= theTopCode ? high[c]
                                                   : convert(c, double(v) * 65535.0);
            }
        }
        else if (destination != source)
        {
            for (int64_t i = c; i < total; i += channels)
                destination[i] = source[i];
        }
    }
}

IM_ApplyLUTFilter *
IM_LogToLinFilter::clone() const
{
    return new IM_LogToLinFilter(*this);
}

void
IM_LogToLinFilter::updateImgDesc(IM_ImgDesc &result) const
{
    result.setDataKind(IM_ImgDesc::LINEAR);
    // The soft clip is read from the description and put back, so that value stays as it was.
    result.setLogValues(float(double(myReferenceBlack[0]) / 65535.0),
                        float(double(myReferenceWhite[0]) / 65535.0), myLinearWhite[0],
                        myDisplayGamma[0], myFilmGamma[0], result.getSoftClip());
}
