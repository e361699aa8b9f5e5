#ifndef LO_Gradient_h
#define LO_Gradient_h

#include "LO_RenderedImg.h"

class UT_Color;
class UT_Gradient;

// A colour ramp along the image (upward when vertical, to the right
// otherwise), one sample per row or column: one channel is a grey level,
// two a grey level and its alpha, three RGB and four RGB and alpha. Ramps
// with alpha are shown over a checkerboard of 16-pixel squares.
class LO_Gradient : public LO_RenderedImg
{
public:
    // A ramp the look does not own.
    LO_Gradient(UT_Gradient *gradient, LO_Attributes *attributes, bool vertical,
                unsigned kind);
    // An owned ramp between two colours interpolated in that colour space.
    LO_Gradient(int space, const UT_Color &start, const UT_Color &end,
                LO_Attributes *attributes, bool vertical, unsigned kind);
    // Deletes an owned ramp.
    ~LO_Gradient() override;

    bool renderImage(RE_Render *r, int x, int y, int width, int height, void *data) override;
    // Deletes the current ramp when owned and takes the new one; callers
    // mark the look dirty.
    virtual void setGradient(UT_Gradient *gradient, bool owns);
    UT_Gradient *getGradient() const { return myGradient; }
    bool isVertical() const { return myVertical; }

private:
    // n pixels of image row r over the checkerboard: one sample for the
    // whole row, or one per pixel.
    static void compose(float *out, const float *rgb, const float *alpha, int row, int n,
                        bool oneSample);

    UT_Gradient *myGradient = nullptr;
    bool myOwnsGradient = false;
    bool myVertical;
};

#endif
