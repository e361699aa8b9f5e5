#ifndef IM_FeatureSurface_h
#define IM_FeatureSurface_h

#include "IM_FeatureSolve.h"

#include <vector>

// Spreads values given at scattered points into a smooth one-channel float
// surface over a region, starting from a base value. The surface is built
// by multilevel cubic B-spline approximation: a coarse control lattice (5 x
// 5) is fitted to what is still missing at the points, its surface is added
// to the result, and the lattice is made finer (2W - 3 per side) until the
// largest error at the points, read from the result by the cubic B-spline,
// is at most 0.00001 or the lattice is as large as the result. Points are
// in the result's pixel coordinates. A region narrower or lower than 3
// pixels holds the base value everywhere.
class IM_FeatureSurface : public IM_FeatureSolve<1>
{
public:
    IM_FeatureSurface() = default;
    ~IM_FeatureSurface() override;

    void setBaseValue(float value) { myBaseValue = value; }
    float getBaseValue() const { return myBaseValue; }
    // Copies the points and their values; of vectors of two lengths only
    // the first entries of the longer one, as many as the shorter has, are
    // kept.
    void setPoints(const std::vector<Position> &points, const std::vector<float> &values);

private:
    // The surface is the base value, then every level added.
    bool solve() override;
    void releaseSolve() override;
    float largestError() const;
    // The pass of a level: the level added to the band's result lines.
    static bool levelPass(const IM_UnaryLines &op, Band &band);
    bool addLevel(Band &band) const;

    std::vector<Position> myPoints;
    std::vector<float> myValues;
    float myBaseValue = 0.0f;

    // The solve in progress: the points' lattice coordinates and the
    // surface's values at them so far.
    std::vector<Position> myCoordinates;
    std::vector<float> myApproximation;
};

#endif
