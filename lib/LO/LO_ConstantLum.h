#ifndef LO_ConstantLum_h
#define LO_ConstantLum_h

#include "LO_RenderedImg.h"

// The plane of one luminance in the colour class's CLU space: the colours
// of the plane that exist in RGB, the background colour elsewhere. The
// luminance is 0.5 until set.
class LO_ConstantLum : public LO_RenderedImg
{
public:
    LO_ConstantLum(LO_Attributes *attributes, unsigned kind);
    ~LO_ConstantLum() override;

    // A change below 0.00001 keeps the image.
    void setLuminance(float luminance) { setTracked(myLuminance, luminance); }
    float getLuminance() const { return myLuminance; }

    void getNaturalSize(int &width, int &height) override;
    void renderLine(float *rgb, float uStart, float uStep, float v, int count) override;

private:
    float myLuminance = 0.5f;
};

#endif
