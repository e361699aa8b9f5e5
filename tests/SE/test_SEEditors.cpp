// The sequence and segment editors on a real clip node: the numbers a
// segment shows, what typing each of them does to the timing and sends to
// the node, the clamps on bad input, the clip's Start At, renaming, and
// the segment list following the node.

#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "FC_Interp.h"
#include "FC_SampleRemap.h"
#include "MSG_Undo.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PRM_SampleRemap.h"
#include "SE_SegmentExpandable.h"
#include "SE_SegmentsHierarchy.h"
#include "SE_SequenceExpandable.h"
#include "SI_Button.h"
#include "UI_Value.h"
#include "UT_FrameRange.h"

#include <memory>
#include <string>

namespace {

typedef SE_SegmentExpandable S;

// Each test runs against a fresh project holding one "color" node, which has a sample remap. While
// the recorder is set, requests are captured in it for the tests to inspect; tests that need an
// edit to reach the node unset it first.
class SEEditors : public COPUI_Fixture
{
protected:
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(MSG_Undo::start(100));
        env = std::make_unique<COPUI_Environment>(newProject().c_str());
        ASSERT_NE(env->getProject(), nullptr);
        node = env->getProject()->getNetwork()->createChild("color", "a");
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->getSampleRemap(), nullptr);
        // Set last, so the recorder starts with nothing from building the project and the node.
        COPUI_Request::setRecorder(&recorder);
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture, so the static pointer to it is cleared before
        // the fixture goes away. The rest is undone in the reverse order of SetUp.
        COPUI_Request::setRecorder(nullptr);
        env.reset();
        MSG_Undo::stop();
        COPUI_Fixture::TearDown();
    }
    // Typing a number: the value takes it and announces a final set.
    void type(UI_Value *value, int number, int reason = 1)
    {
        // Setting the number alone announces nothing; changed() does, and dispatch() then delivers
        // it. Reason 1 is a finished entry, 2 one still being typed.
        value->setInt(number);
        value->changed(nullptr, reason);
        dispatch();
    }
    static void expectNumbers(const S &e, int ob, int oe, int ol, int sb, int se, int sl)
    {
        EXPECT_EQ(e.getOutValue(S::BEGIN)->getInt(), ob);
        EXPECT_EQ(e.getOutValue(S::END)->getInt(), oe);
        EXPECT_EQ(e.getOutValue(S::LEN)->getInt(), ol);
        EXPECT_EQ(e.getSourceValue(S::BEGIN)->getInt(), sb);
        EXPECT_EQ(e.getSourceValue(S::END)->getInt(), se);
        EXPECT_EQ(e.getSourceValue(S::LEN)->getInt(), sl);
    }
    // Counts the curve edits sent to the fixture's own node; requests to another node or with
    // another text are left out. rfind with position 0 matches only at the start of the text.
    int sends() const
    {
        int n = 0;
        for (const auto &entry : recorder.getEntries())
            n += entry.text.rfind("op_action setparmcurve", 0) == 0 && entry.target == node->getAddress();
        return n;
    }
    // Frames 1 to 10 playing source frames 10 to 19; with two, frames 11 to
    // 20 play source 20 to 29.
    static FC_SampleRemap curve(int segments)
    {
        // Segment edges lie half a frame outside the frames they cover: frames 1 to 10 run from
        // 0.5 to 10.5, and source frames 10 to 19 from 9.5 to 19.5. With two segments the one cut
        // is at 10.5, between frames 10 and 11.
        FC_SampleRemap c;
        c.reset(UT_FrameRange(UT_Frame(1.0f), 10.0f * float(segments)));
        for (int k = 1; k < segments; ++k)
            c.splitAt(UT_Frame(0.5f + 10.0f * float(k)));
        for (unsigned k = 0; k < c.getNumSpans(); ++k)
        {
            c.setSpanStartValue(k, UT_Value(9.5f + 10.0f * float(k)));
            c.setSpanEndValue(k, UT_Value(19.5f + 10.0f * float(k)));
        }
        return c;
    }

    std::unique_ptr<COPUI_Environment> env;
    OP_Node *node = nullptr;
    COPUI_RequestRecorder recorder;
};

