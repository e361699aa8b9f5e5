#include "IM_FeatureWarp.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_UtilBSpline.h"

#include <algorithm>
#include <new>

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
    const size_t n = std::min(sources.size(), results.size());
    mySources.assign(sources.begin(), sources.begin() + long(n));
    myResults.assign(results.begin(), results.begin() + long(n));
}

bool
IM_FeatureWarp::execute(IM_Img *result, const std::vector<IM_Img *> &)
{
    Rules rules;
    rules.resultIsSource = true;
    rules.resultDepth = IM_BitDepth::FLOAT32;
    rules.channels = 2;
    rules.resultName = "output";
    if (!runLines(result, nullptr, rules, static_cast<const Line *>(nullptr)))
        return false;
    myOutput = result;
    bool ok = false;
    try
    {
        ok = solve();
    }
    catch (const std::bad_alloc &)
    {
        error(ERR_OUT_OF_MEMORY);
        ok = false;
    }
    myLattice.release();
    myCurrent = std::vector<Position>();
    myCurrentCoordinates = std::vector<Position>();
    myTargetCoordinates = std::vector<Position>();
    myOutput = nullptr;
    return ok;
}

bool
IM_FeatureWarp::solve()
{
    const size_t n = mySources.size();
    const int w = myOutput->getWidth();
    const int h = myOutput->getHeight();
    myCurrent = myResults;
    myCurrentCoordinates.assign(n, Position(0.0f, 0.0f));
    myTargetCoordinates.assign(n, Position(0.0f, 0.0f));

    myX0 = float(myOutput->getX());
    myY0 = float(myOutput->getY());
    if (!runPass(myOutput, myOutput, myOutput->getTopY(), myOutput->getY(), &identityPass))
        return false;
    // The lattice scales divide by w - 2 and h - 2: a region that small
    // keeps the identity.
    if (w < 3 || h < 3)
        return true;

    if (!makeLattice(5, 5))
        return false;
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

        if (myLattice.hasForward() &&
            !runPass(nullptr, nullptr, myLattice.getHeight() - 3, 1, &forwardPass))
            return false;
        if (!runPass(myOutput, myOutput, myOutput->getTopY(), myOutput->getY(), &composePass))
            return false;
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
            if (myLattice.getWidth() >= w || myLattice.getHeight() >= h)
                return true;
            int width = 0;
            int height = 0;
            if (!IM_FeatureLattice<2>::finer(myLattice.getWidth(), width) ||
                !IM_FeatureLattice<2>::finer(myLattice.getHeight(), height) ||
                !makeLattice(width, height))
                return false;
            if (myStopAtFineLattice && !myLattice.hasForward())
                return true;
            toLattice(mySources, myTargetCoordinates);
        }
        toLattice(myCurrent, myCurrentCoordinates);
        previous = error;
    }
    return true;
}

bool
IM_FeatureWarp::makeLattice(int width, int height)
{
    const int w = myOutput->getWidth();
    const int h = myOutput->getHeight();
    if (!myLattice.make(width, height, w, h))
        return false;
    myScaleX = float(width - 3) / float(w - 2);
    myScaleY = float(height - 3) / float(h - 2);
    myCellWidth = 1.0f / myScaleX;
    myCellHeight = 1.0f / myScaleY;
    if (const IM_Img *forward = myLattice.getForward())
    {
        myForwardX0 = myX0 + 1.0f;
        myForwardY0 = myY0 + 1.0f;
        myForwardScaleX = float(forward->getWidth()) / float(w - 2);
        myForwardScaleY = float(forward->getHeight()) / float(h - 2);
    }
    return true;
}

void
IM_FeatureWarp::toLattice(const std::vector<Position> &positions,
                          std::vector<Position> &coordinates) const
{
    for (size_t i = 0; i < positions.size(); ++i)
        coordinates[i] = Position((positions[i].first - myX0) * myScaleX + 1.0f,
                                  (positions[i].second - myY0) * myScaleY + 1.0f);
}

float
IM_FeatureWarp::largestError() const
{
    float largest = 0.0f;
    for (size_t i = 0; i < mySources.size(); ++i)
    {
        float mx = 0.0f;
        float my = 0.0f;
        IM_UtilBSpline::sampleVector(*myOutput, myResults[i].first, myResults[i].second, &mx, &my);
        const float dx = mySources[i].first - mx;
        const float dy = mySources[i].second - my;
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
    out[0] = myX0 + (s[0] - 1.0f) * myCellWidth;
    out[1] = myY0 + (s[1] - 1.0f) * myCellHeight;
}

bool
IM_FeatureWarp::forwardPass(const IM_UnaryLines &op, Band &band)
{
    const IM_FeatureWarp &warp = static_cast<const IM_FeatureWarp &>(op);
    const float offset[2] = {warp.myX0, warp.myY0};
    const float factor[2] = {warp.myCellWidth, warp.myCellHeight};
    for (int row; band.next(row);)
        warp.myLattice.buildForward(row, offset, factor);
    return true;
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

bool
IM_FeatureWarp::computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result)
{
    result.setWindow(myRegion);
    result.setBitDepth(IM_BitDepth::FLOAT32);
    result.setChannels(2);
    result.setBitsPerChannel(32);
    result.setDataKind(IM_ImgDesc::LINEAR);
    result.setPixelAspect(1.0f);
    result.setLogValues(0.0f, 1.0f, 1.0f, 1.0f, 0.6f, result.getSoftClip());
    result.setPremultiplied(0);
    return true;
}

int
IM_FeatureWarp::getNumInputs() const
{
    return 0;
}
