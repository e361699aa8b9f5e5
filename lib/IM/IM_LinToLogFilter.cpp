#include "IM_LinToLogFilter.h"

#include "IM_ImgDesc.h"

#include <cmath>

namespace {

// 1023 / 65535, the top code value.
const float theTopCode = 1023.0f / 65535.0f;

float
clampCode(double r)
{
    if (r > theTopCode)
        return theTopCode;
    if (r < 0.0)
        return 0.0f;
    return float(r);
}

} // namespace

IM_LinToLogFilter::IM_LinToLogFilter()
{
    for (int k = 0; k < 3; ++k)
        setChannel(k, 95.0f / 65535.0f, 685.0f / 65535.0f, 1.0f, 1.0f, 0.6f);
}

IM_LinToLogFilter::IM_LinToLogFilter(const IM_LinToLogFilter &other) = default;

IM_LinToLogFilter::~IM_LinToLogFilter() = default;

void
IM_LinToLogFilter::setChannel(int k, float referenceBlack, float referenceWhite,
                              float linearWhite, float displayGamma, float filmGamma)
{
    if (k < 0 || k > 2)
        return;
    myReferenceBlack[k] = referenceBlack;
    myReferenceWhite[k] = referenceWhite;
    myLinearWhite[k] = linearWhite;
    myDisplayGamma[k] = displayGamma;
    myFilmGamma[k] = filmGamma;
    const double s = 0.002 / double(filmGamma);
    const float t = float(std::pow(10.0, s * (double(referenceBlack) * 65535.0 -
                                              double(referenceWhite) * 65535.0)));
    const float tp = float(std::pow(double(t), double(displayGamma) / 1.7));
    const double gain = double(linearWhite) / (1.0 - double(tp));
    myOffset[k] = float(gain - double(linearWhite));
    myInverseGain[k] = float(1.0 / double(float(gain)));
    myLogScale[k] = float(double(float(1.0 / s)) * double(float(1.0 / 65535.0)));
    myExponent[k] = float(1.7 / double(displayGamma));
}

bool
IM_LinToLogFilter::getChannel(int k, float &referenceBlack, float &referenceWhite,
                              float &linearWhite, float &displayGamma, float &filmGamma) const
{
    if (k < 0 || k > 2)
        return false;
    referenceBlack = myReferenceBlack[k];
    referenceWhite = myReferenceWhite[k];
    linearWhite = myLinearWhite[k];
    displayGamma = myDisplayGamma[k];
    filmGamma = myFilmGamma[k];
    return true;
}

double
IM_LinToLogFilter::convert(int c, double v) const
{
    const double x = (v + myOffset[c]) * myInverseGain[c];
    const float p = float(std::pow(x, double(myExponent[c])));
    return double(myReferenceWhite[c]) + double(myLogScale[c]) * std::log10(double(p));
}

void
IM_LinToLogFilter::apply(float *destination, const float *source, int count, int channels) const
{
    if (count <= 0 || channels <= 0)
        return;
    float low[3];
    for (int k = 0; k < 3; ++k)
        low[k] = clampCode(convert(k, 0.0));
    const int mask = getChannelMask();
    bool selected[3];
    for (int k = 0; k < 3; ++k)
        selected[k] = k < channels && ((mask >> k) & 1);
    const int64_t total = int64_t(count) * channels;
    for (int c = 0; c < channels; ++c)
    {
        if (c < 3 && selected[c])
        {
            for (int64_t i = c; i < total; i += channels)
            {
                const float v = source[i];
                destination[i] = v <= 0.0f ? low[c] : clampCode(convert(c, v));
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
IM_LinToLogFilter::clone() const
{
    return new IM_LinToLogFilter(*this);
}

void
IM_LinToLogFilter::updateImgDesc(IM_ImgDesc &result) const
{
    result.setDataKind(IM_ImgDesc::LOG);
    result.setLogValues(myReferenceBlack[0], myReferenceWhite[0], myLinearWhite[0],
                        myDisplayGamma[0], myFilmGamma[0], result.getSoftClip());
}
