#ifndef LO_SatValSquare_h
#define LO_SatValSquare_h

#include "LO_RenderedImg.h"

// The saturations (growing to the right) and values (growing upward) of
// one hue, as the saturation-value picker reads its pointer: the colour
// under the pointer is the colour it picks.
class LO_SatValSquare : public LO_RenderedImg
{
public:
    LO_SatValSquare(LO_Attributes *attributes, float hue, unsigned kind);
    ~LO_SatValSquare() override;

    // Degrees; a change below 0.00001 keeps the image.
    void setHue(float hue) { setTracked(myHue, hue); }
    float getHue() const { return myHue; }

    void getNaturalSize(int &width, int &height) override;
    void renderLine(float *rgb, float uStart, float uStep, float v, int count) override;

private:
    float myHue;
};

#endif
