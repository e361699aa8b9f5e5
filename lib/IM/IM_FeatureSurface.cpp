#include "IM_FeatureSurface.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Set.h"
#include "IM_UtilBSpline.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

const float theTolerance = 0.00001f;

} // namespace

IM_FeatureSurface::~IM_FeatureSurface() = default;

void
IM_FeatureSurface::setPoints(const std::vector<std::pair<float, float>> &points,
                             const std::vector<float> &values)
{
    const size_t n = std::min(points.size(), values.size());
    myPoints.assign(points.begin(), points.begin() + long(n));
    myValues.assign(values.begin(), values.begin() + long(n));
}

bool
IM_FeatureSurface::execute(IM_Img *result, const std::vector<IM_Img *> &)
{
    Rules rules;
    rules.resultIsSource = true;
    rules.resultDepth = IM_BitDepth::FLOAT32;
    rules.channels = 1;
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
    myCoordinates = std::vector<std::pair<float, float>>();
    myApproximation = std::vector<float>();
    myOutput = nullptr;
    return ok;
}

bool
IM_FeatureSurface::solve()
{
    const size_t n = myPoints.size();
    const int w = myOutput->getWidth();
    const int h = myOutput->getHeight();
    myCoordinates.assign(n, std::make_pair(0.0f, 0.0f));
    myApproximation.assign(n, myBaseValue);

    IM_Set *set = new IM_Set;
    set->setValue(myBaseValue);
    const bool filled = set->execute(myOutput);
    IM_Op::decRef(set);
    if (!filled)
        return false;
    // The lattice scales divide by w - 2 and h - 2: a region that small
    // keeps the base value.
    if (w < 3 || h < 3)
        return true;

    if (!makeLattice(5, 5))
        return false;
    float error = largestError();
    setLatticeCoordinates();
    while (error > theTolerance)
    {
        if (!myLattice.clear())
            return false;
        for (size_t i = 0; i < n; ++i)
        {
            const float r = myValues[i] - myApproximation[i];
            myLattice.add(myCoordinates[i].first, myCoordinates[i].second, &r);
        }
        myLattice.divideByWeights();

        if (myLattice.hasForward() &&
            !runPass(nullptr, nullptr, myLattice.getHeight() - 3, 1, &forwardPass))
            return false;
        if (!runPass(myOutput, myOutput, myOutput->getTopY(), myOutput->getY(), &levelPass))
            return false;

        const int x0 = myOutput->getX();
        const int y0 = myOutput->getY();
        for (size_t i = 0; i < n; ++i)
        {
            float level = 0.0f;
            if (myLattice.hasForward())
                myLattice.readForward((myPoints[i].first - float(x0) - 1.0f) * myForwardScaleX,
                                      (myPoints[i].second - float(y0) - 1.0f) * myForwardScaleY,
                                      &level);
            else
                myLattice.sample(myCoordinates[i].first, myCoordinates[i].second, &level);
            myApproximation[i] += level;
        }
        error = largestError();
        if (error > theTolerance)
        {
            if (myLattice.getWidth() >= w || myLattice.getHeight() >= h)
                return true;
            int width = 0;
            int height = 0;
            if (!IM_FeatureLattice<1>::finer(myLattice.getWidth(), width) ||
                !IM_FeatureLattice<1>::finer(myLattice.getHeight(), height) ||
                !makeLattice(width, height))
                return false;
        }
        setLatticeCoordinates();
    }
    return true;
}

bool
IM_FeatureSurface::makeLattice(int width, int height)
{
    const int w = myOutput->getWidth();
    const int h = myOutput->getHeight();
    if (!myLattice.make(width, height, w, h))
        return false;
    myScaleX = float(width - 3) / float(w - 2);
    myScaleY = float(height - 3) / float(h - 2);
    if (const IM_Img *forward = myLattice.getForward())
    {
        myForwardScaleX = float(forward->getWidth()) / float(w - 2);
        myForwardScaleY = float(forward->getHeight()) / float(h - 2);
    }
    return true;
}

void
IM_FeatureSurface::setLatticeCoordinates()
{
    const float x0 = float(myOutput->getX());
    const float y0 = float(myOutput->getY());
    for (size_t i = 0; i < myPoints.size(); ++i)
        myCoordinates[i] = std::make_pair((myPoints[i].first - x0) * myScaleX + 1.0f,
                                          (myPoints[i].second - y0) * myScaleY + 1.0f);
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
IM_FeatureSurface::forwardPass(const IM_UnaryLines &op, Band &band)
{
    const IM_FeatureLattice<1> &lattice = static_cast<const IM_FeatureSurface &>(op).myLattice;
    const float offset = 1.0f;
    const float factor = 1.0f;
    for (int row; band.next(row);)
        lattice.buildForward(row, &offset, &factor);
    return true;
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

bool
IM_FeatureSurface::computeResultDesc(const std::vector<IM_ImgDesc> &, IM_ImgDesc &result)
{
    result.setWindow(myRegion);
    result.setBitDepth(IM_BitDepth::FLOAT32);
    result.setChannels(1);
    result.setBitsPerChannel(32);
    result.setDataKind(IM_ImgDesc::LINEAR);
    result.setPixelAspect(1.0f);
    result.setLogValues(0.0f, 1.0f, 1.0f, 1.0f, 0.6f, result.getSoftClip());
    result.setPremultiplied(0);
    return true;
}

int
IM_FeatureSurface::getNumInputs() const
{
    return 0;
}
