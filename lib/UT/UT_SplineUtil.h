#ifndef UT_SPLINEUTIL_H
#define UT_SPLINEUTIL_H

#include "UT_Value.h"

#include <array>
#include <vector>

// Geometric operations on 2D curves given as arrays of points. Each point is
// a float-vector UT_Value: element 0 is x, element 1 is y; offsetting adds
// elements 2 and 3 (the offset position).
class UT_SplineUtil {
public:
    typedef std::vector<UT_Value> Points;
    typedef std::vector<std::array<float, 2>> Samples;

    // Offsets a closed outline by distance (see offsetOutline).
    virtual bool offset(Points &points, float distance) = 0;
    // Replaces the curve by a polyline within tolerance.
    virtual bool flatten(Points &points, float tolerance) = 0;
    // Appends count evenly spaced samples of the curve to out.
    virtual bool sample(const Points &points, unsigned count, Samples &out) = 0;
    virtual ~UT_SplineUtil() = default;

    // Offsets a closed outline whose last point repeats the first. Every
    // distinct point (knots and control points alike) is a polygon corner;
    // elements 2 and 3 of each point get the corner moved by distance along
    // its bisector, outwards for a positive distance whichever way the
    // outline runs. Outlines of fewer than three distinct points are left
    // unchanged.
    void offsetOutline(Points &points, float distance) const;
    // Sets elements 2 and 3 of point to point moved by distance along the
    // bisector of the corner prev - point - next.
    void offsetPoint(const UT_Value &prev, UT_Value &point, const UT_Value &next,
                     float distance) const;
};

#endif
