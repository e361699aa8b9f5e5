#ifndef IM_FeatureSurface_h
#define IM_FeatureSurface_h

#include "IM_FeatureLattice.h"
#include "IM_UnaryLines.h"

#include <utility>
#include <vector>

// Spreads values given at scattered points into a smooth one-channel float
// surface over a region, starting from a base value. The surface is built
// by multilevel cubic B-spline approximation: a coarse control lattice (5 x
// 5) is fitted to what is still missing at the points, its surface is added
// to the result, and the lattice is made finer (2W - 3 per side) until the
// largest error at the points, read from the result by the cubic B-spline,
// is at most 0.00001 or the lattice is as large as the result. Points are
// in the result's pixel coordinates; result pixel (x0 + x', y0 + y') maps
// to the lattice coordinate (x' scale x + 1, y' scale y + 1) with scale x =
// (W - 3) / (w - 2). A region narrower or lower than 3 pixels holds the
// base value everywhere.
class IM_FeatureSurface : public IM_UnaryLines
{
public:
    IM_FeatureSurface() = default;
    ~IM_FeatureSurface() override;

    void setRegion(const IM_Region &region) { myRegion = region; }
    const IM_Region &getRegion() const { return myRegion; }
    void setBaseValue(float value) { myBaseValue = value; }
    float getBaseValue() const { return myBaseValue; }
    // Copies the points and their values; of vectors of two lengths only
    // the first entries of the longer one, as many as the shorter has, are
    // kept.
    void setPoints(const std::vector<std::pair<float, float>> &points,
                   const std::vector<float> &values);

    // Builds the surface into the result. A missing result is IM error 2,
    // one that is not float IM error 9, one without exactly one channel IM
    // error 10, each with nothing written. An image that cannot be made
    // fails the call with the levels added so far.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The region, float, one channel, linear, not premultiplied.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int getNumInputs() const override;

private:
    bool solve();
    // Makes a lattice and takes its scales; false when it cannot be made.
    bool makeLattice(int width, int height);
    void setLatticeCoordinates();
    float largestError() const;
    // The passes of a level: the forward image's rows, then the level
    // added to the band's result lines.
    static bool forwardPass(const IM_UnaryLines &op, Band &band);
    static bool levelPass(const IM_UnaryLines &op, Band &band);
    bool addLevel(Band &band) const;

    std::vector<std::pair<float, float>> myPoints;
    std::vector<float> myValues;
    IM_Region myRegion;
    float myBaseValue = 0.0f;

    // The solve in progress, written by the thread of execute only.
    IM_Img *myOutput = nullptr;
    IM_FeatureLattice<1> myLattice;
    std::vector<std::pair<float, float>> myCoordinates;
    std::vector<float> myApproximation;
    float myScaleX = 0.0f;
    float myScaleY = 0.0f;
    float myForwardScaleX = 0.0f;
    float myForwardScaleY = 0.0f;
};

#endif
