/*
 * Remaps float samples along a straight line per slot, fixed by a black and a white point. The
 * setters store the points, and apply turns them into a slope and an intercept on each call, so
 * there is no derived state to keep in step. The shared channel loop then evaluates the line under
 * the filter's channel mask.
 */
#include "IM_BitDepthRemapFilter.h"

namespace {

const float theTolerance = 0.00001f;

bool
nearZero(float v)
{
    return v > -theTolerance && v < theTolerance;
}

struct Remap
{
    float slope[IM_LUT_SLOTS];
    float intercept[IM_LUT_SLOTS];
    float operator()(float v, int s) const
    {
        // The sum is formed in double and rounded to float once, at the end.
        return float(double(intercept[s]) + double(slope[s]) * v);
    }
};

bool
validSlot(int slot)
{
    return slot >= 0 && slot < IM_LUT_SLOTS;
}

} // namespace

IM_BitDepthRemapFilter::IM_BitDepthRemapFilter()
{
    // The starting points map 0 to 0 and 1 to 1, so a new filter is an identity.
    for (int k = 0; k < IM_LUT_SLOTS; ++k)
    {
        myBlackIn[k] = 0.0f;
        myBlackOut[k] = 0.0f;
        myWhiteIn[k] = 1.0f;
        myWhiteOut[k] = 1.0f;
    }
}

IM_BitDepthRemapFilter::IM_BitDepthRemapFilter(const IM_BitDepthRemapFilter &other) = default;

IM_BitDepthRemapFilter::~IM_BitDepthRemapFilter() = default;

void
IM_BitDepthRemapFilter::setBlack(int slot, float in, float out)
{
    if (!validSlot(slot))
        return;
    myBlackIn[slot] = in;
    myBlackOut[slot] = out;
}

void
IM_BitDepthRemapFilter::setWhite(int slot, float in, float out)
{
    if (!validSlot(slot))
        return;
    myWhiteIn[slot] = in;
    myWhiteOut[slot] = out;
}

float
IM_BitDepthRemapFilter::getBlackIn(int slot) const
{
    return validSlot(slot) ? myBlackIn[slot] : 0.0f;
}

float
IM_BitDepthRemapFilter::getBlackOut(int slot) const
{
    return validSlot(slot) ? myBlackOut[slot] : 0.0f;
}

float
IM_BitDepthRemapFilter::getWhiteIn(int slot) const
{
    return validSlot(slot) ? myWhiteIn[slot] : 1.0f;
}

float
IM_BitDepthRemapFilter::getWhiteOut(int slot) const
{
    return validSlot(slot) ? myWhiteOut[slot] : 1.0f;
}


bool
IM_BitDepthRemapFilter::isIdentity() const
{
    for (int k = 0; k < IM_LUT_SLOTS; ++k)
        if (!nearZero(myBlackIn[k]) || !nearZero(myBlackOut[k]) ||
            !nearZero(myWhiteIn[k] - 1.0f) || !nearZero(myWhiteOut[k] - 1.0f))
            return false;
    return true;
}

void
IM_BitDepthRemapFilter::apply(float *destination, const float *source, int count, int channels) const
{
    Remap remap;
    for (int k = 0; k < IM_LUT_SLOTS; ++k)
    {
        // Black 0.25 to 0 and white 0.75 to 1 give slope (0 - 1) / (0.25 - 0.75) = 2 and intercept
        // 0 - 0.25 * 2 = -0.5, so 0.5 stays 0.5.
        const double slope =
            (double(myBlackOut[k]) - myWhiteOut[k]) / (double(myBlackIn[k]) - myWhiteIn[k]);
        remap.slope[k] = float(slope);
        // Uses the double slope, not the rounded one stored above.
        remap.intercept[k] = float(double(myBlackOut[k]) - myBlackIn[k] * slope);
    }
    IMapplyLUTChannels(destination, source, count, channels, getChannelMask(), remap);
}

IM_ApplyLUTFilter *
IM_BitDepthRemapFilter::merge(const IM_ApplyLUTFilter *other) const
{
    // Ignoring the mask is sound here: an identity leaves masked and unmasked channels alike.
    return other && isIdentity() ? other->clone() : nullptr;
}

IM_ApplyLUTFilter *
IM_BitDepthRemapFilter::clone() const
{
    return new IM_BitDepthRemapFilter(*this);
}
