#ifndef IM_UtilTransformPerspective_h
#define IM_UtilTransformPerspective_h

// Plane geometry of the corner-pin transforms: the projective matrix that
// maps the unit square onto a quad, the clipping of a polygon to a box,
// and an intersection test of two segments with integer end points.
// Coordinates are image pixel coordinates, y up. A quad is four corners
// as eight floats x0, y0, x1, y1, x2, y2, x3, y3, in order around it.

#include <array>
#include <vector>

class UT_Matrix3;

// A polygon: its points in order, the last joined back to the first.
typedef std::array<float, 2> IM_PolygonPoint;
typedef std::vector<IM_PolygonPoint> IM_Polygon;

class IM_UtilTransformPerspective
{
public:
    // The matrix (row vectors, divided by the third component) that maps
    // the unit square's corners (0, 0), (1, 0), (1, 1), (0, 1) to the
    // quad's corners 0, 1, 2, 3; affine when the quad is a parallelogram
    // within 1e-6. A quad with three corners on one line gives non-finite
    // elements: callers test the matrix.
    static void squareToQuad(const float quad[8], UT_Matrix3 &matrix);

    // Clips the polygon in place to the box xRange[0] <= x <= xRange[1],
    // yRange[0] <= y <= yRange[1], only against the sides some point lies
    // beyond: 2 when every point lay inside (polygon unchanged), 1 when it
    // was clipped, 0 when nothing is left (polygon emptied). Points on a
    // clipping line next to points outside appear twice in a row.
    static int clipPolygon(IM_Polygon &polygon, const float xRange[2], const float yRange[2]);

    // target = the part of source where sign * p[axis] - bound <= 0.
    static void clipPolygonToHalfPlane(const IM_Polygon &source, IM_Polygon &target, int axis,
                                       float sign, float bound);

    // Whether the segment (x1, y1)-(x2, y2) meets (x3, y3)-(x4, y4) (an
    // end point on the other's line counts); the meeting point rounded to
    // the nearest integers in x, y. Parallel or collinear segments: false.
    static bool intersectSegments(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                                  int &x, int &y);
};

#endif
