#ifndef IM_ChromaKey_h
#define IM_ChromaKey_h

#include "IM_KeyOp.h"
#include "UT_Color.h"

// Pulls a key from a range of colours: each pixel's red, green and blue
// become hue, saturation and lightness, and the distance of each outside
// the range from the low to the high colour, over its softness, gives the
// key: 1 inside the range, falling linearly to 0 one softness outside it.
// A bound below 0 switches its component off; a grey pixel has no hue
// distance; a low hue at or above the high hue is a range through 0.
class IM_ChromaKey : public IM_KeyOp
{
public:
    IM_ChromaKey() = default;
    ~IM_ChromaKey() override;

    // Each colour is kept in HSL.
    void setHighColor(const UT_Color &color);
    void setLowColor(const UT_Color &color);
    // Hue softness in degrees, then saturation and lightness softness.
    void setSoftness(const UT_Color &color);
    const UT_Color &getHighColor() const { return myHigh; }
    const UT_Color &getLowColor() const { return myLow; }
    const UT_Color &getSoftness() const { return mySoftness; }

    // The key of an HSL pixel for the range and softness (component
    // triples in HSL order).
    static float computeKey(const float hsl[3], const float low[3], const float high[3],
                            const float softness[3]);

    IM_MaskOpLine *createLine(int resultDepth, int sourceDepth, int maskDepth, int maskMode,
                              int lastLine, int firstLine) override;

protected:
    float backingKey(const float rgb[3]) const override;

private:
    UT_Color myHigh;
    UT_Color myLow;
    UT_Color mySoftness;
};

#endif
