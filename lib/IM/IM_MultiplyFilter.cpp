/*
 * Scales samples by a factor per slot, with the base class's channel mask choosing the channels.
 * isNoOp, cancels and merge compare or combine whole filters, so that a chain of them can be
 * shortened without touching pixels. They leave both filters unchanged, and merge and clone hand
 * back a new object.
 */
#include "IM_MultiplyFilter.h"

namespace {

const double theTolerance = 0.00001f;

// The bounds are exclusive, and a NaN fails both comparisons, so it never counts as 1.
bool
nearOne(double v)
{
    return v - 1.0 > -theTolerance && v - 1.0 < theTolerance;
}

// Borrows the filter's factor array, so it must not outlive the filter. The product is formed in
// double and rounded once to float.
struct Multiply
{
    const float *factor;
    float operator()(float v, int s) const { return float(double(factor[s]) * v); }
};

} // namespace

IM_MultiplyFilter::IM_MultiplyFilter()
{
    for (float &f : myFactor)
        f = 1.0f;
}

IM_MultiplyFilter::IM_MultiplyFilter(const IM_MultiplyFilter &other) = default;

IM_MultiplyFilter::~IM_MultiplyFilter() = default;

void
IM_MultiplyFilter::setFactor(int slot, float value)
{
    if (slot >= 0 && slot < IM_LUT_SLOTS)
        myFactor[slot] = value;
}

float
IM_MultiplyFilter::getFactor(int slot) const
{
    return slot >= 0 && slot < IM_LUT_SLOTS ? myFactor[slot] : 1.0f;
}

void
IM_MultiplyFilter::apply(float *destination, const float *source, int count, int channels) const
{
    IMapplyLUTChannels(destination, source, count, channels, getChannelMask(), Multiply{myFactor});
}

bool
IM_MultiplyFilter::isNoOp() const
{
    if (getChannelMask() == 0)
        return true;
    for (float f : myFactor)
        if (!nearOne(f))
            return false;
    return true;
}

bool
IM_MultiplyFilter::cancels(const IM_ApplyLUTFilter *previous) const
{
    const auto *p = dynamic_cast<const IM_MultiplyFilter *>(previous);
    if (!p)
        return false;
    // The product itself is tested: the difference between this factor and
    // the reciprocal of the other grows with the factors, so a large factor
    // followed by a slightly wrong small one would pass as cancelling.
    for (int k = 0; k < IM_LUT_SLOTS; ++k)
        if (!nearOne(double(myFactor[k]) * p->myFactor[k]))
            return false;
    return getChannelMask() == p->getChannelMask();
}

IM_ApplyLUTFilter *
IM_MultiplyFilter::merge(const IM_ApplyLUTFilter *other) const
{
    const auto *o = dynamic_cast<const IM_MultiplyFilter *>(other);
    if (!o || getChannelMask() != o->getChannelMask())
        return nullptr;
    // The copy brings the shared channel mask along; factors 2 and 3 in a slot then become 6.
    auto *merged = new IM_MultiplyFilter(*this);
    for (int k = 0; k < IM_LUT_SLOTS; ++k)
        merged->myFactor[k] = float(double(myFactor[k]) * o->myFactor[k]);
    return merged;
}

IM_ApplyLUTFilter *
IM_MultiplyFilter::clone() const
{
    return new IM_MultiplyFilter(*this);
}
