#ifndef CIV_MorphMath_h
#define CIV_MorphMath_h

// What the morph handles compute, as functions over control values, so
// that they can be used and tested without a viewer.
//
// A curve is a shape's control values laid out as CIV_ShapeValues lays
// them out; a closed shape is read with a copy of its first value
// appended, so a curve of n values has c = (n - 1) / 3 segments. A
// connection parameter t is normalised: 0 at the curve's first value, 1 at
// its last (the closing point again on a closed curve). A connection point
// is a two-element float value (source parameter, target parameter).

#include "UT_Value.h"

#include <string>
#include <vector>

typedef std::vector<UT_Value> CIV_MorphValues;
typedef std::vector<unsigned char> CIV_MorphSelection;

// Two parameters closer than this are equal.
const float CIV_MORPH_TINY = 0.00001f;

// The name of the "splines" entry a reference names: the text after the
// first ":", the whole text without one; empty for none.
std::string CIVmorphReferenceName(const char *text);
// The reference text of an entry of a node: the node's full path without
// what comes before its second "/", then ":" and the entry's name
// ("/proj/morph1" and "E" give "/morph1:E").
std::string CIVmorphReference(const char *fullPath, const char *entry);

// The position of t on the curve: wrapped round a closed curve, clamped to
// an open one. False (nothing written) for a curve of fewer than 4 values,
// which has no segment, or a parameter that is not a number.
bool CIVmorphPointOnCurve(const CIV_MorphValues &curve, bool closed, float t, float &x,
                          float &y);

// A drag's travel as a fraction of its curve, taken the shorter way round:
// above 0.5 it goes back one turn, below -0.5 forward one.
float CIVmorphWrapTravel(float f);

// Moves component (0 source, 1 target) of the selected connection points
// by dx (turned round on a reversed curve). A moved end stops at the
// nearest unselected end the move goes towards, so that ends never pass
// one another; on an open curve (cyclic false) it also stops at 0 and 1,
// on a closed one the search for that end wraps round (one turn away) and
// the values are left unwrapped. True when a value changed by at least
// CIV_MORPH_TINY.
bool CIVmorphMoveEnds(CIV_MorphValues &points, float dx, const CIV_MorphSelection &selection,
                      bool reversed, int component, bool cyclic);

// The start of a closed shape of N points (3N values, nothing appended):
// its top-most point, the leftmost among points as high within
// CIV_MORPH_TINY; parameter is its position i / N, and reversed tells that
// the shape turns counter-clockwise (y up) from the point before it
// through it to the point after it. False for a shape without a point.
bool CIVmorphFindStartPoint(const CIV_MorphValues &shape, float &parameter, bool &reversed);

// The four connection points a new connection of the shapes starts with
// and the directions to write on them. With a closed source both start at
// their start points and go round a quarter at a time, each in its own
// turning sense; with an open source the source runs 0 to 1 in thirds and
// the target the same way, or 1 to 0 when its chord points against the
// source's (angles apart by 90 to 270 degrees).
void CIVmorphInitialPoints(const CIV_MorphValues &source, bool sourceClosed,
                           const CIV_MorphValues &target, CIV_MorphValues &points,
                           bool &sourceReversed, bool &targetReversed);

#endif
