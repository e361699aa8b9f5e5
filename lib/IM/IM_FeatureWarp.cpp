/*
 * Starts from the identity map and repeatedly composes small lattice deformations into it until
 * the features' result positions map close to their sources. Each step of solve fits the lattice
 * to the gaps between current and source positions, applies the deformation to every map pixel
 * through composePass and to the features through deform, then measures the error in the map. The
 * lattice changes only when a step gains too little, and the two kinds of lattice coordinates must
 * follow it.
 */
#include "IM_FeatureWarp.h"

#include "IM_Img.h"
#include "IM_UtilBSpline.h"

namespace {

// The largest squared error, in squared pixels, that ends the solve.
const float theTolerance = 0.05f;
// The part of a cell's area by which a step must lower the error for the
// lattice to be kept.
const float theLeastGain = 0.1152f;
// The farthest a control point moves in one step, in cells.
const float theLargestMove = 0.48f;

} // namespace

IM_FeatureWarp::~IM_FeatureWarp() = default;

void
IM_FeatureWarp::setPoints(const std::vector<Position> &sources, const std::vector<Position> &results)
{
    keepPairs(sources, results, mySources, myResults);
}

void
IM_FeatureWarp::releaseSolve()
{
    myCurrent = std::vector<Position>();
    myCurrentCoordinates = std::vector<Position>();
    myTargetCoordinates = std::vector<Position>();
}

bool
IM_FeatureWarp::solve()
{
    const size_t n = mySources.size();
    // Under the identity map each feature still sits at its own result position.
    myCurrent = myResults;
    myCurrentCoordinates.assign(n, Position(0.0f, 0.0f));
    myTargetCoordinates.assign(n, Position(0.0f, 0.0f));

    if (!runResultPass(&identityPass))
        return false;
    // A region without a lattice keeps the identity.
    const Lattice first = makeCoarsest();
    if (first != Lattice::MADE)
        return first == Lattice::NONE_FITS;
    float error = largestError();
    float previous = error;
    toLattice(myCurrent, myCurrentCoordinates);
    toLattice(mySources, myTargetCoordinates);
    while (error > theTolerance)
    {
        if (!myLattice.clear())
            return false;
        for (size_t i = 0; i < n; ++i)
        {
            const float d[2] = {myTargetCoordinates[i].first - myCurrentCoordinates[i].first,
                                myTargetCoordinates[i].second - myCurrentCoordinates[i].second};
            myLattice.add(myCurrentCoordinates[i].first, myCurrentCoordinates[i].second, d);
        }
        myLattice.moveByWeights(theLargestMove);

        // Control value 1 becomes myX0 and 2 becomes myX0 + myCellWidth, so the forward image
        // yields result pixel positions directly, while sample yields lattice coordinates that
        // still need converting.
        const float offset[2] = {myX0, myY0};
        const float factor[2] = {myCellWidth, myCellHeight};
        if (!runForward(offset, factor) || !runResultPass(&composePass))
            return false;
        // Moves the features by the deformation just composed into the map. This has to come
        // before makeFiner, which replaces the lattice that deform reads.
        for (Position &c : myCurrent)
        {
            float moved[2];
            deform(c.first, c.second, moved);
            c = Position(moved[0], moved[1]);
        }
        error = largestError();
        // Written so that an error that is not a number, or infinite on both
        // sides, refines instead of stepping for ever.
        if (error > theTolerance && !(previous - error >= theLeastGain * myCellWidth * myCellHeight))
        {
            // With cells of 10 x 8 pixels the least gain is 0.1152 * 80 = 9.216: an error falling
            // from 100 to 95 comes here, one falling to 85 keeps the lattice for another step.
            const Lattice finer = makeFiner();
            if (finer != Lattice::MADE)
                return finer == Lattice::NONE_FITS;
            // The new lattice is left unapplied; the map keeps the steps composed so far and the
            // solve counts as successful.
            if (myStopAtFineLattice && !myLattice.hasForward())
                return true;
            // The sources stay put, so their coordinates change only with the lattice; the current
            // positions also change with each step and are converted again below.
            toLattice(mySources, myTargetCoordinates);
        }
        toLattice(myCurrent, myCurrentCoordinates);
        previous = error;
    }
    return true;
}

