// The interpolation's output frames and the source times it samples within
// each interval of source frames.

#include "FM_Interp.h"
#include "FM_InterpPrivate.h"

#include "FC_Curve.h"
#include "FM_OutputFrame.h"
#include "IM_Img.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "OS_Printf.h"
#include "PI_FileMgr.h"
#include "PI_HostFunctions.h"
#include "PI_Metadata.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

namespace
{
// Finds the output frames whose curve values fall in the source range, then the times at which
// they sample between source frames u and u + 1. framesInInterval expresses curve values relative
// to u, and its two parallel vectors are what buildSampleTimes takes to fill the time list. With
// an open output shutter, samples due in later intervals wait in the accumulators, so the
// intervals have to be visited in ascending order, one step at a time.
void
sourceBounds(const FM_InterpParms &parms, float &lo, float &hi)
{
    lo = float(parms.firstSource);
    hi = float(parms.lastSource);
    if (parms.apertureOut == 0)
    {
        lo -= parms.apertureIn * 0.5f;
        hi += parms.apertureIn * 0.5f;
    }
}

} // namespace

// Starts one frame before the first pair and walks forward while the curve stays beyond the bound
// it missed, stopping at the last pair's frame or where the curve has no value. With firstSource
// 1, apertureIn 0.5 and apertureOut 0 the lower bound is 0.75, so a frame at 0.8 ends the walk.
int
FM_Interp::firstOutputFrame(const FM_InterpParms &parms)
{
    if (parms.pairs.empty())
        return -1;
    float lo, hi;
    sourceBounds(parms, lo, hi);
    const FM_TimePair &first = parms.pairs.front();
    const int lastFrame = int(parms.pairs.back().outputFrame);
    int frame = int(first.outputFrame) - 1;
    float value = 0;
    if (first.sourceTime < lo)
    {
        while (evaluateCurve(float(frame), value) && value < lo && frame < lastFrame)
            ++frame;
    }
    else if (first.sourceTime > hi)
    {
        while (evaluateCurve(float(frame), value) && value > hi && frame < lastFrame)
            ++frame;
    }
    else
        frame = int(first.outputFrame);
    return frame;
}

// The same search run backwards from one past the last pair. A curve that stays outside the range
// still yields a frame, so the result alone does not prove that its source time is in range.
int
FM_Interp::lastOutputFrame(const FM_InterpParms &parms)
{
    if (parms.pairs.empty())
        return -1;
    float lo, hi;
    sourceBounds(parms, lo, hi);
    const FM_TimePair &last = parms.pairs.back();
    const int firstFrame = int(parms.pairs.front().outputFrame);
    int frame = int(last.outputFrame) + 1;
    float value = 0;
    if (last.sourceTime < lo)
    {
        while (evaluateCurve(float(frame), value) && value < lo && frame > firstFrame)
            --frame;
    }
    else if (last.sourceTime > hi)
    {
        while (evaluateCurve(float(frame), value) && value > hi && frame > firstFrame)
            --frame;
    }
    else
        frame = int(last.outputFrame);
    return frame;
}

int
FM_Interp::framesInInterval(int u, const FM_InterpParms &parms, std::vector<float> &times,
                            std::vector<int> &frames)
{
    times.clear();
    frames.clear();
    const double h = parms.apertureOut * 0.5;
    double w = parms.apertureIn * 0.5;
    if (w > h)
        w = h;
    // The distance of the outermost sample centres from the frame's own time: apertureOut 1 and
    // apertureIn 0.5 give 0.5 - 0.25 = 0.25. Widening the interval by it admits a frame centred
    // outside that still has a sample inside.
    const double span = h - w;
    const bool first = u <= parms.firstSource;
    // A negative firstOutput, such as the -1 firstOutputFrame returns without pairs, leaves both
    // vectors empty.
    for (int n = parms.firstOutput; n <= parms.lastOutput && parms.firstOutput >= 0; ++n)
    {
        float s = 0;
        if (!evaluateCurve(float(n), s))
            s = 0;
        const double b = double(s) - u;
        bool take;
        // The interval is open below and closed above: a value exactly on source frame u + 1 gives
        // b = 1 here and b = 0 in the next interval, which rejects it. The first interval has no
        // lower limit, since no earlier one could take such frames.
        if (h == 0)
            take = first ? b <= 1 + FM_TIME_TOLERANCE
                         : b > FM_TIME_TOLERANCE && b <= 1 + FM_TIME_TOLERANCE;
        else
            take = first ? b <= 1 + FM_TIME_TOLERANCE + span
                         : b > -span + FM_TIME_TOLERANCE && b <= 1 + FM_TIME_TOLERANCE + span;
        if (take)
        {
            times.push_back(float(b));
            frames.push_back(n);
        }
    }
    return int(frames.size());
}

