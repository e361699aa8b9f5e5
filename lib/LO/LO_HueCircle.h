#ifndef LO_HueCircle_h
#define LO_HueCircle_h

#include "LO_RenderedImg.h"

// A colour wheel: hue by angle (counter-clockwise from the right, plus the
// hue offset), saturation by radius when radial saturation is on (else
// full), the background colour outside. The circle keeps round in a
// non-square image by fitting the smaller side.
class LO_HueCircle : public LO_RenderedImg
{
public:
    LO_HueCircle(LO_Attributes *attributes, float hueOffset, bool radialSaturation,
                 unsigned kind);
    ~LO_HueCircle() override;

    // Degrees; a change below 0.00001 keeps the image.
    void setHueOffset(float offset) { setTracked(myHueOffset, offset); }
    float getHueOffset() const { return myHueOffset; }
    bool hasRadialSaturation() const { return myRadialSaturation; }

    void getNaturalSize(int &width, int &height) override;
    bool renderImage(RE_Render *r, int x, int y, int width, int height, void *data) override;

private:
    float myHueOffset;
    bool myRadialSaturation;
};

#endif
