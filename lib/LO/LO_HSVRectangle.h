#ifndef LO_HSVRectangle_h
#define LO_HSVRectangle_h

#include "LO_RenderedImg.h"

// Every hue from left to right (0 to 360), fading to white in the upper
// half and to black in the lower half.
class LO_HSVRectangle : public LO_RenderedImg
{
public:
    LO_HSVRectangle(LO_Attributes *attributes, unsigned kind);
    ~LO_HSVRectangle() override;

    void getNaturalSize(int &width, int &height) override;
    void renderLine(float *rgb, float uStart, float uStep, float v, int count) override;
};

#endif