namespace
{
// The samples per frame and their spacing; the count is capped, and the
// spacing follows the capped count so the samples still span the shutter.
void
sampleSpacing(const FM_InterpParms &parms, int &e, float &d)
{
    const float in = parms.apertureIn > 0 ? parms.apertureIn : parms.apertureOut;
    double ratio = in > 0 ? double(parms.apertureOut) / double(in) : 1.0;
    // The cap is tested before the cast, so a huge ratio is never converted to int. If the cap
    // allows, apertures of 1 out and 0.4 in give 3 samples spaced (1 - 0.4) / 2 = 0.3, overlapping
    // but ending exactly at the shutter's edges.
    e = ratio >= FM_MAX_BLUR_SAMPLES ? FM_MAX_BLUR_SAMPLES : int(std::ceil(ratio));
    if (e < 1)
        e = 1;
    if (e == 1)
        d = 1;
    else
    {
        const float width = std::min(in, parms.apertureOut);
        d = (parms.apertureOut - width) / float(e - 1);
    }
}

} // namespace

int
FM_Interp::buildSampleTimes(int u, const FM_InterpParms &parms, const std::vector<float> &times,
                            const std::vector<int> &frames, FM_TimeList &list,
                            FM_BlurAccum *accums)
{
    const int k = int(frames.size());
    if (parms.apertureOut <= 0 || !accums)
    {
        tlistSetFromArray(list, times.data(), k);
        return k;
    }
    int e;
    float d;
    sampleSpacing(parms, e, d);
    const bool first = u <= parms.firstSource;
    // Samples past the end have no later interval to wait for, so the last one takes them too.
    const bool lastInterval = u + 1 >= parms.lastSource;
    const int records = parms.maxFramesPerInterval;
    if (first)
    {
        for (int i = 0; i < records; ++i)
        {
            FM_BlurAccum &a = accums[i];
            a.totalSamples = e;
            a.sampleWidth = parms.apertureIn;
            a.shutter = parms.apertureOut;
            a.bandSamples = 0;
            a.continued = 0;
        }
    }
    else
    {
        tlistClear(list);
        for (int i = 0; i < records; ++i)
        {
            FM_BlurAccum &a = accums[i];
            if (!a.times.count)
                continue;
            for (FM_TimeNode *n = a.times.head; n;)
            {
                // Read before the node may be removed.
                FM_TimeNode *next = n->next;
                // Times up to 1 were served by the interval before; the others are rebased from u
                // - 1 to u.
                if (double(n->time) <= 1 + FM_TIME_TOLERANCE)
                    tlistRemove(a.times, n);
                else
                    n->time -= 1.0f;
                n = next;
            }
            if (!a.times.count)
            {
                a.outputFrame = -1;
                a.continued = 0;
                a.totalSamples = e;
                a.bandSamples = 0;
                continue;
            }
            a.continued = 1;
            for (FM_TimeNode *n = a.times.head; n; n = n->next)
                if (double(n->time) > FM_TIME_TOLERANCE &&
                    (double(n->time) <= 1 + FM_TIME_TOLERANCE || lastInterval))
                    tlistAppend(list, n->time);
        }
    }
    for (int i = 0; i < k; ++i)
    {
        const int index = findAccumulator(*this, accums, records, frames[size_t(i)]);
        if (index < 0)
            continue;
        FM_BlurAccum &a = accums[index];
        // A continued frame placed all its samples when it was first met, and those due now are
        // already in the list; placing them again would count them twice.
        if (a.continued)
            continue;
        a.shutter = parms.apertureOut;
        a.sampleWidth = std::min(parms.apertureIn, parms.apertureOut);
        if (a.sampleWidth <= 0)
            a.sampleWidth = parms.apertureOut;
        a.totalSamples = e;
        // The samples are placed from the first centre by their index, so
        // that rounding cannot lose the last of many.
        const float b = times[size_t(i)];
        // With b = 0.9, apertureOut 1 and apertureIn 0.5 the samples are 0.65 and 1.15. Both are
        // kept in the accumulator, but only 0.65 enters the list now; the next interval drops it
        // and lists the other as 0.15.
        const float m0 = b - parms.apertureOut * 0.5f + a.sampleWidth * 0.5f;
        for (int s = 0; s < e; ++s)
        {
            const float m = e == 1 ? b : m0 + float(s) * d;
            tlistAppend(a.times, m);
            if ((double(m) > FM_TIME_TOLERANCE || first) &&
                (double(m) <= 1 + FM_TIME_TOLERANCE || lastInterval))
                tlistAppend(list, m);
        }
    }
    tlistSortMerge(list, FM_TIME_MERGE);
    return list.count;
}
