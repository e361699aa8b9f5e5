/*
 * Checks a remap curve that maps timeline time to source frames as a row of spans. Keys come in
 * pairs, one pair to a span, and the segments alternate between the span's own and the gap up to
 * the next span. Most cases start from an identity remap, edit it through trims, cuts, inserts and
 * removals, and compare a short text of all spans, so both the edited span and its neighbours are
 * checked. Steps within a test build on each other, so changing one edit changes the expected
 * texts after it. The last test sends a remap through the project-file grammar and back.
 */
#include "FC_Constant.h"
#include "FC_CurveTree.h"
#include "FC_Ease.h"
#include "FC_Linear.h"
#include "FC_SampleRemap.h"
#include "FC_Undefined.h"
#include "UT_StrStream.h"
#include "test_ParmLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The remap as "kind[t0,t1 v0,v1] gap ..." with each span and gap segment.
std::string
spansOf(const FC_SampleRemap &remap)
{
    std::string out;
    // Span n lies between keys 2n and 2n + 1, so an even k starts a span and an odd k a gap.
    // Writing k + 1 on the left avoids subtracting from an unsigned count, which would wrap for an
    // empty remap.
    for (unsigned k = 0; k + 1 < remap.getNumKeys(); ++k)
    {
        const FC_Interp *segment = k < remap.getNumSegments() ? remap.getSegment(k) : nullptr;
        out += out.empty() ? "" : " ";
        if (k % 2 == 1)
        {
            // A gap prints as "|" when its segment is undefined, and as "?" for another segment or
            // none.
            out += segment && segment->getType() == FC_INTERP_UNDEFINED ? "|" : "?";
            continue;
        }
        UT_CharString label;
        remap.getSpanLabel(k / 2, label);
        out += std::string(label.buffer() ? label.buffer() : "") + "[";
        out += UTfloatToText(remap.getKey(k).getTime());
        out += ",";
        out += UTfloatToText(remap.getKey(k + 1).getTime());
        out += "]";
    }
    return out;
}

FC_SampleRemap
identity(float first, float last)
{
    FC_SampleRemap remap;
    // Frames are centred on whole numbers, so a range of 1 to 100 gives keys at 0.5 and 100.5,
    // with values equal to their times.
    remap.reset(UT_FrameRange(UT_Frame(first), UT_Frame(last)));
    return remap;
}

// Three linear spans of ten frames each, touching.
FC_SampleRemap
threeSpans()
{
    FC_SampleRemap remap = identity(1, 30);
    remap.splitAt(10.5f);
    remap.splitAt(20.5f);
    return remap;
}

FC_KeyPoint
key(float time, float value)
{
    FC_KeyPoint k(UT_Value::FLOAT);
    k.setTime(time);
    k.setValue(UT_Value(value));
    return k;
}

} // namespace

TEST(FC_SampleRemap, ResetEvaluationAndRange)
{
    FC_SampleRemap fresh;
    // Starts with a known range so the failed call can be seen to leave it alone.
    UT_FrameRange range(UT_Frame(7.0f), 3.0f);
    EXPECT_FALSE(fresh.getFrameRange(range));
    EXPECT_EQ(float(range.getStart()), 7.0f);
    EXPECT_EQ(fresh.getBeforeMode(), 1);
    EXPECT_EQ(fresh.getAfterMode(), 1);

    FC_SampleRemap remap = identity(1, 100);
    ASSERT_EQ(remap.getNumKeys(), 2u);
    EXPECT_EQ(remap.getSegment(0)->getType(), FC_INTERP_LINEAR);
    UT_Value out;
    // Time 100.5 is the last key itself. With after mode 1 it has no value, just as 0.4 has none
    // before the first key.
    const struct { float time; bool ok; float value; } evals[] = {
        { 1, true, 1 }, { 100, true, 100 }, { 100.5f, false, 0 }, { 0.4f, false, 0 },
    };
    for (const auto &e : evals)
    {
        EXPECT_EQ(remap.evaluate(out, e.time), e.ok) << e.time;
        if (e.ok)
        {
            EXPECT_FLOAT_EQ(out.getFloat(), e.value);
        }
    }
    ASSERT_TRUE(remap.getFrameRange(range));
    EXPECT_EQ(float(range.getStart()), 0.5f);
    EXPECT_EQ(range.getLength(), 100.0f);
    // Before mode 0 gives the curve values ahead of its first key, so the range opens to a far
    // negative start.
    remap.setBeforeMode(0);
    ASSERT_TRUE(remap.getFrameRange(range));
    EXPECT_EQ(float(range.getStart()), -1000000.0f);

    EXPECT_EQ(remap.findSpan(50), 0u);
    // A time outside the spans gives a very large index, so callers must compare it with the span
    // count before using it.
    EXPECT_GT(remap.findSpan(0), 1000u);
}

