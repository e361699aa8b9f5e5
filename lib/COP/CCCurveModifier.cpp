/*
 * Runs a chain of filters over interleaved samples and blends the result with the source, by a
 * weight that a curve gives for each source value. apply and applyExact share run and differ just
 * in which method of the inner filters is called. The object owns its curve and filters.
 */
#include "CCCurveModifier.h"

#include "FC_Curve.h"
#include "UT_Frame.h"
#include "UT_Value.h"

#include <algorithm>
#include <cstring>

CCCurveModifier::CCCurveModifier() = default;

// Curve and filters are duplicated, because each object's destructor deletes its own; sharing them
// would delete them twice.
CCCurveModifier::CCCurveModifier(const CCCurveModifier &other)
    : IM_ApplyLUTFilter(other), myCurve(other.myCurve ? new FC_Curve(*other.myCurve) : nullptr)
{
    for (const IM_ApplyLUTFilter *filter : other.myFilters)
        myFilters.push_back(filter->clone());
}

CCCurveModifier::~CCCurveModifier()
{
    for (IM_ApplyLUTFilter *filter : myFilters)
        delete filter;
    delete myCurve;
}

// Takes ownership and deletes the former curve, unless the same pointer is set again. With null,
// run copies its input unchanged.
void
CCCurveModifier::setCurve(FC_Curve *curve)
{
    if (curve != myCurve)
        delete myCurve;
    myCurve = curve;
}

void
CCCurveModifier::addFilter(IM_ApplyLUTFilter *filter)
{
    if (filter)
        myFilters.push_back(filter);
}

// The source value serves as the frame at which the curve is read, held within plus or minus a
// million. A failed or non-float evaluation gives 0, which leaves the sample at its source value.
float
CCCurveModifier::weight(const FC_Curve *curve, float value)
{
    UT_Value out;
    const float time = std::min(std::max(value, -1e6f), 1e6f);
    if (!curve->evaluate(out, UT_Frame(time)) || out.getType() != UT_Value::FLOAT)
        return 0.0f;
    return out.getFloat();
}

void
CCCurveModifier::apply(float *destination, const float *source, int count, int channels) const
{
    run(destination, source, count, channels, false);
}

void
CCCurveModifier::applyExact(float *destination, const float *source, int count,
                            int channels) const
{
    run(destination, source, count, channels, true);
}

void
CCCurveModifier::run(float *destination, const float *source, int count, int channels,
                     bool exact) const
{
    if (count <= 0 || channels <= 0)
        return;
    const size_t total = size_t(count) * size_t(channels);
    if (!myCurve || myFilters.empty())
    {
        if (destination != source)
            std::memmove(destination, source, total * sizeof(float));
        return;
    }
    // The blend needs the source after the filters wrote the destination:
    // in place it reads a copy, kept per thread so that a line costs no
    // allocation.
    if (destination == source)
    {
        thread_local std::vector<float> copy;
        copy.assign(source, source + total);
        source = copy.data();
    }
    const float *from = source;
    // The first filter reads the source; the later ones work in place on the destination, so the
    // order in which they were added matters.
    for (const IM_ApplyLUTFilter *filter : myFilters)
    {
        if (exact)
            filter->applyExact(destination, from, count, channels);
        else
            filter->apply(destination, from, count, channels);
        from = destination;
    }
    const int mask = getChannelMask();
    const bool all = IM_ChannelMask::isAllChannels(mask, channels);
    for (int c = 0; c < channels; ++c)
    {
        // Channels from the fifth on share bit 4: channel index 6 tests mask value 16.
        const bool selected = all || (mask & (1 << std::min(c, 4))) != 0;
        for (size_t i = size_t(c); i < total; i += size_t(channels))
        {
            const float s = source[i];
            // With source 0.2, filtered 0.6 and weight 0.5 the result is 0.4. The filters were
            // handed all channels, so an unselected one is put back to its source here.
            destination[i] = selected ? s + (destination[i] - s) * weight(myCurve, s) : s;
        }
    }
}

IM_ApplyLUTFilter *
CCCurveModifier::clone() const
{
    return new CCCurveModifier(*this);
}
