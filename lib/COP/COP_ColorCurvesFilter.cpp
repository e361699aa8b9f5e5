/*
 * Maps interleaved float samples through a curve per channel and then through a master curve. The
 * filter owns deep copies of its six curves, which setCurves replaces and the destructor frees,
 * and apply works only as a copy until all six are present.
 */
#include "COP_ColorCurvesFilter.h"

#include "FC_Curve.h"
#include "IM_ChannelMask.h"
#include "UT_Frame.h"
#include "UT_Value.h"

#include <algorithm>
#include <cstring>

COP_ColorCurvesFilter::COP_ColorCurvesFilter() : myCurves(CURVE_COUNT, nullptr) {}

// Copies the curves themselves, since each filter deletes its own; shared pointers would be freed
// twice.
COP_ColorCurvesFilter::COP_ColorCurvesFilter(const COP_ColorCurvesFilter &other)
    : IM_ApplyLUTFilter(other), myCurves(CURVE_COUNT, nullptr)
{
    for (size_t i = 0; i < CURVE_COUNT; ++i)
        if (other.myCurves[i])
            myCurves[i] = new FC_Curve(*other.myCurves[i]);
}

COP_ColorCurvesFilter::~COP_ColorCurvesFilter()
{
    for (FC_Curve *curve : myCurves)
        delete curve;
}

// A null array, or a null entry in it, leaves the matching slots empty.
void
COP_ColorCurvesFilter::setCurves(const FC_Curve *const curves[CURVE_COUNT])
{
    for (size_t i = 0; i < CURVE_COUNT; ++i)
    {
        delete myCurves[i];
        myCurves[i] = curves && curves[i] ? new FC_Curve(*curves[i]) : nullptr;
    }
}

bool
COP_ColorCurvesFilter::hasAllCurves() const
{
    return std::all_of(myCurves.begin(), myCurves.end(),
                       [](const FC_Curve *curve) { return curve != nullptr; });
}

float
COP_ColorCurvesFilter::map(const FC_Curve *curve, float value)
{
    UT_Value out;
    const float time = std::min(std::max(value, -1e6f), 1e6f);
    // A curve that cannot be evaluated, or that yields something other than a float, maps the
    // value to 0.
    if (!curve->evaluate(out, UT_Frame(time)) || out.getType() != UT_Value::FLOAT)
        return 0.0f;
    return out.getFloat();
}

void
COP_ColorCurvesFilter::apply(float *destination, const float *source, int count,
                             int channels) const
{
    if (count <= 0 || channels <= 0)
        return;
    const size_t total = size_t(count) * size_t(channels);
    if (!hasAllCurves())
    {
        if (destination != source)
            std::memmove(destination, source, total * sizeof(float));
        return;
    }
    const bool all = IM_ChannelMask::isAllChannels(getChannelMask(), channels);
    const FC_Curve *master = myCurves[MASTER];
    // Samples are interleaved, so channel 1 of 3 visits indices 1, 4, 7 and so on. Each index is
    // read before it is written, which lets source and destination be the same buffer.
    for (int c = 0; c < channels; ++c)
    {
        // Channels from 4 upwards share mask bit 4: channel 6 tests the value 16, just as channel
        // 4 does.
        const bool selected = all || (getChannelMask() & (1 << std::min(c, 4))) != 0;
        // Channel 0 uses slot 1, as slot 0 is the master; channel 3 uses slot 4 and channel 4 or
        // later uses OTHER.
        const FC_Curve *curve = myCurves[size_t(c < 4 ? c + 1 : int(OTHER))];
        for (size_t i = size_t(c); i < total; i += size_t(channels))
            destination[i] = selected ? map(master, map(curve, source[i])) : source[i];
    }
}

IM_ApplyLUTFilter *
COP_ColorCurvesFilter::clone() const
{
    return new COP_ColorCurvesFilter(*this);
}
