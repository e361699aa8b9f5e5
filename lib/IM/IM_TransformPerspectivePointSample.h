#ifndef IM_TransformPerspectivePointSample_h
#define IM_TransformPerspectivePointSample_h

#include "IM_TransformPerspective.h"

// The corner pin by point sampling: a result pixel inside the destination
// quad takes the source pixel under its mapped centre.
class IM_TransformPerspectivePointSample : public IM_TransformPerspective
{
public:
    IM_TransformPerspectivePointSample();
    ~IM_TransformPerspectivePointSample() override;

    bool getFilterMargins(int &x, int &y) const override;

protected:
    const BandKernel *getTransformBands() const override;
};

#endif