TEST_F(SEEditors, SourceRowKeepsHalfFrameEdges)
{
    FC_SampleRemap c = curve(1);
    S e(0, &c, node->getAddress());
    // The row shows whole frames, the begin edge plus a half and the end edge minus a half, while
    // the length is the distance between the edges: 19.5 - 9.5 = 10.
    expectNumbers(e, 1, 10, 10, 10, 19, 10);
    EXPECT_STREQ(e.getTitleValue()->getString(), "Linear");

    // Still typing: nothing happens.
    type(e.getSourceValue(S::LEN), 5, 2);
    EXPECT_EQ(sends(), 0);
    EXPECT_FLOAT_EQ(c.getSpanEndValue(0).getFloat(), 19.5f);

    // A new length holds the begin edge and moves the end: 9.5 + 5 = 14.5, shown as 14.
    type(e.getSourceValue(S::LEN), 5);
    EXPECT_EQ(e.getSourceValue(S::END)->getInt(), 14);
    EXPECT_FLOAT_EQ(c.getSpanEndValue(0).getFloat(), 14.5f);
    EXPECT_EQ(sends(), 1);

    // A new End or Begin moves only its own edge and the length follows: 17.5 - 9.5 = 8, then 17.5
    // - 11.5 = 6.
    type(e.getSourceValue(S::END), 17);
    EXPECT_EQ(e.getSourceValue(S::LEN)->getInt(), 8);
    EXPECT_FLOAT_EQ(c.getSpanEndValue(0).getFloat(), 17.5f);
    type(e.getSourceValue(S::BEGIN), 12);
    EXPECT_EQ(e.getSourceValue(S::LEN)->getInt(), 6);
    EXPECT_FLOAT_EQ(c.getSpanStartValue(0).getFloat(), 11.5f);
    EXPECT_EQ(sends(), 3);
    // The same frame again sends nothing; the project frames never moved.
    type(e.getSourceValue(S::BEGIN), 12);
    EXPECT_EQ(sends(), 3);
    EXPECT_FLOAT_EQ(float(c.getSpanStartTime(0)), 0.5f);
    EXPECT_FLOAT_EQ(float(c.getSpanEndTime(0)), 10.5f);

    // A hold plays one frame.
    c.setSpanInterp(0, FC_Interp::create(FC_INTERP_CONSTANT));
    // The interpolation was changed on the curve directly, so the entry has to read it again
    // before its title can say Hold.
    e.refresh();
    EXPECT_STREQ(e.getTitleValue()->getString(), "Hold");
    type(e.getSourceValue(S::BEGIN), 12);
    // On a hold the end follows the begin: 30 gives the edges 29.5 and 30.5, a length of 1.
    type(e.getSourceValue(S::BEGIN), 30);
    EXPECT_EQ(e.getSourceValue(S::END)->getInt(), 30);
    EXPECT_EQ(e.getSourceValue(S::LEN)->getInt(), 1);
    EXPECT_FLOAT_EQ(c.getSpanStartValue(0).getFloat(), 29.5f);
    EXPECT_FLOAT_EQ(c.getSpanEndValue(0).getFloat(), 30.5f);
    EXPECT_EQ(recorder.getEntries().back().kind, COPUI_RequestRecorder::SEND);
}

TEST_F(SEEditors, OutRowRetimesWithClamps)
{
    struct Case
    {
        const char *what;
        int segments, field, typed;
        int begin, end, len;   // shown afterwards
        unsigned spans;
        float t0, t1;          // segment 0 afterwards
        int sent;
    };
    // Begin and End stop where one frame is left: Begin 50 against the end edge 10.5 becomes 10,
    // with its edge at 9.5, and End -5 against the begin edge 0.5 becomes 1, with its edge at 1.5.
    // Rows with sent 0 leave the curve as it was.
    const Case cases[] = {
        {"Begin 4: the keys before move", 1, S::BEGIN, 4, 4, 10, 7, 1, 3.5f, 10.5f, 1},
        {"Begin past End: a one-frame segment", 1, S::BEGIN, 50, 10, 10, 1, 1, 9.5f, 10.5f, 1},
        {"End 14: the keys after move", 2, S::END, 14, 1, 14, 14, 2, 0.5f, 14.5f, 1},
        {"End before Begin: one frame", 1, S::END, -5, 1, 1, 1, 1, 0.5f, 1.5f, 1},
        {"Len 3", 2, S::LEN, 3, 1, 3, 3, 2, 0.5f, 3.5f, 1},
        {"a negative Len is ignored", 1, S::LEN, -3, 1, 10, 10, 1, 0.5f, 10.5f, 0},
        {"Len 0 removes one of two", 2, S::LEN, 0, 1, 10, 0, 1, 10.5f, 20.5f, 1},
        {"Len 0 on the only one restores it", 1, S::LEN, 0, 1, 10, 10, 1, 0.5f, 10.5f, 0},
    };
    for (const Case &k : cases)
    {
        SCOPED_TRACE(k.what);
        // The recorder is shared by the cases, so it is emptied for sends() to count one case
        // alone.
        recorder.clear();
        FC_SampleRemap c = curve(k.segments);
        S e(0, &c, node->getAddress());
        type(e.getOutValue(k.field), k.typed);
        EXPECT_EQ(e.getOutValue(S::BEGIN)->getInt(), k.begin);
        EXPECT_EQ(e.getOutValue(S::END)->getInt(), k.end);
        // Once a segment is removed, its entry describes one that is gone, so the length it shows
        // is not compared for that row.
        if (!(k.field == S::LEN && k.typed == 0 && k.segments > 1))
        {
            EXPECT_EQ(e.getOutValue(S::LEN)->getInt(), k.len);
        }
        ASSERT_EQ(c.getNumSpans(), k.spans);
        EXPECT_FLOAT_EQ(float(c.getSpanStartTime(0)), k.t0);
        EXPECT_FLOAT_EQ(float(c.getSpanEndTime(0)), k.t1);
        // When the first of two segments is removed, span 0 is the former second one, whose source
        // starts at 19.5. Elsewhere the source start stays at 9.5.
        EXPECT_FLOAT_EQ(c.getSpanStartValue(0).getFloat(), k.segments > 1 && k.spans == 1 ? 19.5f : 9.5f)
            << "retiming keeps the source frames";
        EXPECT_EQ(sends(), k.sent);
    }
}

