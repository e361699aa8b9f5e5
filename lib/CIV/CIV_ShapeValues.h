#ifndef CIV_ShapeValues_h
#define CIV_ShapeValues_h

// The control values of a Bezier shape as a shape parameter stores them:
// two-element float values P0, C0out, C1in, P1, C1out, ... A closed shape
// of N points has 3N values (the last is C0in), an open one 3N - 2. Value
// 3i is point i, 3i - 1 its in-tangent and 3i + 1 its out-tangent; indexes
// wrap round a closed shape and are clamped to an open one for reading
// (writing outside an open shape does nothing). A tangent within 0.00001
// of its point in both coordinates counts as absent (a corner).
//
// The editing operations of the shape handles, as functions over the
// values and the one-byte-per-point selection, so that they can be used
// and tested without a viewer.

#include "UT_Value.h"

#include <vector>

class UT_Matrix3;

typedef std::vector<UT_Value> CIV_ShapePoints;
typedef std::vector<unsigned char> CIV_ShapeSelection;

int CIVshapeNumPoints(int numValues, bool closed);
// The value index i stands for under the layout's wrap or clamp rule; -1
// for an empty shape.
int CIVshapeIndex(int numValues, bool closed, int i);
void CIVshapeGet(const CIV_ShapePoints &points, bool closed, int i, float &x, float &y);
// False (nothing written) outside an open shape or on an empty one.
bool CIVshapeSet(CIV_ShapePoints &points, bool closed, int i, float x, float y);
UT_Value CIVshapeValue(float x, float y);
bool CIVshapeCoincide(float ax, float ay, float bx, float by);
// Whether the shape has enough values to be drawn: 6 closed, 4 open.
bool CIVshapeDrawable(int numValues, bool closed);

// Drawing a shape point by point: the shape being drawn is laid out closed
// and its last point (the rubber point) follows the pointer.
//
// Appends (x, y) three times to an empty shape, else inserts three copies
// before the last value; the previous last point is deselected and the new
// one selected.
void CIVshapeAddPoint(CIV_ShapePoints &points, CIV_ShapeSelection &selection, float x, float y);
// The last point and both its tangents to (x, y).
void CIVshapeMoveLastPoint(CIV_ShapePoints &points, float x, float y);
// The last point's out-tangent to (x, y), its in-tangent mirrored.
void CIVshapeDragLastTangent(CIV_ShapePoints &points, float x, float y);
// Drops the last point; true when the shape is empty afterwards (6 values
// or fewer before).
bool CIVshapeRemoveLastPoint(CIV_ShapePoints &points, CIV_ShapeSelection &selection);
// Drops the rubber point and lays the shape out closed or open; needs at
// least 9 values (two placed points and the rubber point), else false and
// nothing changes.
bool CIVshapeFinish(CIV_ShapePoints &points, CIV_ShapeSelection &selection, bool closed);

// Removes the selected points. removed gets the value indexes to delete
// from every key of the stored shape, numbered as before, from the last
// removed point to the first. True when the shape is no longer a shape:
// fewer than 6 values left on a closed shape, fewer than 4 on an open one
// (then values and selection are cleared).
bool CIVshapeDeleteSelected(CIV_ShapePoints &points, CIV_ShapeSelection &selection, bool closed,
                            std::vector<int> &removed);
// The curve parameter of the path point nearest to (x, y) (segment index
// plus fraction); -1 for a shape without a segment.
float CIVshapeNearest(const CIV_ShapePoints &points, bool closed, float x, float y);
// Splits the segment at the parameter, so that the new point lies on the
// curve and the curve keeps its form (3 more values). False for a
// parameter outside the shape.
bool CIVshapeInsertAt(CIV_ShapePoints &points, bool closed, float t);
// Ctrl on a selected point: each selected corner becomes smooth (tangents
// along the line between its neighbours, an eighth of it each way), each
// other selected point a corner.
void CIVshapeToggleSmooth(CIV_ShapePoints &points, const CIV_ShapeSelection &selection,
                          bool closed);
// points := saved, then each selected point moves (transforms) with its
// two tangents. True when a point was selected.
bool CIVshapeMoveSelected(CIV_ShapePoints &points, const CIV_ShapePoints &saved,
                          const CIV_ShapeSelection &selection, bool closed, float dx, float dy);
bool CIVshapeTransformSelected(CIV_ShapePoints &points, const CIV_ShapePoints &saved,
                               const CIV_ShapeSelection &selection, bool closed,
                               const UT_Matrix3 &matrix);
// Turns tangent k (2i in-tangent, 2i + 1 out-tangent of point i) by the
// pointer's move in image units; the opposite tangent turns with it unless
// broken, and keeps its length with keepLength. width and height are the
// displayed image's size in pixels, so angles are true on the screen.
void CIVshapeDragTangent(CIV_ShapePoints &points, bool closed, int k, float dx, float dy,
                         float width, float height, bool broken, bool keepLength);

// The angle of (dx, dy), 0 when both lie within 0.00001.
float CIVshapeAngle(float dx, float dy);
// The scale about the pivot that takes the press to the pointer: an axis
// whose press lies within 0.00001 of the pivot keeps the factor 1;
// uniform averages both.
void CIVshapeScaleFactors(float pivotX, float pivotY, float pressX, float pressY, float x,
                          float y, bool uniform, float &sx, float &sy);
// The matrices of the rotate and scale drags about the pivot.
UT_Matrix3 CIVshapeScaleMatrix(float pivotX, float pivotY, float sx, float sy);
UT_Matrix3 CIVshapeRotateMatrix(float pivotX, float pivotY, float angle, float width,
                                float height);

// What a commit writes: a key at the time, the unanimated shape, or
// nothing (an animated shape without a key at the time, auto key off).
enum CIV_ShapeCommit
{
    CIV_SHAPE_COMMIT_NOTHING,
    CIV_SHAPE_COMMIT_SET,
    CIV_SHAPE_COMMIT_KEY
};
CIV_ShapeCommit CIVshapeCommitChoice(bool autoKey, bool keyAtTime, bool animated);

#endif
