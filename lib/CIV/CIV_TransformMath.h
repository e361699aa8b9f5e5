#ifndef CIV_TransformMath_h
#define CIV_TransformMath_h

#include "UT_Matrix3.h"

// The transform the viewer's transform handles edit, in view pixels of the
// handles' rectangle: the order (0 to 5, as the transform nodes' "order"
// menu: "Scale, Rotate, Translate", "Rotate, Scale, Translate", "Translate,
// Scale, Rotate", "Translate, Rotate, Scale", "Scale, Translate, Rotate",
// "Rotate, Translate, Scale"; any other value works as 0), the angle in
// degrees counter-clockwise, the scale, the offset and the pivot.
struct CIV_TransformValues
{
    int order = 0;
    float rotate = 0.0f;
    float scale[2] = {1.0f, 1.0f};
    float offset[2] = {0.0f, 0.0f};
    float pivot[2] = {0.5f, 0.5f};
};

// The smallest scale the pivot correction of order 4 divides by, and the
// smallest press distance a scale drag divides by.
const float CIV_TRANSFORM_TINY = 1e-5f;

// The matrix of the values (points are row vectors; each step applies
// after the ones before it).
void CIVbuildTransform(const CIV_TransformValues &values, UT_Matrix3 &matrix);
// A displacement in view pixels, in place, as the change of the offset
// that moves the image by it: the steps after the translation undone.
// When those steps cannot be undone (a zero scale) the displacement
// becomes (0, 0), so the offset stays as it was.
void CIVtoOffsetSpace(const CIV_TransformValues &values, float &dx, float &dy);
// Subtracts from a point what the order adds to the pivot before the
// matrix takes it: the offset for orders 2 and 3, the offset over the
// scale for order 4 (a scale nearer 0 than CIV_TRANSFORM_TINY counts as
// that much, keeping its sign).
void CIVpivotCorrection(const CIV_TransformValues &values, float &x, float &y);
// The pivot as the handles show it: corrected, then through the matrix.
void CIVpivotPoint(const CIV_TransformValues &values, const UT_Matrix3 &matrix, float &x,
                   float &y);
// The pivot a point u (the pivot point taken back through the inverse)
// stands for: the correction added back.
void CIVpivotFromPoint(const CIV_TransformValues &values, float ux, float uy, float &px,
                       float &py);
// The change of the offset that keeps the point a (view pixels) where the
// matrix 'before' put it, once the values are 'after'.
void CIVkeepPoint(const UT_Matrix3 &before, const CIV_TransformValues &after, float ax,
                  float ay, float &dx, float &dy);
// A new scale from the press-time scale and the press and current
// distances; an axis whose press distance is nearer 0 than
// CIV_TRANSFORM_TINY keeps the press-time scale.
float CIVscaleRatio(float pressScale, float pressDistance, float distance);
// The angle of (dx, dy) in degrees; 0 when both lie strictly inside
// +-0.00001.
float CIVangleOf(float dx, float dy);
// A rotation change brought into -180..180 by one turn.
float CIVwrapDelta(float delta);

#endif
