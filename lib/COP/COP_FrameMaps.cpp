/*
 * Computes which source frames an output frame is made from, for cadence conversion, field merging
 * and splitting, time windows and looped clips. Apart from rebalanceWeights, which adjusts the
 * caller's weights in place, the functions only calculate from their arguments. Frames given as
 * floats pass through wholeFrame first, and floorDiv keeps the repeating patterns regular for
 * frames before the start.
 */
#include "COP_FrameMaps.h"

#include <algorithm>
#include <cmath>

namespace {

// Offsets (early, late) within a cadence group, per phase and position.
const int thePulldown[5][5][2] = {
    {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 3}},
    {{0, 0}, {0, 1}, {1, 2}, {2, 2}, {3, 3}},
    {{-1, 0}, {0, 1}, {1, 1}, {2, 2}, {3, 3}},
    {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {2, 3}},
    {{0, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}},
};
const int thePushup[5][4][2] = {
    {{0, 0}, {1, 1}, {3, 2}, {4, 3}},
    {{0, 0}, {2, 1}, {3, 2}, {4, 4}},
    {{1, 0}, {2, 1}, {3, 3}, {4, 4}},
    {{1, 0}, {2, 2}, {3, 3}, {5, 4}},
    {{0, -1}, {1, 1}, {2, 2}, {4, 3}},
};

// Division and remainder rounding toward minus infinity.
int
floorDiv(int a, int b)
{
    // C++ division truncates toward zero, so -1 / 5 is 0 and has to be lowered to -1.
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

namespace COP_FrameMaps {

int
wholeFrame(float frame)
{
    return int(std::floor(frame + 0.5f));
}

bool
cadenceFrames(bool pushup, int phase, float frame, int &early, int &late)
{
    if (phase < 0 || phase > 4)
        return false;
    // Counts from zero so that groups divide evenly. Pulldown frame 3 in phase 0 has group 0 and
    // position 2, giving early 2 and late 3; frame 0 has group -1 and position 4, still a valid
    // index.
    const int c = wholeFrame(frame) - 1;
    const int outputs = pushup ? 4 : 5;
    const int inputs = pushup ? 5 : 4;
    const int group = floorDiv(c, outputs);
    const int position = c - group * outputs;
    const int *entry = pushup ? thePushup[phase][position] : thePulldown[phase][position];
    early = inputs * group + entry[0] + 1;
    late = inputs * group + entry[1] + 1;
    return true;
}

int
mergeSourceFrame(float frame, float start, int field)
{
    // With start 1, output frame 1 takes source frames 1 and 2 for fields 0 and 1, and frame 2
    // takes 3 and 4.
    return 2 * wholeFrame(frame) + field - wholeFrame(start);
}

int
splitSourceFrame(float frame, float start)
{
    const int s = wholeFrame(start);
    // Two outputs share each source frame: with start 1, frames 1 and 2 show 1, and frames 3 and 4
    // show 2.
    return s + floorDiv(wholeFrame(frame) - s, 2);
}

bool
splitShowsFieldOne(float frame, float start, bool fieldOneFirst)
{
    const bool even = (wholeFrame(frame) - wholeFrame(start)) % 2 == 0;
    return even == fieldOneFirst;
}

bool
timeWindow(int direction, float frame, int size, int offset, TimeWindow &window)
{
    const int h = size / 2;
    // The clamp keeps the current frame inside the window. For size 5, offset 1 and frame 10, PAST
    // covers 7 to 10, FUTURE 10 to 11 and BOTH 7 to 11; in each, frame 10 uses weight 3.
    const int o = std::min(std::max(offset, -h), h);
    const int f = wholeFrame(frame);
    switch (direction)
    {
    case PAST:
        window.firstWeight = 0;
        window.start = f - h - o;
        window.length = h + o + 1;
        return true;
    case FUTURE:
        window.firstWeight = h + o;
        window.start = f;
        window.length = h - o + 1;
        return true;
    case BOTH:
        window.firstWeight = 0;
        window.start = f - h - o;
        window.length = size;
        return true;
    default:
        return false;
    }
}

void
rebalanceWeights(std::vector<float> &weights, const TimeWindow &window)
{
    const int first = window.firstWeight;
    const int used = std::min(window.length, int(weights.size()) - first);
    // Also prevents a division by zero below.
    if (first < 0 || used <= 0)
        return;
    float sum = 0.0f;
    for (int i = 0; i < used; ++i)
        sum += weights[size_t(first + i)];
    // The shortfall is spread equally: 0.1, 0.2 and 0.4 each gain 0.1 to sum to 1.
    const float share = (1.0f - sum) / float(used);
    for (int i = 0; i < used; ++i)
        weights[size_t(first + i)] += share;
}

namespace {

int
clipStep(const Clip &c)
{
    // Direction comes from begin and end, not from the increment's sign.
    const int n = c.increment == 0 ? 1 : std::abs(c.increment);
    return c.begin <= c.end ? n : -n;
}

int
clipLoops(const Clip &c)
{
    return c.loopType == Clip::NO_LOOP ? 1 : std::max(c.loops, 1);
}

int
bouncePeriod(const Clip &c)
{
    return 2 * c.played() + c.holdFirst + c.holdLast - c.multiple;
}

} // namespace

int
Clip::played() const
{
    const int n = std::abs(clipStep(*this));
    // Begin 1, end 10 and increment 3 visit four frames; a multiple of 2 makes that 8.
    return multiple * (std::abs(end - begin) / n + 1);
}

int
Clip::length() const
{
    const int p = played();
    const int loops = clipLoops(*this);
    if (loopType == BOUNCE)
    {
        const int l = bouncePeriod(*this);
        return holdFirst + l + (l - multiple) * (loops - 1);
    }
    return loops * (holdFirst + p + holdLast);
}

int
Clip::sourceFrame(int a) const
{
    const int p = played();
    const int s = clipStep(*this);
    // The last frame actually reached: from 1 to 9 by 3 it is 7.
    const int last = begin + s * (std::abs(end - begin) / std::abs(s));
    const int m = std::max(multiple, 1);
    if (loopType == CYCLE)
    {
        const int once = holdFirst + p + holdLast;
        // Wraps into 1 to once, so a remainder of 0 means the final frame of the cycle.
        a = a % once;
        if (a <= 0)
            a += once;
    }
    else if (loopType == BOUNCE)
    {
        const int l = bouncePeriod(*this);
        // Later bounces do not repeat the turning frame: 1 to 3 with multiple 1 and no holds plays
        // 1 2 3 2 1, then 2 3 2 1.
        if (a > l && l > 1)
            a = m + (a - l) % (l - 1);
    }
    const int j = a - holdFirst;
    if (j <= 0)
        return begin;
    if (j < p)
        return begin + s * ((j - 1) / m);
    if (loopType != BOUNCE || j <= p + holdLast)
        return last;
    const int back = bouncePeriod(*this) - holdFirst - j + 1;
    return begin + s * (std::max(back - 1, 0) / m);
}

bool
findClip(const std::vector<int> &lengths, int frame, size_t &clip, int &local)
{
    if (frame < 1)
        return false;
    int before = 0;
    for (size_t i = 0; i < lengths.size(); ++i)
    {
        // For lengths 10 and 5, frame 12 is local frame 2 of clip 1. A clip of length zero is
        // never chosen.
        if (frame <= before + lengths[i])
        {
            clip = i;
            local = frame - before;
            return true;
        }
        before += lengths[i];
    }
    return false;
}

} // namespace COP_FrameMaps
