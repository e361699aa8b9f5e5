#ifndef LO_TwoHueCircles_h
#define LO_TwoHueCircles_h

#include "LO_RenderedImg.h"

// Two fully saturated colour wheels in one: an inner disc and an outer
// ring, each turned by its own hue offset, with a circle drawn on their
// border.
class LO_TwoHueCircles : public LO_RenderedImg
{
public:
    LO_TwoHueCircles(LO_Attributes *attributes, float outerHueOffset, float innerHueOffset,
                     float innerRadiusRatio, unsigned kind);
    ~LO_TwoHueCircles() override;

    // Degrees; a change below 0.00001 keeps the image.
    void setOuterHueOffset(float offset) { setTracked(myOuterHueOffset, offset); }
    float getOuterHueOffset() const { return myOuterHueOffset; }
    void setInnerHueOffset(float offset) { setTracked(myInnerHueOffset, offset); }
    float getInnerHueOffset() const { return myInnerHueOffset; }
    float getInnerRadiusRatio() const { return myInnerRadiusRatio; }

    void getNaturalSize(int &width, int &height) override;
    void draw(RE_Render *r, int x, int y, int width, int height, void *data) override;
    bool renderImage(RE_Render *r, int x, int y, int width, int height, void *data) override;

private:
    float myOuterHueOffset;
    float myInnerHueOffset;
    float myInnerRadiusRatio;
};

#endif
