#ifndef UT_BEZIERUTIL_H
#define UT_BEZIERUTIL_H

#include "UT_SplineUtil.h"

// Piecewise cubic Bezier curves: N = 3 S + 1 points (knot, control,
// control, knot, ...); segment i uses points 3i .. 3i + 3. A parameter t
// runs from 0 to S: its integer part selects the segment, its fraction the
// position within it. Parameters closer than 0.00001 above a knot give that
// knot. Parameters outside [0, S] are taken as the nearest end.
class UT_BezierUtil : public UT_SplineUtil {
public:
    UT_BezierUtil() = default;
    ~UT_BezierUtil() override = default;

    bool offset(Points &points, float distance) override;
    // Splits every segment at 0.5 until its pieces are flat, then keeps
    // only the knots: the curve becomes the polyline through them.
    bool flatten(Points &points, float tolerance) override;
    // Evaluates count points at parameters k (N - 1) / (3 count); the end of
    // the curve itself is not sampled. out is appended to.
    bool sample(const Points &points, unsigned count, Samples &out) override;
    // Splits segment floor(t) at t - floor(t).
    virtual bool insertKnot(Points &points, float t);

    static int numSegments(const Points &points);

    void evaluate(const Points &points, float t, float out[2]) const;
    // Splits one segment at fraction t: the curve gains a knot and one
    // segment, and every later parameter shifts by one.
    void splitSegment(Points &points, int segment, float t) const;
    // De Casteljau split of one cubic (elements 0 and 1 of each point).
    void splitCubic(const UT_Value in[4], UT_Value left[4], UT_Value right[4],
                    float t) const;
    // seg points at the four points of one segment.
    bool isSegmentFlat(const UT_Value *seg, float tolerance) const;
    float segmentLength(const UT_Value *seg, float tolerance) const;
    // The signed arc length between parameters a and b.
    float arcLength(const Points &points, float a, float b, float tolerance) const;
    // The parameter at a signed arc length from start; stops at the ends of
    // the curve.
    float findParameter(const Points &points, float start, float length,
                        float tolerance) const;
    // The parameter of the curve point nearest to the point p; 0 for a
    // curve without segments.
    float nearestPoint(const Points &points, const UT_Value &p) const;

    // The first of the four points of segment i (point 3i) and the knot at
    // parameter i (also point 3i).
    static const UT_Value *segmentPoints(const Points &points, int i);
    static UT_Value *segmentPoints(Points &points, int i);
    static const UT_Value *knotPoint(const Points &points, int i);
    static UT_Value *knotPoint(Points &points, int i);
};

#endif
