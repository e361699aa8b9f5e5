#ifndef IM_TransformBilinear_h
#define IM_TransformBilinear_h

#include "IM_Transform.h"

// The transform by bilinear interpolation at pixel centres: the result
// pixel centre is mapped back and the four source pixels whose centres
// surround it are blended; a neighbour outside the source's window is the
// backing colour. Identity and whole-pixel translations copy exactly.
class IM_TransformBilinear : public IM_Transform
{
public:
    IM_TransformBilinear();
    ~IM_TransformBilinear() override;

    bool getFilterMargins(int &x, int &y) const override;

    // Steps of (dx, dy) from pixel (px, py) outside the window [x0, x1] x
    // [y0, y1] until it has reached the window on every axis it lies
    // outside on, rounded; 0 inside, 0 or below for a zero step there.
    static int stepsToWindow(int px, int py, int x0, int y0, int x1, int y1, float dx, float dy);

protected:
    const BandKernel *getTransformBands() const override;
};

#endif
