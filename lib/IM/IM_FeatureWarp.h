#ifndef IM_FeatureWarp_h
#define IM_FeatureWarp_h

#include "IM_FeatureLattice.h"
#include "IM_UnaryLines.h"

#include <utility>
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
class IM_FeatureWarp : public IM_UnaryLines
{
public:
    typedef std::pair<float, float> Position;

    IM_FeatureWarp() = default;
    ~IM_FeatureWarp() override;

    void setRegion(const IM_Region &region) { myRegion = region; }
    const IM_Region &getRegion() const { return myRegion; }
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

    // Builds the map into the result. A missing result is IM error 2, one
    // that is not float IM error 9, one without exactly two channels IM
    // error 10, each with nothing written. An image that cannot be made
    // fails the call with the steps composed so far.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The region, float, two channels, linear, not premultiplied.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int getNumInputs() const override;

private:
    bool solve();
    bool makeLattice(int width, int height);
    void toLattice(const std::vector<Position> &positions, std::vector<Position> &coordinates) const;
    float largestError() const;
    // One step's deformation of a result position.
    void deform(float x, float y, float out[2]) const;
    // The passes of a solve: the identity map, the forward image's rows
    // of a step and the step composed into the map, the map's lines those
    // of the band.
    static bool forwardPass(const IM_UnaryLines &op, Band &band);
    static bool identityPass(const IM_UnaryLines &op, Band &band);
    static bool composePass(const IM_UnaryLines &op, Band &band);
    bool identityLines(Band &band) const;
    bool composeLines(Band &band) const;

    std::vector<Position> mySources;
    std::vector<Position> myResults;
    IM_Region myRegion;
    bool myStopAtFineLattice = false;

    // The solve in progress, written by the thread of execute only.
    IM_Img *myOutput = nullptr;
    IM_FeatureLattice<2> myLattice;
    std::vector<Position> myCurrent;
    std::vector<Position> myCurrentCoordinates;
    std::vector<Position> myTargetCoordinates;
    float myX0 = 0.0f;
    float myY0 = 0.0f;
    float myScaleX = 0.0f;
    float myScaleY = 0.0f;
    float myCellWidth = 0.0f;
    float myCellHeight = 0.0f;
    float myForwardX0 = 0.0f;
    float myForwardY0 = 0.0f;
    float myForwardScaleX = 0.0f;
    float myForwardScaleY = 0.0f;
};

#endif
