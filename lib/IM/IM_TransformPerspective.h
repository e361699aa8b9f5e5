#ifndef IM_TransformPerspective_h
#define IM_TransformPerspective_h

#include "IM_Transform.h"

// The base of the corner-pin transforms: a projective matrix (row
// vectors, divided by the third component) that maps a source quad onto a
// destination quad. It keeps the destination quad, within which its
// kernels sample (every result pixel outside it is missed), maps regions
// with the division, and never merges with another transform. The checks,
// the weighted modes and the backing-colour fill of an empty source are
// the transform base's.
class IM_TransformPerspective : public IM_Transform
{
public:
    // 0 point sampling, 1 bilinear; null for another kind.
    static IM_TransformPerspective *create(int kind);
    ~IM_TransformPerspective() override;

    // Maps the source quad onto the destination quad (eight floats each,
    // x0, y0 .. x3, y3, corners in order around the quad; corner k goes to
    // corner k). False, with the operation unchanged, when a corner is not
    // finite, two corners of a quad coincide, three lie on one line, the
    // destination is not convex or its corners are out of order, or the
    // matrix cannot be inverted.
    bool setCorners(const float source[8], const float destination[8]);
    // The destination quad; all 0 until setCorners succeeds.
    const float *getCorners() const { return myCorners; }

    // A corner pin never merges with the operation that feeds it.
    IM_Op *combine(IM_Op *inputOp) override;
    // The window's corners divided through; a window that reaches the
    // projection's horizon gives the destination quad's bounding box.
    bool transformRegion(IM_Region &region) const override;
    // The destination quad clipped to the region, mapped back: the part of
    // the source that lands inside both. IM error 0 ("Couldn't invert
    // transform matrix") for a singular matrix, region untouched.
    bool inverseTransformRegion(IM_Region &region) const override;
    bool canCombineWith(const IM_Transform *input) override;

protected:
    explicit IM_TransformPerspective(int kind);

    float myCorners[8] = {0, 0, 0, 0, 0, 0, 0, 0};

private:
    float mySource[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // The sign of the third component over the source quad: positions
    // where it is 0 or of the other sign lie at or beyond the horizon.
    double myHorizonSign = 1.0;
};

#endif