float
IM_FeatureWarp::largestError() const
{
    float largest = 0.0f;
    for (size_t i = 0; i < mySources.size(); ++i)
    {
        float mx = 0.0f;
        float my = 0.0f;
        // Reads the map at the original result positions instead of using myCurrent, so the error
        // includes what is lost by storing the map as pixels.
        IM_UtilBSpline::sampleVector(*myOutput, myResults[i].first, myResults[i].second, &mx, &my);
        const float dx = mySources[i].first - mx;
        const float dy = mySources[i].second - my;
        // Left squared to match the tolerance and the cell area: gaps of 0.3 and 0.4 pixels give
        // 0.25, not 0.5.
        const float e = dx * dx + dy * dy;
        if (e > largest)
            largest = e;
    }
    return largest;
}

void
IM_FeatureWarp::deform(float x, float y, float out[2]) const
{
    if (myLattice.hasForward())
    {
        myLattice.readForward((x - myForwardX0) * myForwardScaleX, (y - myForwardY0) * myForwardScaleY,
                              out);
        return;
    }
    float s[2];
    myLattice.sample((x - myX0) * myScaleX + 1.0f, (y - myY0) * myScaleY + 1.0f, s);
    // Undoes the scaling to lattice coordinates: with myX0 = 0 and cells 50 pixels wide, s[0] =
    // 1.5 gives pixel 25.
    out[0] = myX0 + (s[0] - 1.0f) * myCellWidth;
    out[1] = myY0 + (s[1] - 1.0f) * myCellHeight;
}

bool
IM_FeatureWarp::identityPass(const IM_UnaryLines &op, Band &band)
{
    return static_cast<const IM_FeatureWarp &>(op).identityLines(band);
}

bool
IM_FeatureWarp::composePass(const IM_UnaryLines &op, Band &band)
{
    return static_cast<const IM_FeatureWarp &>(op).composeLines(band);
}

bool
IM_FeatureWarp::identityLines(Band &band) const
{
    const int w = myOutput->getWidth();
    const int x0 = myOutput->getX();
    for (int y; band.next(y);)
    {
        float *p = static_cast<float *>(myOutput->getLineAddr(y));
        for (int i = 0; i < w; ++i, p += 2)
        {
            // Absolute coordinates, not offsets into the image: in a region starting at x = -10
            // the first pixel of a line holds -10.
            p[0] = float(x0 + i);
            p[1] = float(y);
        }
    }
    return true;
}

bool
IM_FeatureWarp::composeLines(Band &band) const
{
    const int w = myOutput->getWidth();
    for (int y; band.next(y);)
    {
        float *p = static_cast<float *>(myOutput->getLineAddr(y));
        // The position stored in the pixel is deformed, not the pixel's own place, so the step
        // acts after all earlier ones. Both coordinates are read before either is overwritten,
        // which lets the map be updated in place.
        if (myLattice.hasForward())
            for (int i = 0; i < w; ++i, p += 2)
                myLattice.readForward((p[0] - myForwardX0) * myForwardScaleX,
                                      (p[1] - myForwardY0) * myForwardScaleY, p);
        else
            for (int i = 0; i < w; ++i, p += 2)
            {
                float s[2];
                myLattice.sample((p[0] - myX0) * myScaleX + 1.0f, (p[1] - myY0) * myScaleY + 1.0f, s);
                p[0] = myX0 + (s[0] - 1.0f) * myCellWidth;
                p[1] = myY0 + (s[1] - 1.0f) * myCellHeight;
            }
    }
    return true;
}
