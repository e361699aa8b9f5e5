// PJ_RenderManager: the frames of a render's range it wrote and those it did not.

#include "PJ_RenderManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Keeps one written mark for each distinct frame of the render and turns the marks into a
// sentence. startRender fills the two parallel lists, noteWritten sets marks as frames complete,
// and finishRender asks leftText for the sentence when a render stopped or failed.
std::string
frameText(const UT_Frame &frame)
{
    return std::to_string(int(std::floor(double(float(frame)) + 0.5)));
}

// The runs of the range's frames whose mark is the one asked for, as
// "1-7", "9"; how many frames they hold is added to count.
std::vector<std::string>
runsOf(const std::vector<UT_Frame> &frames, const std::vector<bool> &written, bool mark,
       size_t &count)
{
    std::vector<std::string> runs;
    for (size_t i = 0; i < frames.size();)
    {
        if (written[i] != mark)
        {
            ++i;
            continue;
        }
        // Neighbours are judged by list position, not frame number: written frames 1, 3, 5 of a
        // range stepping by 2 give "1-5".
        size_t end = i;
        while (end + 1 < frames.size() && written[end + 1] == mark)
            ++end;
        count += end - i + 1;
        runs.push_back(end == i ? frameText(frames[i])
                                : frameText(frames[i]) + "-" + frameText(frames[end]));
        i = end + 1;
    }
    return runs;
}

// "a", "a and b", "a, b and c".
std::string
joined(const std::vector<std::string> &runs)
{
    std::string text;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        if (i > 0)
            text += i + 1 == runs.size() ? " and " : ", ";
        text += runs[i];
    }
    return text;
}

} // namespace

std::string
PJ_RenderManager::describeLeft(const std::vector<UT_Frame> &frames,
                               const std::vector<bool> &written)
{
    // runsOf indexes both lists with one counter, so their sizes must match.
    if (frames.empty() || written.size() != frames.size())
        return "";
    size_t done = 0, missing = 0;
    const std::vector<std::string> doneRuns = runsOf(frames, written, true, done);
    const std::vector<std::string> missingRuns = runsOf(frames, written, false, missing);
    // The plural follows the frame count, not the run count: marks 1, 1, 1, 0, 0 on frames 1 to 5
    // give "frames 1-3 written; 4-5 not".
    std::string text = done == 0 ? std::string("no frames written")
                                 : (done == 1 ? "frame " : "frames ") + joined(doneRuns) +
                                       " written";
    if (missing > 0)
        text += "; " + joined(missingRuns) + " not";
    return text;
}

void
PJ_RenderManager::noteWritten(const UT_Frame &frame)
{
    auto before = [](const UT_Frame &a, const UT_Frame &b) { return a.compare(b) < 0; };
    // The binary search needs ascending frames, which startRender ensures by sorting the queue
    // first.
    auto it = std::lower_bound(myRangeFrames.begin(), myRangeFrames.end(), frame, before);
    // lower_bound may land on a later frame, so a frame outside the list marks nothing.
    if (it != myRangeFrames.end() && it->compare(frame) == 0)
        myFrameWritten[size_t(it - myRangeFrames.begin())] = true;
}

std::string
PJ_RenderManager::leftText() const
{
    return describeLeft(myRangeFrames, myFrameWritten);
}
