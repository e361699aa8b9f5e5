// The flipbook slider's arithmetic: the spans every buffer has cached and
// where a dragged time lands with Shift, Ctrl or both held at the press.

#include "IV_TimeSnap.h"

#include <gtest/gtest.h>

#include <vector>

TEST(IVTimeSnap, CachedSpansAreTheFramesEveryBufferHolds)
{
    using Sets = std::vector<std::vector<float>>;
    struct
    {
        Sets sets;
        std::vector<float> spans; // start, length pairs
    } cases[] = {
        {{{1, 2, 3, 4, 5}, {3, 4, 5, 6, 7, 8}}, {2.5f, 3}},
        {{{1, 2, 3, 7, 8, 10}}, {0.5f, 3, 6.5f, 2, 9.5f, 1}},
        {{{1, 2}, {3, 4}}, {}},
        {{}, {}},
        {{{1.5f, 2, 2.5f}}, {1, 2}},
    };
    for (const auto &c : cases)
    {
        std::vector<float> got;
        for (const IV_TimeSnap::Span &s : IV_TimeSnap::cachedSpans(c.sets))
        {
            got.push_back(s.start);
            got.push_back(s.length);
        }
        EXPECT_EQ(got, c.spans) << c.sets.size() << " sets";
    }
}

TEST(IVTimeSnap, ShiftCtrlAndBothSnapTheDraggedTime)
{
    const std::vector<IV_TimeSnap::Span> spans = IV_TimeSnap::cachedSpans({{18, 19, 20, 21, 22, 23}});
    struct
    {
        float x;
        bool ctrl, shift;
        float want;
    } cases[] = {
        // Step 4 from frame 10 in 1..100.
        {11, false, true, 10}, {12, false, true, 14},  {8, false, true, 6},
        {7, false, true, 6},   {9, false, true, 10},   {-20, false, true, 2},
        {150, false, true, 98}, {13.3f, false, false, 13.3f},
        // Ctrl: in the span stays, else its nearer end.
        {21.2f, true, false, 21.2f}, {5, true, false, 18}, {40, true, false, 23},
        // Both: a cached step time, else the nearest cached end on the grid.
        {22, true, true, 22}, {31, true, true, 18}, {12, true, true, 18},
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(IV_TimeSnap::constrain(c.x, 10, 4, 1, 100, c.ctrl, c.shift, spans), c.want)
            << c.x << (c.ctrl ? " ctrl" : "") << (c.shift ? " shift" : "");

    // Without a cached end on the grid, the time stays where it was dragged.
    const std::vector<IV_TimeSnap::Span> odd = IV_TimeSnap::cachedSpans({{31}});
    EXPECT_FLOAT_EQ(IV_TimeSnap::constrain(17, 10, 4, 1, 100, true, true, odd), 17);
    EXPECT_FLOAT_EQ(IV_TimeSnap::constrain(17, 10, 4, 1, 100, true, false, {}), 17);
}
