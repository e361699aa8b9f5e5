#include "CE_CurveBounds.h"

#include "CE_AbsCurve.h"
#include "CE_CurvesFeelView.h"
#include "FC_Interp.h"

#include <algorithm>
#include <cmath>

namespace {

// Points a smooth segment is sampled at before its extremes are refined,
// and the golden-section steps of each refinement (the bracket shrinks to
// under a millionth of the segment).
const int theSmoothSamples = 8;
const int theRefineSteps = 24;
// Below this many canvas columns per segment the grid is used instead.
const int theColumnsPerSegment = 8;
// Frames closer than this are one key time to the curves.
const float theKeyTolerance = 0.00001f;

struct Range
{
    const CE_AbsCurve &curve;
    bool &any;
    float &lo;
    float &hi;

    // The value at t, widening the range; false when the curve has none.
    bool sample(float t, float &v) const
    {
        if (!curve.evaluate(t, v))
            return false;
        if (!any || v < lo)
            lo = v;
        if (!any || v > hi)
            hi = v;
        any = true;
        return true;
    }
    void sample(float t) const
    {
        float v;
        sample(t, v);
    }
};

enum Form
{
    MONOTONIC,
    SMOOTH,
    SAMPLED
};

Form
formOf(const FC_Interp *segment)
{
    if (!segment)
        return SAMPLED;
    switch (segment->getType())
    {
    case FC_INTERP_CONSTANT:
    case FC_INTERP_LINEAR:
    case FC_INTERP_GAMMA:
    case FC_INTERP_EASE:
    case FC_INTERP_EASEIN:
    case FC_INTERP_EASEOUT:
        return MONOTONIC;
    case FC_INTERP_CUBIC:
    case FC_INTERP_QUINTIC:
    case FC_INTERP_BEZIER:
        return SMOOTH;
    default:
        return SAMPLED;
    }
}

// Golden-section search of [a, b] for the greatest (sign 1) or least
// (sign -1) value, every evaluation widening the range.
void
refine(const Range &range, float a, float b, float sign)
{
    const float g = 0.618034f;
    float c = b - g * (b - a), d = a + g * (b - a);
    float fc = 0.0f, fd = 0.0f;
    if (!range.sample(c, fc) || !range.sample(d, fd))
        return;
    for (int i = 0; i < theRefineSteps && c < d; ++i)
    {
        if (sign * fc > sign * fd)
        {
            b = d;
            d = c;
            fd = fc;
            c = b - g * (b - a);
            if (!range.sample(c, fc))
                return;
        }
        else
        {
            a = c;
            c = d;
            fc = fd;
            d = a + g * (b - a);
            if (!range.sample(d, fd))
                return;
        }
    }
}

// A cubic, quintic or Bezier segment from t0 to just before t1 (end).
void
smoothSegment(const Range &range, float t0, float t1, float end)
{
    float times[theSmoothSamples + 1];
    float values[theSmoothSamples + 1];
    bool ok[theSmoothSamples + 1];
    int best = -1, least = -1;
    for (int j = 0; j <= theSmoothSamples; ++j)
    {
        times[j] = j == theSmoothSamples
                       ? end
                       : float(double(t0) + (double(t1) - t0) * j / theSmoothSamples);
        ok[j] = range.sample(times[j], values[j]);
        if (!ok[j])
            continue;
        if (best < 0 || values[j] > values[best])
            best = j;
        if (least < 0 || values[j] < values[least])
            least = j;
    }
    if (best < 0)
        return;
    // The extreme lies within a sample of the greatest (least) one.
    auto bracket = [&](int j, float sign) {
        const float a = times[j > 0 ? j - 1 : 0];
        const float b = times[j < theSmoothSamples ? j + 1 : theSmoothSamples];
        if (a < b)
            refine(range, a, b, sign);
    };
    bracket(best, 1.0f);
    bracket(least, -1.0f);
}

// A frame just before t1 that the segment from t0 still evaluates: keys
// closer than the curves' key tolerance are taken for the key itself, which
// may be the start of a segment of another form (an expression after a
// linear rise).
float
segmentEnd(float t0, float t1)
{
    const float before = std::max((t1 - t0) * 1e-6f, 2.0f * theKeyTolerance);
    const float end = std::min(t1 - before, std::nextafter(t1, t0));
    return end > t0 ? end : t0 + (t1 - t0) * 0.5f;
}

// The grid samples after from and before to: frames first + k * step.
void
gridSamples(const Range &range, float first, float step, int count, float from, float to)
{
    int k = int(std::ceil((from - first) / step - 0.001f));
    for (k = k < 0 ? 0 : k; k < count; ++k)
    {
        const float t = first + float(k) * step;
        if (t >= to)
            break;
        if (t > from)
            range.sample(t);
    }
}

// The curve sampled on the frame grid alone.
void
gridBounds(const CE_AbsCurve &curve, int canvasWidth, bool &any, float &vmin, float &vmax)
{
    const Range range{curve, any, vmin, vmax};
    float first = 0.0f, last = 0.0f, v;
    const int n = curve.getNumKeys();
    if (n > 0)
    {
        curve.getKey(0, first, v);
        curve.getKey(n - 1, last, v);
    }
    const float step = CEboundsStep(first, last, canvasWidth);
    // The sample count comes from the step, which the canvas width bounds;
    // the last sample lands on the last key.
    const int count = last > first ? int((last - first) / step + 0.001f) + 1 : 1;
    for (int k = 0; k < count; ++k)
    {
        float t = first + float(k) * step;
        if (k == count - 1 && k > 0 && std::fabs(t - last) <= 0.001f * step)
            t = last;
        range.sample(t);
    }
}

} // namespace

void
CEcurveValueBounds(const CE_AbsCurve &curve, int canvasWidth, bool &any, float &vmin,
                   float &vmax)
{
    const int n = curve.getNumKeys();
    float first = 0.0f, last = 0.0f, v;
    if (n > 0)
    {
        curve.getKey(0, first, v);
        curve.getKey(n - 1, last, v);
    }
    if (n < 2 || !(last > first) || n - 1 > canvasWidth / theColumnsPerSegment)
    {
        gridBounds(curve, canvasWidth, any, vmin, vmax);
        return;
    }
    const Range range{curve, any, vmin, vmax};
    const float step = CEboundsStep(first, last, canvasWidth);
    const int count = int((last - first) / step + 0.001f) + 1;
    float t0 = first;
    for (int i = 0; i < n; ++i)
    {
        // The key itself.
        range.sample(t0);
        if (i == n - 1)
            break;
        float t1;
        curve.getKey(i + 1, t1, v);
        if (t1 > t0)
        {
            const float end = segmentEnd(t0, t1);
            switch (formOf(curve.getSegmentInterp(i)))
            {
            case MONOTONIC:
                range.sample(end);
                break;
            case SMOOTH:
                smoothSegment(range, t0, t1, end);
                break;
            case SAMPLED:
                gridSamples(range, first, step, count, t0, t1);
                break;
            }
        }
        t0 = t1;
    }
}
