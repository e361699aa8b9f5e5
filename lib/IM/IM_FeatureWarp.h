#ifndef IM_FeatureWarp_h
#define IM_FeatureWarp_h

#include "IM_FeatureSolve.h"

#include <vector>

// Builds a warp map from pairs of feature positions: a two-channel float
// image whose pixel (x, y) holds the source position (x in channel 0, y in
// channel 1) from which a warped image takes its colour at (x, y), such
// that the map at each feature's result position comes close to that
// feature's source position.
//
// The map starts as the identity. Each step fits a cubic B-spline control
// lattice to what the features still lack (each control point moving at
// most 0.48 cells), composes that deformation with the map and moves the
// features along. A lattice is kept while each step lowers the largest
// squared error by at least 0.1152 of a cell's area in squared pixels; then
// it is made finer (5, 7, 11, 19 ... per side) until the error is at most
// 0.05 or the lattice is as large as the map. A region narrower or lower
// than 3 pixels holds the identity map.
class IM_FeatureWarp : public IM_FeatureSolve<2>
{
public:
    IM_FeatureWarp() = default;
    ~IM_FeatureWarp() override;

    // Copies the positions of the features in the source image and in the
    // warped image, pair by pair; of vectors of two lengths only as many
    // pairs as the shorter has are kept.
    void setPoints(const std::vector<Position> &sources, const std::vector<Position> &results);
    const std::vector<Position> &getSources() const { return mySources; }
    const std::vector<Position> &getResults() const { return myResults; }
    // Ends the refinement at the first lattice too fine to be tabulated
    // (cells narrower than two pixels either way).
    void setStopAtFineLattice(bool stop) { myStopAtFineLattice = stop; }
    bool getStopAtFineLattice() const { return myStopAtFineLattice; }

private:
    // The map is the identity, then every step composed into it.
    bool solve() override;
    void releaseSolve() override;
    float largestError() const;
    // One step's deformation of a result position.
    void deform(float x, float y, float out[2]) const;
    // The passes of a solve over the map's lines, those of the band: the
    // identity map, and a step composed into the map.
    static bool identityPass(const IM_UnaryLines &op, Band &band);
    static bool composePass(const IM_UnaryLines &op, Band &band);
    bool identityLines(Band &band) const;
    bool composeLines(Band &band) const;

    std::vector<Position> mySources;
    std::vector<Position> myResults;
    bool myStopAtFineLattice = false;

    // The solve in progress: the features' result positions moved by the
    // steps so far, and the lattice coordinates of those and of their
    // source positions.
    std::vector<Position> myCurrent;
    std::vector<Position> myCurrentCoordinates;
    std::vector<Position> myTargetCoordinates;
};

#endif