TEST_F(SEEditors, StartAtMovesTheClipAndNamesGoAsRenames)
{
    // Without a recorder the edits reach the node, so its stored curve can be checked.
    COPUI_Request::setRecorder(nullptr);
    SE_SequenceExpandable seq("a", node, true, true);
    // A reference to the node's own curve, not a copy, so the checks after typing read the moved
    // keys. The two key times are copied first to compare against.
    const FC_SampleRemap &stored = *node->getSampleRemap()->getRemap();
    const float first = float(stored.getKey(0).getTime());
    const float last = float(stored.getKey(stored.getNumKeys() - 1).getTime());
    ASSERT_FLOAT_EQ(first, 0.5f);
    EXPECT_EQ(seq.getStartValue()->getInt(), 1);
    EXPECT_EQ(seq.getLengthValue()->getInt(), int(last - first));

    // Start 100 puts the first key at 99.5, a shift of 99 from 0.5, and the last key shifts by the
    // same amount, so the length is kept.
    type(seq.getStartValue(), 100);
    EXPECT_FLOAT_EQ(float(stored.getKey(0).getTime()), 99.5f) << "delivered at once";
    EXPECT_FLOAT_EQ(float(stored.getKey(stored.getNumKeys() - 1).getTime()), last + 99.0f);

    COPUI_Request::setRecorder(&recorder);
    seq.getNameValue()->setString("b");
    seq.getNameValue()->changed(nullptr, 1);
    dispatch();
    // An ASSERT, because the lines below index the first entry.
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_EQ(recorder.getEntries()[0].kind, COPUI_RequestRecorder::POST);
    EXPECT_EQ(recorder.getEntries()[0].text, "op_action rename b");
    EXPECT_EQ(recorder.getEntries()[0].target, node->getAddress());
    // The name shown again from the node is not sent back.
    recorder.clear();
    // If this were announced like typing, each refresh from the node would send another rename.
    seq.setNodeName("b");
    dispatch();
    EXPECT_TRUE(recorder.getEntries().empty());
}

TEST_F(SEEditors, NothingGoesToANodeWithoutTiming)
{
    OP_Node *plate = env->getProject()->getNetwork()->createChild("plate", "p");
    ASSERT_NE(plate, nullptr);
    ASSERT_EQ(plate->getSampleRemap(), nullptr);
    FC_SampleRemap c = curve(1);
    S e(0, &c, plate->getAddress());
    type(e.getOutValue(S::BEGIN), 4);
    EXPECT_FLOAT_EQ(float(c.getSpanStartTime(0)), 3.5f) << "its own copy still changes";
    SE_SequenceExpandable seq("p", plate, true, true);
    type(seq.getStartValue(), 50);
    // sends() would not do here, as it counts only requests to the fixture's node and not to the
    // plate; the whole recorder has to be empty.
    EXPECT_TRUE(recorder.getEntries().empty()) << recorder.texts();
}

TEST_F(SEEditors, SegmentListFollowsTheNode)
{
    COPUI_Request::setRecorder(nullptr);
    SE_SequenceExpandable seq("a", node, true, true);
    UI_Value labelWidth(0), strip(1);
    seq.buildContents(&labelWidth, &strip);
    SE_SegmentsHierarchy *list = seq.getSegments();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getNumEntries(), 1);
    SE_SegmentExpandable *only = list->getEntry(0);
    EXPECT_EQ(seq.getToggle()->getValue(), &strip);

    // Moved: the same entry shows the new numbers.
    type(seq.getStartValue(), 5);
    // The test plays the part of the node's change notice: the list catches up with the node in
    // update().
    seq.update(node);
    ASSERT_EQ(list->getNumEntries(), 1);
    // With the number of segments unchanged, the entry is kept and refreshed, so pointers to it
    // stay good.
    EXPECT_EQ(list->getEntry(0), only);
    EXPECT_EQ(only->getOutValue(S::BEGIN)->getInt(), 5);

    // Split: the list is made again, one entry per segment.
    node->getSampleRemap()->getRemap()->splitAt(UT_Frame(10.5f));
    // The number of segments has changed, so the earlier entry pointer is not used from here on;
    // entries are fetched from the list again.
    seq.update(node);
    ASSERT_EQ(list->getNumEntries(), 2);
    EXPECT_EQ(list->getEntry(1)->getOutValue(S::BEGIN)->getInt(), 11);

    // Len 0 on the second segment removes it through the node.
    type(list->getEntry(1)->getOutValue(S::LEN), 0);
    // The node's curve is checked before update(), which shows that the removal came from the
    // typed 0 and not from refreshing the list.
    EXPECT_EQ(node->getSampleRemap()->getRemap()->getNumSpans(), 1u);
    seq.update(node);
    EXPECT_EQ(list->getNumEntries(), 1);
}

} // namespace
