#ifndef IM_TransformPointSample_h
#define IM_TransformPointSample_h

#include "IM_Transform.h"

// The transform by point sampling: every result pixel copies the source
// pixel under its centre mapped back (the position rounded down); a centre
// outside the source's window takes the backing colour.
class IM_TransformPointSample : public IM_Transform
{
public:
    IM_TransformPointSample();
    ~IM_TransformPointSample() override;

    bool getFilterMargins(int &x, int &y) const override;

    // Steps of (stepX, stepY) from pixel (x, y) outside the window
    // [windowX, windowMaxX] x [windowY, windowMaxY] to its last row or
    // column inside, rounded; 0 inside, and 0 or below for a zero step on
    // an axis it lies outside on or a count beyond int.
    static int stepsToWindow(int x, int y, int windowX, int windowY, int windowMaxX,
                             int windowMaxY, float stepX, float stepY);

protected:
    const BandKernel *getTransformBands() const override;
};

#endif