// Labels turn key values back into whole frames: the first is the start value plus 0.5, the last
// is the end value minus 0.5, so 0.5 to 100.5 reads 1 - 100. A hold shows its source frame and its
// length in frames instead.
TEST(FC_SampleRemap, LabelsAndKinds)
{
    FC_SampleRemap remap = identity(1, 100);
    UT_CharString label("untouched");
    EXPECT_FALSE(remap.getSpanLabel(1, label));
    EXPECT_STREQ(label.buffer(), "untouched");

    const struct { FC_Interp *segment; const char *label; } kinds[] = {
        { new FC_Linear, "Linear 1 - 100" },
        { new FC_Ease, "Ease 1 - 100" },
        { FC_Interp::create(FC_INTERP_EASEIN), "Ease In 1 - 100" },
        { FC_Interp::create(FC_INTERP_EASEOUT), "Ease Out 1 - 100" },
        { new FC_Undefined, "Gap" },
        { FC_Interp::create(FC_INTERP_GAMMA), "Unknown" },
        { new FC_Constant, "Hold 1 X 100" },
    };
    for (const auto &k : kinds)
    {
        // A successful call takes ownership of the segment, so the table's pointers are not
        // deleted here.
        ASSERT_TRUE(remap.setSpanInterp(0, k.segment));
        ASSERT_TRUE(remap.getSpanLabel(0, label));
        EXPECT_STREQ(label.buffer(), k.label);
    }
    // The hold comes last in the table because these checks read what it left: an end value one
    // frame above the start value of 0.5.
    EXPECT_FLOAT_EQ(remap.getSpanEndValue(0).getFloat(), 1.5f);
    UT_Value out;
    ASSERT_TRUE(remap.evaluate(out, 60));
    EXPECT_FLOAT_EQ(out.getFloat(), 0.5f);          // source frame 1 held

    // This one lives on the stack, so taking ownership of it on failure would end in deleting a
    // local object.
    FC_Constant keep;
    EXPECT_FALSE(remap.setSpanInterp(3, &keep));    // no such span: not taken
}

// The number passed to a trim is an offset, not a time, and the flag decides whether the key's
// value moves along the slope too. A trim stops with one frame left: moving the start by 120 ends
// at 99.5, one below the end key at 100.5.
TEST(FC_SampleRemap, TrimsShiftsAndCuts)
{
    // A single span keeps one frame, at source frame 100.
    FC_SampleRemap remap = identity(1, 100);
    remap.trimSpanStart(0, 120, true);
    EXPECT_FLOAT_EQ(remap.getSpanStartTime(0), 99.5f);
    EXPECT_FLOAT_EQ(remap.getSpanStartValue(0).getFloat(), 99.5f);
    UT_CharString label;
    remap.getSpanLabel(0, label);
    EXPECT_STREQ(label.buffer(), "Linear 100 - 100");

    FC_SampleRemap ends = identity(1, 100);
    // An offset this small counts as no change.
    ends.trimSpanEnd(0, 0.000005f, true);
    EXPECT_EQ(spansOf(ends), "Linear 1 - 100[0.5,100.5]");
    // Without the flag only the time moves, so the label still says 100 while the span is one
    // frame long.
    ends.trimSpanEnd(0, -500, false);
    EXPECT_EQ(spansOf(ends), "Linear 1 - 100[0.5,1.5]");

    // Splits: inside the span, at a key, before and after the keys.
    FC_SampleRemap cut = identity(1, 100);
    EXPECT_EQ(cut.splitAt(50.5f), 1u);
    EXPECT_EQ(spansOf(cut), "Linear 1 - 50[0.5,50.5] | Linear 51 - 100[50.5,100.5]");
    // A cut on an existing key adds nothing and returns the span that starts there.
    EXPECT_EQ(cut.splitAt(50.5f), 1u);
    EXPECT_EQ(cut.getNumKeys(), 4u);
    FC_SampleRemap before = identity(1, 10);
    EXPECT_EQ(before.splitAt(-4.5f), 0u);
    EXPECT_EQ(spansOf(before), "Gap[-4.5,0.5] ? Linear 1 - 10[0.5,10.5]");
    FC_SampleRemap after = identity(1, 10);
    // A cut past the end adds a span that stays at source value 10.5, which is why its label runs
    // backwards: 10.5 + 0.5 = 11 and 10.5 - 0.5 = 10.
    EXPECT_EQ(after.splitAt(20.5f), 1u);
    EXPECT_EQ(spansOf(after), "Linear 1 - 10[0.5,10.5] | Linear 11 - 10[10.5,20.5]");
    FC_SampleRemap none;
    EXPECT_EQ(none.splitAt(3), 0u);
    EXPECT_EQ(none.getNumKeys(), 0u);

    // Trims move everything on their side; cuts move both neighbours.
    FC_SampleRemap three = threeSpans();
    three.trimSpanEnd(1, 2, true);
    EXPECT_EQ(spansOf(three), "Linear 1 - 10[0.5,10.5] | Linear 11 - 22[10.5,22.5] | "
                              "Linear 21 - 30[22.5,32.5]");
    three.trimSpanStart(1, -3, false);
    EXPECT_EQ(spansOf(three), "Linear 1 - 10[-2.5,7.5] | Linear 11 - 22[7.5,22.5] | "
                              "Linear 21 - 30[22.5,32.5]");
    three.setSpanStart(2, 25.5f);
    EXPECT_EQ(spansOf(three), "Linear 1 - 10[-2.5,7.5] | Linear 11 - 22[7.5,25.5] | "
                              "Linear 21 - 30[25.5,32.5]");
    three.setSpanEnd(0, 3.5f);
    EXPECT_EQ(spansOf(three), "Linear 1 - 10[-2.5,3.5] | Linear 11 - 22[3.5,25.5] | "
                              "Linear 21 - 30[25.5,32.5]");
    // After the shift, -2.5 becomes -5 and 32.5 becomes 30.
    three.shiftAll(-2.5f);
    EXPECT_FLOAT_EQ(three.getSpanStartTime(0), -5.0f);
    EXPECT_FLOAT_EQ(three.getSpanEndTime(2), 30.0f);

    // A zero-length span trims without a slope.
    FC_SampleRemap gapAt = identity(1, 10);
    // Both keys share time and value, so a slope would be zero divided by zero; the end value must
    // stay 3.
    gapAt.insertSpan(0, key(0.5f, 3), new FC_Linear, key(0.5f, 3));
    gapAt.trimSpanEnd(0, 1, true);
    EXPECT_FLOAT_EQ(gapAt.getSpanEndValue(0).getFloat(), 3.0f);
}

