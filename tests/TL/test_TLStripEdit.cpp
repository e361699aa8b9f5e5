// The clip strip's pick values and the edits its presses and drags make on
// a real timing curve: moves, trims with and without Shift, removal of a
// segment trimmed away, Ctrl splits and Ctrl-inserted holds.

#include "FC_Interp.h"
#include "FC_SampleRemap.h"
#include "TL_StripEdit.h"
#include "TL_StripPick.h"
#include "UT_FrameRange.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frames 1 to 20 playing source 1 to 20, cut after frame 10 when split.
FC_SampleRemap
clip(bool split)
{
    // A frame covers half a frame to each side of its number, so frames 1 to 20 become one span
    // from 0.5 to 20.5, in time and in source alike. A cut after frame 10 therefore lies at 10.5
    // and gives the spans 0.5 to 10.5 and 10.5 to 20.5.
    FC_SampleRemap c;
    c.reset(UT_FrameRange(UT_Frame(1.0f), 20.0f));
    if (split)
        c.splitAt(UT_Frame(10.5f));
    return c;
}

// One segment of the curve: t0 to t1 is where it lies in time, v0 to v1 which part of the source
// it plays.
struct Span
{
    float t0, t1, v0, v1;
};

std::vector<Span>
spans(const FC_SampleRemap &c)
{
    std::vector<Span> out;
    for (unsigned i = 0; i < c.getNumSpans(); ++i)
        out.push_back({float(c.getSpanStartTime(i)), float(c.getSpanEndTime(i)),
                       c.getSpanStartValue(i).getFloat(), c.getSpanEndValue(i).getFloat()});
    return out;
}

void
expectSpans(const FC_SampleRemap &c, const std::vector<Span> &want)
{
    std::vector<Span> got = spans(c);
    // The assert leaves only this helper, not the calling test. It keeps the loop from indexing
    // past the end of the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].t0, want[i].t0, 1e-4);
        EXPECT_NEAR(got[i].t1, want[i].t1, 1e-4);
        EXPECT_NEAR(got[i].v0, want[i].v0, 1e-4);
        EXPECT_NEAR(got[i].v1, want[i].v1, 1e-4);
    }
}

} // namespace

TEST(TLStripPick, EveryKindAndOffsetRoundTrips)
{
    const int kinds[] = {TL_StripPick::CELL, TL_StripPick::START_HANDLE, TL_StripPick::END_HANDLE,
                         TL_StripPick::OUTSIDE};
    // The offset has the low 28 bits to itself, so 0x0fffffff is the largest one that fits.
    const int offsets[] = {0, 1, 4, 999, 0x0fffffff};
    for (bool boundary : {false, true})
        for (int kind : kinds)
            for (int offset : offsets)
            {
                SCOPED_TRACE(testing::Message() << boundary << " " << kind << " " << offset);
                const int v = TL_StripPick::encode(boundary, kind, offset);
                // The boundary flag is bit 31, the kind bits 28 to 30 and the offset the rest:
                // encode(true, 2, 9) is 0xA0000009. With the flag set the int is negative, so it
                // is made unsigned before the shift; otherwise the sign would be carried down and
                // the result would not be 1.
                EXPECT_EQ(unsigned(v) >> 31, boundary ? 1u : 0u);
                EXPECT_EQ((unsigned(v) >> 28) & 7u, unsigned(kind));
                const TL_StripPick::Part p = TL_StripPick::decode(v);
                EXPECT_EQ(p.boundary, boundary);
                EXPECT_EQ(p.kind, kind);
                EXPECT_EQ(p.offset, offset);
            }
    // Offsets never spill into the kind or the flag.
    EXPECT_EQ(TL_StripPick::decode(TL_StripPick::encode(false, 1, -5)).offset, 0);
    // This offset is one bit too wide. Added without a limit it would turn kind 1 into 2, as
    // 0x10000000 + 0x1fffffff is 0x2fffffff.
    EXPECT_EQ(TL_StripPick::decode(TL_StripPick::encode(false, 1, 0x1fffffff)).kind, 1);
}

