#ifndef IM_FeatureSolve_h
#define IM_FeatureSolve_h

#include "IM_FeatureLattice.h"
#include "IM_UnaryLines.h"

#include <utility>
#include <vector>

// The base of the lattice solvers: operations without inputs that fit
// multilevel cubic B-spline lattices of N values per control point to
// scattered points and build the result, a float image of N channels over
// a region, from them (a scalar surface, N = 1; a warp map, N = 2). It
// checks the result, describes it, holds the lattice of the solve in
// progress with its scales from result pixels to lattice coordinates, runs
// the passes of a solve (the forward image's rows, the result's lines) and
// releases what the solve made, whatever way it ends. An operation keeps
// its points, its solve and what else its solve holds.
//
// Result pixel (x0 + x', y0 + y') maps to the lattice coordinate (x' scale
// x + 1, y' scale y + 1) with scale x = (W - 3) / (w - 2), for a lattice W
// control points wide over a result w pixels wide; a result narrower or
// lower than 3 pixels has no lattice.
template <int N> class IM_FeatureSolve : public IM_UnaryLines
{
public:
    typedef std::pair<float, float> Position;

    ~IM_FeatureSolve() override;

    void setRegion(const IM_Region &region) { myRegion = region; }
    const IM_Region &getRegion() const { return myRegion; }

    // Solves into the result. A missing result is IM error 2, one that is
    // not float IM error 9, one without exactly N channels IM error 10,
    // each with nothing written. An image that cannot be made fails the
    // call with the levels (or steps) added so far.
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override;
    // The region, float, N channels, linear, not premultiplied.
    bool computeResultDesc(const std::vector<IM_ImgDesc> &inputDescs, IM_ImgDesc &result) override;
    int getNumInputs() const override;

protected:
    // What makeCoarsest and makeFiner did.
    enum class Lattice
    {
        MADE,
        // No lattice (or no finer one) fits the result: the solve ends with
        // the result as it is.
        NONE_FITS,
        // The size does not fit an int or an image cannot be made.
        FAILED
    };

    IM_FeatureSolve() = default;

    // Keeps the pairs of two lists: of lists of two lengths only as many
    // entries of each as the shorter has.
    template <class A, class B>
    static void keepPairs(const std::vector<A> &first, const std::vector<B> &second,
                          std::vector<A> &keptFirst, std::vector<B> &keptSecond)
    {
        const size_t n = first.size() < second.size() ? first.size() : second.size();
        keptFirst.assign(first.begin(), first.begin() + long(n));
        keptSecond.assign(second.begin(), second.begin() + long(n));
    }

    // Makes the first lattice, 5 x 5 control points, and takes its scales
    // (and its forward image's); none fits a result narrower or lower than
    // 3 pixels.
    Lattice makeCoarsest();
    // Replaces the lattice by the next finer one, 2W - 3 per side; none
    // fits once the lattice is as wide or as high as the result.
    Lattice makeFiner();
    // The lattice coordinates of result positions.
    void toLattice(const std::vector<Position> &positions, std::vector<Position> &coordinates) const;
    // With a forward image, tabulates the lattice into it, each control
    // value p of channel k read as offset[k] + factor[k] (p - 1); true
    // without one.
    bool runForward(const float offset[N], const float factor[N]);
    // The pass over the result's lines.
    bool runResultPass(BandKernel pass);

    // The result of the solve in progress, and its lattice; written by the
    // thread of execute only.
    IM_Img *myOutput = nullptr;
    IM_FeatureLattice<N> myLattice;
    // The result's lowest-left pixel.
    float myX0 = 0.0f;
    float myY0 = 0.0f;
    // Result pixels to lattice coordinates, and a lattice cell in pixels.
    float myScaleX = 0.0f;
    float myScaleY = 0.0f;
    float myCellWidth = 0.0f;
    float myCellHeight = 0.0f;
    // Result pixels to forward image pixels, measured from (x0 + 1, y0 +
    // 1); set with a forward image.
    float myForwardX0 = 0.0f;
    float myForwardY0 = 0.0f;
    float myForwardScaleX = 0.0f;
    float myForwardScaleY = 0.0f;

private:
    // Fits the lattices into the result, which holds nothing of it yet;
    // false when it fails (the error added).
    virtual bool solve() = 0;
    // Lets go of what the operation's solve kept besides the lattice.
    virtual void releaseSolve() = 0;
    // Makes a lattice of width x height control points over the result and
    // takes its scales; false when it cannot be made.
    bool makeLattice(int width, int height);
    // The forward image's rows of runForward.
    static bool forwardPass(const IM_UnaryLines &op, Band &band);

    IM_Region myRegion;
    float myForwardOffset[N] = {};
    float myForwardFactor[N] = {};
};

extern template class IM_FeatureSolve<1>;
extern template class IM_FeatureSolve<2>;

#endif
