#ifndef IM_TransformPerspectiveBilinear_h
#define IM_TransformPerspectiveBilinear_h

#include "IM_TransformPerspective.h"

// The corner pin by bilinear interpolation at pixel centres, as the affine
// bilinear transform samples: a result pixel inside the destination quad
// blends the four source pixels whose centres surround its mapped centre,
// the backing colour standing in for those outside the source's window.
class IM_TransformPerspectiveBilinear : public IM_TransformPerspective
{
public:
    IM_TransformPerspectiveBilinear();
    ~IM_TransformPerspectiveBilinear() override;

    bool getFilterMargins(int &x, int &y) const override;

protected:
    const BandKernel *getTransformBands() const override;
};

#endif