TEST(TLStripEdit, DragsFromTheStoredCurve)
{
    typedef TL_StripEdit E;
    // The delta is the whole distance from the press in frames, not the step since the last event.
    // For INSERT_HOLD the segment is a position to insert at, so 1 on a one-segment clip means
    // after the end.
    struct Case
    {
        const char *what;
        bool split;
        E::Edit edit;
        float delta;
        std::vector<Span> want;
    };
    // Trimming one edge shifts the neighbours on that side whole: moving the end of segment 0 by 2
    // carries segment 1 from 10.5 to 12.5 with its source unchanged. With Shift, the start going
    // from 10.5 to 15.5 at one source frame per frame also moves the source start to 15.5. A start
    // moved by 10 reaches the end at 20.5, leaving no length, so the segment goes. The only
    // segment is stopped at 19.5, one frame before its end. Holds grow only away from the clip.
    const Case cases[] = {
        {"move three columns", false, {E::MOVE, 0, false}, 3, {{3.5f, 23.5f, 0.5f, 20.5f}}},
        {"move back to the start", false, {E::MOVE, 0, false}, 0, {{0.5f, 20.5f, 0.5f, 20.5f}}},
        {"end of segment 0: keys after follow", true, {E::MOVE_END, 0, false}, 2,
         {{0.5f, 12.5f, 0.5f, 10.5f}, {12.5f, 22.5f, 10.5f, 20.5f}}},
        {"start of segment 1: keys before follow", true, {E::MOVE_START, 1, false}, 2,
         {{2.5f, 12.5f, 0.5f, 10.5f}, {12.5f, 20.5f, 10.5f, 20.5f}}},
        {"Shift start +5: the source start follows the rate", true, {E::MOVE_START, 1, true}, 5,
         {{5.5f, 15.5f, 0.5f, 10.5f}, {15.5f, 20.5f, 15.5f, 20.5f}}},
        {"start dragged onto the end removes", true, {E::MOVE_START, 1, false}, 10,
         {{10.5f, 20.5f, 0.5f, 10.5f}}},
        {"the only segment keeps one frame", false, {E::MOVE_START, 0, false}, 25,
         {{19.5f, 20.5f, 0.5f, 20.5f}}},
        {"a hold of three before segment 0", false, {E::INSERT_HOLD, 0, false}, -3,
         {{-2.5f, 0.5f, 0.5f, 1.5f}, {0.5f, 20.5f, 0.5f, 20.5f}}},
        {"a hold of two after the clip", false, {E::INSERT_HOLD, 1, false}, 2,
         {{0.5f, 20.5f, 0.5f, 20.5f}, {20.5f, 22.5f, 20.0f, 21.0f}}},
        {"no hold leftwards after the last segment", false, {E::INSERT_HOLD, 1, false}, -2,
         {{0.5f, 20.5f, 0.5f, 20.5f}}},
        {"no hold rightwards before segment 0", false, {E::INSERT_HOLD, 0, false}, 2,
         {{0.5f, 20.5f, 0.5f, 20.5f}}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        const FC_SampleRemap stored = clip(c.split);
        FC_SampleRemap edited;
        // A step of the drag before the last one leaves no trace.
        E::apply(edited, stored, c.edit, 7.0f);
        // Each call starts from the stored curve. If the steps added up, the first row would move
        // by 7 + 3 = 10 and start at 10.5 instead of 3.5.
        E::apply(edited, stored, c.edit, c.delta);
        expectSpans(edited, c.want);
        if (c.delta == 0)
        {
            // A drag back to where it began must restore the curve exactly, not just within the
            // tolerance of expectSpans().
            EXPECT_TRUE(edited == stored);
        }
    }
    FC_SampleRemap edited;
    E::apply(edited, clip(false), {E::INSERT_HOLD, 0, false}, -3);
    // The hold was inserted in front, so it is span 0. Its interpolation is checked separately
    // because expectSpans() compares only the ends of the spans.
    ASSERT_NE(edited.getSpanInterp(0), nullptr);
    EXPECT_EQ(edited.getSpanInterp(0)->getType(), FC_INTERP_CONSTANT);
}

TEST(TLStripEdit, PressesDecodeToEdits)
{
    typedef TL_StripEdit E;
    // A press yields two things: the edit that a following drag will continue, in mode and
    // segment, and the curve as it stands right after the press, in now. The field sent is true
    // where the press itself has already changed the timing.
    struct Case
    {
        const char *what;
        int pick;
        bool shift, ctrl;
        int column;
        int mode;
        unsigned segment;
        bool sent;
        std::vector<Span> now;
    };
    const std::vector<Span> same = {{0.5f, 10.5f, 0.5f, 10.5f}, {10.5f, 20.5f, 10.5f, 20.5f}};
    // The clip starts at frame 1, so offset 4 is frame 5 and the split after it lies at 5.5; a
    // start half at offset 5 is frame 6, and the split before it lies at 5.5 as well. Outside the
    // clip the column gives the hold's length: 1 - (-2) = 3 frames before it, 22 - 20 = 2 after
    // it. The edit then names the new edge, such as the end of segment 2 for the hold added last.
    // On a boundary's end handle the hold waits for the drag.
    const Case cases[] = {
        {"a cell moves the clip", TL_StripPick::encode(false, 0, 3), false, false, 0, E::MOVE, 0,
         false, same},
        {"beside the clip: the canvas's", TL_StripPick::encode(false, 4, 0), false, false, 0,
         E::NONE, 0, false, same},
        {"end handle of segment 0", TL_StripPick::encode(true, 2, 9), false, false, 0,
         E::MOVE_END, 0, false, same},
        {"start handle of segment 1, Shift", TL_StripPick::encode(true, 1, 10), true, false, 0,
         E::MOVE_START, 1, false, same},
        {"Ctrl on the cell at offset 4 splits after it", TL_StripPick::encode(false, 0, 4), false,
         true, 0, E::MOVE_START, 1, true,
         {{0.5f, 5.5f, 0.5f, 5.5f}, {5.5f, 10.5f, 5.5f, 10.5f}, {10.5f, 20.5f, 10.5f, 20.5f}}},
        {"Ctrl on a start half splits at the frame after the gap",
         TL_StripPick::encode(false, 1, 5), false, true, 0, E::MOVE_START, 1, true,
         {{0.5f, 5.5f, 0.5f, 5.5f}, {5.5f, 10.5f, 5.5f, 10.5f}, {10.5f, 20.5f, 10.5f, 20.5f}}},
        {"Ctrl three columns before the start: a 3-frame hold",
         TL_StripPick::encode(false, 4, 0), false, true, -2, E::MOVE_START, 0, true,
         {{-2.5f, 0.5f, 0.5f, 1.5f}, {0.5f, 10.5f, 0.5f, 10.5f}, {10.5f, 20.5f, 10.5f, 20.5f}}},
        {"Ctrl two columns after the end: a 2-frame hold", TL_StripPick::encode(false, 4, 19),
         false, true, 22, E::MOVE_END, 2, true,
         {{0.5f, 10.5f, 0.5f, 10.5f}, {10.5f, 20.5f, 10.5f, 20.5f}, {20.5f, 22.5f, 20.0f, 21.0f}}},
        {"Ctrl on a boundary end handle: a hold after it on drag",
         TL_StripPick::encode(true, 2, 9), false, true, 0, E::INSERT_HOLD, 1, false, same},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        const FC_SampleRemap stored = clip(true);
        FC_SampleRemap edited;
        E::Edit edit;
        const bool sent =
            E::press(edited, stored, TL_StripPick::decode(c.pick), c.shift, c.ctrl, c.column, edit);
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(edit.mode, c.mode);
        EXPECT_EQ(edit.segment, c.segment);
        // Shift is passed on in each case, whatever the mode.
        EXPECT_EQ(edit.adjustSource, c.shift);
        // The edited curve starts out empty, so even a press that changes nothing has to fill it
        // with the stored one.
        expectSpans(edited, c.now);
    }
}
