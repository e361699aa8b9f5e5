/*
 * Collects control points scaled to pixels, flattens them once into weighted contours and leaves
 * the drawing to IM_Polygon. Points, feather and transparency must be set before the first build
 * or execute: build reworks myPoints in place and later calls return at once, even if the first
 * found no points.
 */
#include "IM_Bezier.h"

#include "UT_BezierUtil.h"

#include <cmath>

IM_Bezier::IM_Bezier() = default;

IM_Bezier::~IM_Bezier() = default;

void
IM_Bezier::setPoints(const std::vector<UT_Value> &points, int width, int height)
{
    const size_t before = myPoints.size();
    for (const UT_Value &p : points)
    {
        if (p.getVectorSize() < 2)
            continue;
        UT_Value v;
        v.setFloatElement(p.getFloatElement(0) * float(width), 0);
        v.setFloatElement(p.getFloatElement(1) * float(height), 1);
        myPoints.push_back(v);
    }
    // Closes only what this call added, so several calls give several closed outlines; a call
    // whose points were all skipped adds nothing.
    if (myPoints.size() > before)
    {
        const UT_Value first = myPoints[before];
        myPoints.push_back(first);
    }
}

void
IM_Bezier::build()
{
    if (myBuilt)
        return;
    myBuilt = true;
    const int bits = getSubsampleBits();
    const float tolerance = bits == 0 ? 1.0f : 1.0f / float(bits);
    UT_BezierUtil bezier;
    bezier.flatten(myPoints, tolerance);
    const float weight = 1.0f - myTransparency;
    // The cast drops the fraction: a feather of -2.7 takes 2 steps, so 3 contours, while the
    // offset below still uses the full -2.7.
    const int steps = int(std::fabs(myFeather));
    if (myPoints.empty())
        return;
    // A feather under one pixel has no step to take: the plain outline.
    if (std::fabs(myFeather) < 0.00001f || steps == 0)
    {
        beginContour(weight);
        for (const UT_Value &p : myPoints)
            addPoint(p.getFloatElement(0), p.getFloatElement(1));
        closeContour();
        return;
    }
    bezier.offset(myPoints, myFeather);
    for (int i = 0; i <= steps; ++i)
    {
        const float t = float(i) / float(steps);
        // a is the share of the offset outline. A feather of 2 gives 1, 0.5, 0 and one of -2 gives
        // 0, 0.5, 1, so both start from the outer outline.
        const float a = myFeather > 0 ? 1.0f - t : t;
        const float b = 1.0f - a;
        beginContour(weight / float(steps + 1));
        for (size_t k = 0; k + 1 < myPoints.size(); ++k)
        {
            const UT_Value &p = myPoints[k];
            const float x = p.getFloatElement(0), y = p.getFloatElement(1);
            // An outline too small to offset keeps its own positions.
            const bool moved = p.getVectorSize() >= 4;
            const float ox = moved ? p.getFloatElement(2) : x;
            const float oy = moved ? p.getFloatElement(3) : y;
            addPoint(ox * a + x * b, oy * a + y * b);
        }
        closeContour();
    }
}

bool
IM_Bezier::execute(IM_Img *result, const std::vector<IM_Img *> &inputs)
{
    build();
    return IM_Polygon::execute(result, inputs);
}
