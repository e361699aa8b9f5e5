#ifndef IM_PolygonFiller_h
#define IM_PolygonFiller_h

#include "IM_CoverageRun.h"

#include <cstdint>
#include <vector>

// Paints the coverage runs of one pixel row into an image line with a
// constant colour under one of six fill modes (0 mix, 1 add, 2 subtract,
// 3 minimum, 4 maximum, 5 multiply), in every channel or only in flagged
// ones. The owner sets the colour, then startX and lastIndex, then the
// channel flags; then, per row, the line and the row's runs.
class IM_PolygonFiller
{
public:
    enum
    {
        MIX = 0,
        ADD = 1,
        SUBTRACT = 2,
        MINIMUM = 3,
        MAXIMUM = 4,
        MULTIPLY = 5,
        NUM_MODES = 6
    };

    virtual ~IM_PolygonFiller() = default;

    // Channel k takes values[min(k, 4)], converted to the pixel type.
    virtual void setColor(int count, const float *values) = 0;
    // The pixel at x = startX of the row to paint.
    virtual void setLine(void *line) = 0;
    // One flag per channel; a missing flag counts as off. Ignored by the
    // fillers of every channel.
    virtual void setChannels(const std::vector<unsigned char> &flags) = 0;
    // Paints every run of the tree, clipped to indices 0 .. lastIndex.
    virtual void fillSpans(const IM_CoverageRun *root) = 0;

    // A new filler for the bit depth code (0 to 2) and mode (0 to 5), with
    // channel flags when channelSubset is set; null for other codes.
    static IM_PolygonFiller *create(int depth, int mode, bool channelSubset);
    // The same for the pixel type T.
    template <typename T>
    static IM_PolygonFiller *createFor(int mode, bool channelSubset);

    int32_t startX = 0;
    int32_t lastIndex = 0;
};

#endif