// With n spans there are 2n keys and 2n - 1 segments, as no gap follows the last span. Inserts and
// removals have to keep these counts in step.
TEST(FC_SampleRemap, InsertAndRemoveSpans)
{
    FC_SampleRemap remap = identity(1, 10);
    // The new span is 4 long and overlaps the old one, so the later span moves from 0.5 to 4.5.
    remap.insertSpan(0, key(0.5f, 20.5f), new FC_Constant, key(4.5f, 21.5f));
    EXPECT_EQ(spansOf(remap), "Hold 21 X 4[0.5,4.5] | Linear 1 - 10[4.5,14.5]");
    // This span ends before the next one starts, so nothing moves.
    remap.insertSpan(0, key(-10.5f, 0), new FC_Linear, key(-5.5f, 5));
    EXPECT_EQ(spansOf(remap),
              "Linear 0 - 4[-10.5,-5.5] | Hold 21 X 4[0.5,4.5] | Linear 1 - 10[4.5,14.5]");
    // The start at 2.5 lies 2 before the previous span's end at 4.5, so the earlier spans move
    // back by 2 and the later one stays.
    remap.insertSpan(2, key(2.5f, 40), new FC_Ease, key(4.5f, 42));
    EXPECT_EQ(spansOf(remap), "Linear 0 - 4[-12.5,-7.5] | Hold 21 X 4[-1.5,2.5] | "
                              "Ease 40 - 41[2.5,4.5] | Linear 1 - 10[4.5,14.5]");
    // An index past the end appends.
    remap.insertSpan(9, key(20.5f, 1), new FC_Linear, key(22.5f, 3));
    EXPECT_EQ(remap.getNumSpans(), 5u);
    EXPECT_EQ(remap.getNumSegments(), 9u);

    remap.removeSpan(4);
    EXPECT_EQ(remap.getNumKeys(), 8u);
    EXPECT_EQ(remap.getNumSegments(), 7u);
    // Removing a span leaves its time empty; the neighbours keep their places.
    remap.removeSpan(1);
    EXPECT_EQ(spansOf(remap), "Linear 0 - 4[-12.5,-7.5] | Ease 40 - 41[2.5,4.5] | "
                              "Linear 1 - 10[4.5,14.5]");
    remap.removeSpan(7);
    EXPECT_EQ(remap.getNumSpans(), 3u);

    FC_SampleRemap one = identity(1, 10);
    // The last remaining span can't be removed.
    one.removeSpan(0);
    EXPECT_EQ(one.getNumSpans(), 1u);
    FC_SampleRemap empty;
    empty.insertSpan(2, key(0.5f, 0.5f), new FC_Linear, key(5.5f, 5.5f));
    EXPECT_EQ(spansOf(empty), "Linear 1 - 5[0.5,5.5]");
    EXPECT_EQ(empty.getNumSegments(), 1u);
}

TEST(FC_SampleRemap, EqualityAndText)
{
    FC_SampleRemap a = threeSpans();
    FC_SampleRemap b = threeSpans();
    EXPECT_TRUE(a == b);
    b.setSpanEndValue(1, UT_Value(19.0f));
    EXPECT_TRUE(a != b);

    // The remap's stream form reads back as a value curve of floats, and
    // the read curve stays a remap when assigned into one.
    UT_StrStream stream;
    ASSERT_TRUE(a.write(stream));
    FRD_Value tree;
    ASSERT_TRUE(parseParmLine(stream.getString(), tree)) << stream.getString();
    std::unique_ptr<FC_Curve> curve(FCcurveFromTree(tree, UT_Value::FLOAT));
    ASSERT_TRUE(curve);
    FC_SampleRemap back;
    // The cast picks the base class assignment, the case under test: a plain curve's keys and
    // segments put into a remap.
    static_cast<FC_Curve &>(back) = *curve;
    EXPECT_TRUE(back == a);
    EXPECT_EQ(spansOf(back), spansOf(a));
}
