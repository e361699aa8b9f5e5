#ifndef IM_Bezier_h
#define IM_Bezier_h

#include "IM_Polygon.h"
#include "UT_Value.h"

#include <vector>

// A polygon shape drawn from closed cubic Bezier outlines, optionally with
// a soft edge: a feather of L whole pixels is drawn as L + 1 nested
// outlines stepping from the outline offset by the feather (outward when
// positive, inward when negative) to the outline itself, each with
// 1 / (L + 1) of the weight 1 - transparency.
class IM_Bezier : public IM_Polygon
{
public:
    IM_Bezier();
    ~IM_Bezier() override;

    // Appends the points (anchor, handle, handle, anchor, ...; elements 0
    // and 1 a position in 0..1, scaled by width and height), then a copy of
    // the first stored point, which closes the outline. Points with fewer
    // than two elements are left out.
    void setPoints(const std::vector<UT_Value> &points, int width, int height);
    void setFeather(float pixels) { myFeather = pixels; }
    void setTransparency(float transparency) { myTransparency = transparency; }
    const std::vector<UT_Value> &getPoints() const { return myPoints; }

    // Turns the control points into contours: flattened with a tolerance of
    // 1 / subsample bits (1 for 0 bits). Runs once; later calls do nothing.
    void build();
    bool isBuilt() const { return myBuilt; }

    // Builds once, then draws as a polygon.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;

private:
    std::vector<UT_Value> myPoints;
    float myFeather = 0.0f;
    float myTransparency = 0.0f;
    bool myBuilt = false;
};

#endif
