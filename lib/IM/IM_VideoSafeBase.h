#ifndef IM_VideoSafeBase_h
#define IM_VideoSafeBase_h

#include "UT_Color.h"

// The limits of one composite video standard (0 NTSC: YIQ, gamma 2.2;
// 1 PAL: YUV, gamma 2.8), and the test and the two corrections of one
// linear RGB colour against them.
class IM_VideoSafeBase
{
public:
    IM_VideoSafeBase() = default;
    virtual ~IM_VideoSafeBase();

    // Loads standard 0 or 1; false, nothing changed, for any other code.
    bool setVideoType(int standard);

    // value = value ^ (1 / gamma): linear to encoded.
    void gammaCorrect(float &value) const;
    // value = value ^ gamma: encoded to linear.
    void inverseGammaCorrect(float &value) const;

    // True when the encoded colour's chroma amplitude exceeds the chroma
    // limit or its luma plus chroma amplitude the composite limit. luma is
    // always set; chroma only for an unsafe colour. A colour with a
    // component that is negative, infinite or not a number counts as safe.
    bool isUnsafe(UT_Color color, float &luma, float &chroma) const;
    // For an unsafe colour: scales the linear components by one factor so
    // the colour just becomes safe, leaves it in RGB and answers true.
    bool reduceIntensity(UT_Color &color) const;
    // For an unsafe colour: pulls the encoded components towards the luma
    // (never past it, so a luma above the composite limit gives its grey),
    // leaves it in RGB and answers true.
    bool reduceSaturation(UT_Color &color) const;

    // The test and the chosen correction of a linear RGB colour whose
    // encoded components (value ^ (1 / gamma)) are given: the work of
    // reduceIntensity and reduceSaturation for callers that have the
    // encoded values at hand.
    bool limitEncoded(UT_Color &rgb, float r, float g, float b, bool reduceIntensity) const;
    // The encoded value of every level of an 8-bit or 16-bit channel
    // (levels 0 to top), built once per standard.
    const float *encodedLevels(int top) const;

    int getColorSpace() const { return myColorSpace; }
    float getGamma() const { return myGamma; }
    float getInverseGamma() const { return myInverseGamma; }
    float getChromaLimit() const { return myChromaLimit; }
    float getCompositeLimit() const { return myCompositeLimit; }

    // x ^ y rounded to single: 0 for x = 0, not a number for a negative or
    // infinite x.
    static float power(float x, float y);

private:
    bool testEncoded(float r, float g, float b, float &luma, float &chroma) const;

    int myVideoType = -1;
    int myColorSpace = UT_Color::RGB;
    float myGamma = 0.0f;
    float myInverseGamma = 0.0f;
    float myChromaLimit = 0.0f;
    float myChromaLimitSquared = 0.0f;
    float myCompositeLimit = 0.0f;
};

#endif
