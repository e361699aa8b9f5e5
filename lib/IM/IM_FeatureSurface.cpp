/*
 * Fills the result with the base value, then adds one spline level per lattice until the error is
 * small enough or no finer lattice fits. Each turn of solve fits the lattice to the remaining
 * differences, adds its surface to the result through levelPass and to the running values at the
 * points, then measures the error from the result itself. The next differences come from the
 * running values, so both updates must use the same lattice, before makeFiner replaces it.
 */
#include "IM_FeatureSurface.h"

#include "IM_Img.h"
#include "IM_Set.h"
#include "IM_UtilBSpline.h"

#include <cmath>

namespace {

// Absolute, in the units of the values: floats near 1000 lie about 0.00006 apart, so there only an
// exact match or the lattice size ends the solve.
const float theTolerance = 0.00001f;

} // namespace

IM_FeatureSurface::~IM_FeatureSurface() = default;

void
IM_FeatureSurface::setPoints(const std::vector<Position> &points, const std::vector<float> &values)
{
    keepPairs(points, values, myPoints, myValues);
}

void
IM_FeatureSurface::releaseSolve()
{
    // Assigning an empty vector gives up the storage, which clear() would keep; the points stay
    // for another execute.
    myCoordinates = std::vector<Position>();
    myApproximation = std::vector<float>();
}

bool
IM_FeatureSurface::solve()
{
    const size_t n = myPoints.size();
    myCoordinates.assign(n, Position(0.0f, 0.0f));
    myApproximation.assign(n, myBaseValue);

    IM_Set *set = new IM_Set;
    set->setValue(myBaseValue);
    const bool filled = set->execute(myOutput);
    IM_Op::decRef(set);
    if (!filled)
        return false;
    // A region without a lattice keeps the base value.
    const Lattice first = makeCoarsest();
    if (first != Lattice::MADE)
        return first == Lattice::NONE_FITS;
    // Without points this is 0, so the loop is skipped and the base value stands.
    float error = largestError();
    toLattice(myPoints, myCoordinates);
    while (error > theTolerance)
    {
        if (!myLattice.clear())
            return false;
        for (size_t i = 0; i < n; ++i)
        {
            // From base 0 a value of 10 first gives r = 10; if the level brings 9.5 to the point,
            // the next lattice is fitted to 0.5.
            const float r = myValues[i] - myApproximation[i];
            myLattice.add(myCoordinates[i].first, myCoordinates[i].second, &r);
        }
        myLattice.divideByWeights();

        // Offset 1 and factor 1 read a control value p as 1 + (p - 1) = p, so the level is
        // tabulated unscaled.
        const float one = 1.0f;
        if (!runForward(&one, &one) || !runResultPass(&levelPass))
            return false;

        for (size_t i = 0; i < n; ++i)
        {
            float level = 0.0f;
            if (myLattice.hasForward())
                myLattice.readForward((myPoints[i].first - myX0 - 1.0f) * myForwardScaleX,
                                      (myPoints[i].second - myY0 - 1.0f) * myForwardScaleY,
                                      &level);
            else
                myLattice.sample(myCoordinates[i].first, myCoordinates[i].second, &level);
            myApproximation[i] += level;
        }
        error = largestError();
        if (error > theTolerance)
        {
            const Lattice finer = makeFiner();
            if (finer != Lattice::MADE)
                return finer == Lattice::NONE_FITS;
        }
        toLattice(myPoints, myCoordinates);
    }
    return true;
}

float
IM_FeatureSurface::largestError() const
{
    float largest = 0.0f;
    for (size_t i = 0; i < myPoints.size(); ++i)
    {
        float value = 0.0f;
        IM_UtilBSpline::sampleScalar(*myOutput, myPoints[i].first, myPoints[i].second, &value);
        const float e = std::fabs(value - myValues[i]);
        if (e > largest)
            largest = e;
    }
    return largest;
}

bool
IM_FeatureSurface::levelPass(const IM_UnaryLines &op, Band &band)
{
    return static_cast<const IM_FeatureSurface &>(op).addLevel(band);
}

bool
IM_FeatureSurface::addLevel(Band &band) const
{
    const int w = myOutput->getWidth();
    const int y0 = myOutput->getY();
    for (int y; band.next(y);)
    {
        float *line = static_cast<float *>(myOutput->getLineAddr(y));
        if (myLattice.hasForward())
        {
            // The forward scales count from one pixel inside the result, so row y0 and column 0
            // read at negative coordinates.
            const float v = float(y - y0 - 1) * myForwardScaleY;
            for (int i = 0; i < w; ++i)
            {
                float level;
                myLattice.readForward(float(i - 1) * myForwardScaleX, v, &level);
                line[i] += level;
            }
        }
        else
        {
            const float v = float(y - y0) * myScaleY + 1.0f;
            for (int i = 0; i < w; ++i)
            {
                float level;
                myLattice.sample(float(i) * myScaleX + 1.0f, v, &level);
                line[i] += level;
            }
        }
    }
    return true;
}
