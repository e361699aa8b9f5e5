/*
 * Turns the frames cached by several buffers into spans and moves a dragged time onto a step grid,
 * into a span, or both. The functions keep no state: the caller builds the spans once with
 * cachedSpans and passes them to constrain, which picks the rule from the two keys.
 */
#include "IV_TimeSnap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

int
roundToInt(float x)
{
    return int(std::floor(x + 0.5f));
}

} // namespace

std::vector<IV_TimeSnap::Span>
IV_TimeSnap::cachedSpans(const std::vector<std::vector<float>> &frameSets)
{
    std::vector<Span> spans;
    if (frameSets.empty())
        return spans;
    std::vector<float> common = frameSets.front();
    for (size_t i = 1; i < frameSets.size() && !common.empty(); ++i)
    {
        std::vector<float> next;
        // Needs both lists sorted and keeps frames that compare exactly equal as floats.
        std::set_intersection(common.begin(), common.end(), frameSets[i].begin(),
                              frameSets[i].end(), std::back_inserter(next));
        common.swap(next);
    }
    // Grows each run while the next frame is at most 1 away. Frames 1, 2, 3, 7 give a span from
    // 0.5 of length 3 and one from 6.5 of length 1.
    for (size_t i = 0; i < common.size();)
    {
        size_t j = i;
        while (j + 1 < common.size() && common[j + 1] - common[j] <= 1.0f)
            ++j;
        spans.push_back({common[i] - 0.5f, common[j] - common[i] + 1.0f});
        i = j + 1;
    }
    return spans;
}

float
IV_TimeSnap::snapToStep(float x, float press, int step, float low, float high)
{
    const int b = std::max(step, 1);
    const int d = roundToInt(x - press);
    // The remainder has the sign of d: press 50, x 27 and step 10 give d = -23 and e = -3, so t
    // starts at 30.
    const int e = d % b;
    float t = press + float(d - e);
    if (std::abs(e) >= b / 2)
        t += e < 0 ? float(-b) : float(b);
    // A low above high means no range. Whole steps keep t on the grid; the final clamp matters
    // when the range holds no grid point, as 3 to 9 does for press 1 and step 10, where t ends at
    // 3.
    if (low <= high)
    {
        while (t < low)
            t += float(b);
        while (t > high)
            t -= float(b);
        t = std::min(std::max(t, low), high);
    }
    return t;
}

bool
IV_TimeSnap::inSpan(float x, const Span &span)
{
    return x >= span.start && x <= span.start + span.length;
}

float
IV_TimeSnap::snapToCached(float x, const std::vector<Span> &spans)
{
    float best = x;
    float bestDistance = -1.0f;
    for (const Span &span : spans)
    {
        if (inSpan(x, span))
            return x;
        // The target is the span's first or last frame, not its border half a frame further out.
        const float end = x < span.first() ? span.first() : span.last();
        const float distance = std::fabs(end - x);
        // A negative distance means nothing found yet. On a tie the earlier span wins: between
        // frames 3 and 7, x = 5 goes to 3.
        if (bestDistance < 0.0f || distance < bestDistance)
        {
            best = end;
            bestDistance = distance;
        }
    }
    return best;
}

float
IV_TimeSnap::constrain(float x, float press, int step, float low, float high, bool ctrl,
                       bool shift, const std::vector<Span> &spans)
{
    if (shift && !ctrl)
        return snapToStep(x, press, step, low, high);
    if (ctrl && !shift)
        return snapToCached(x, spans);
    if (!ctrl)
        return x;
    // Both: the step's time when it is cached, else the nearest cached end
    // on the step grid.
    const float t = snapToStep(x, press, step, low, high);
    for (const Span &span : spans)
        if (inSpan(t, span))
            return t;
    const int b = std::max(step, 1);
    float best = x;
    float bestDistance = -1.0f;
    for (const Span &span : spans)
        for (float end : {span.first(), span.last()})
        {
            // Only span ends a whole number of steps from the press qualify; with none, x is
            // returned as it came. For press 1, step 4 and ends 1, 3, 9, 12, the candidates are 1
            // and 9.
            if (roundToInt(end - press) % b != 0)
                continue;
            const float distance = std::fabs(end - x);
            if (bestDistance < 0.0f || distance < bestDistance)
            {
                best = end;
                bestDistance = distance;
            }
        }
    return best;
}
