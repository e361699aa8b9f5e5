#include "IM_FilterLine.h"

#include "IM_Filter.h"

#include <cmath>
#include <cstddef>

namespace {

// The integer part of v (toward zero), held within [lo, hi] first so that
// no value outside the int range is converted.
int
truncWithin(double v, int lo, int hi)
{
    if (!(v > double(lo)))
        return lo;
    if (v > double(hi))
        return hi;
    return int(v);
}

} // namespace

IM_FilterLine::IM_FilterLine(int type, int window, float scale, float offset, int inFirst,
                             int inLast, int outFirst, int outLast, int stride, float blur,
                             float B, float C, float alpha)
    : myStride(stride), myOffset(offset), myInFirst(inFirst),
      myOutFirst(outFirst), myScale(scale), myType(type), myWindow(window),
      myBlur(blur), myB(B), myC(C), myAlpha(alpha)
{
    long long outCount = (long long)outLast - outFirst + 1;
    long long inCount = (long long)inLast - inFirst + 1;
    myOutCount = outCount > 0 ? int(outCount) : 0;
    myInCount = inCount > 0 ? int(inCount) : 0;
    myFilters = new IM_Filter *[size_t(myOutCount > 0 ? myOutCount : 1)]();

    float absScale = std::fabs(scale);
    myWidth = IM_Filter::getWidth(type, absScale, blur);
    double radius = IM_Filter::getRadius(type, absScale, blur);

    // Output indices before u have their whole support before the input,
    // those after v wholly past its end (the roles swap for a mirrored
    // axis).
    double u = double(scale) * (double(inFirst) - offset - radius) - outFirst - 0.5;
    double v = double(scale) * (double(inLast) + 1.0 + radius - offset) - outFirst - 0.5;
    if (v < u)
    {
        double t = u;
        u = v;
        v = t;
    }
    // An output index a still reaches the input while a < v, so the
    // trail starts at the first index not below v.
    myLead = u > 0.0 ? truncWithin(u, 0, myOutCount) : 0;
    if (v < double(myOutCount))
        myTrail = myOutCount - truncWithin(std::ceil(v), -1, myOutCount);
    else
        myTrail = 0;
    if (myTrail > myOutCount)
        myTrail = myOutCount;
    if (myLead + myTrail > myOutCount)
        myTrail = myOutCount - myLead;

    long long interior = (long long)myOutCount - myLead - myTrail;
    if (interior * myWidth > 0)
        myWeights = new float[size_t(interior) * size_t(myWidth)];
}

IM_FilterLine::~IM_FilterLine()
{
    for (int a = 0; a < myOutCount; ++a)
        delete myFilters[a];
    delete[] myFilters;
    delete[] myWeights;
}

bool
IM_FilterLine::build(int first, int last)
{
    if (myOutCount == 0)
        return true;
    if (first < 0)
        first = 0;
    if (last > myOutCount - 1)
        last = myOutCount - 1;
    bool interior = myOutCount - myTrail > myLead;
    float absScale = std::fabs(myScale);
    for (int a = first; a <= last; ++a)
    {
        delete myFilters[a];
        myFilters[a] = nullptr;
        if (!interior || a < myLead || a >= myOutCount - myTrail)
            continue;
        float centre = (float(a + myOutFirst) + 0.5f) * (1.0f / myScale) + myOffset;
        float *slice = myWeights + size_t(a - myLead) * size_t(myWidth);
        myFilters[a] = new IM_Filter(myType, myWindow, absScale, centre, myInFirst, myStride, slice,
                                     myBlur, myB, myC, myAlpha);
    }
    return true;
}

bool
IM_FilterLine::getReach(int a, int &firstInput, int &lastInput) const
{
    if (a < 0 || a >= myOutCount || !myFilters[a] || myStride < 1)
        return false;
    const IM_Filter *f = myFilters[a];
    firstInput = myInFirst + f->getOffset() / myStride;
    lastInput = firstInput + f->getSize() - 1;
    return true;
}
