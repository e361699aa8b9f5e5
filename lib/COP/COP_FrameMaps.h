#ifndef COP_FrameMaps_h
#define COP_FrameMaps_h

// The frame arithmetic of the node types that remap time: which input
// frames make an output frame. Pure functions of their arguments.

#include <cstddef>
#include <vector>

namespace COP_FrameMaps {

// floor(frame + 0.5): the whole frame a context's frame stands for.
int wholeFrame(float frame);

// The two source frames of an output frame of the 3:2 cadence: early feeds
// the field that comes first in time, late the other one. Pulldown makes 5
// output frames of every 4 input frames, pushup 4 of every 5; frames count
// from 1. False for a phase outside 0 (A) .. 4 (E).
bool cadenceFrames(bool pushup, int phase, float frame, int &early, int &late);

// The input frame of field k (0 first, 1 second) of an output frame of a
// merge, the input's range starting at start: two fields per output frame.
int mergeSourceFrame(float frame, float start, int field);
// The input frame of an output frame of a split: each input frame gives
// two output frames.
int splitSourceFrame(float frame, float start);
// Whether an output frame of a split shows field one: the first of each
// pair shows the field that comes first in time.
bool splitShowsFieldOne(float frame, float start, bool fieldOneFirst);

// The frames a time blur sums for an output frame and the index of the
// weight of the window's first frame.
struct TimeWindow
{
    int start = 0;
    int length = 0;
    int firstWeight = 0;
};
enum
{
    PAST = 0,
    FUTURE = 1,
    BOTH = 2
};
// The window of a kernel of size (odd) with the direction and frame
// offset; the offset is kept within half the size so that the window
// holds at least one frame and reads only weights of the kernel. False for
// an unknown direction.
bool timeWindow(int direction, float frame, int size, int offset, TimeWindow &window);
// Spreads what the window's weights lack of 1 evenly over them, for a
// window shorter than the kernel.
void rebalanceWeights(std::vector<float> &weights, const TimeWindow &window);

// One clip of a sequence: the source frames begin to end by increment,
// each shown multiple times, the first and last held, the whole looped.
// An increment of 0 counts as 1 and a negative one as its size: begin and
// end alone set the direction.
struct Clip
{
    enum
    {
        NO_LOOP = 0,
        BOUNCE = 1,
        CYCLE = 2
    };
    int begin = 1;
    int end = 1;
    int increment = 1;
    int multiple = 1;
    int holdFirst = 0;
    int holdLast = 0;
    int loopType = NO_LOOP;
    int loops = 1;

    // Output frames of one pass through the range, with the multiples.
    int played() const;
    // Output frames of the whole clip.
    int length() const;
    // The source frame of the clip's output frame (1 the first).
    int sourceFrame(int local) const;
};

// The clip holding a frame (1 the first) of clips of the lengths laid end
// to end, and the frame within it; false beyond the last one.
bool findClip(const std::vector<int> &lengths, int frame, size_t &clip, int &local);

} // namespace COP_FrameMaps

#endif
