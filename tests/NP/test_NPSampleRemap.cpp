// The sample remap widget: the four whole-frame fields of a remap, and
// the curve each edit sends (shifted, stretched or refused).

#include "COP_TestNodes.h"
#include "FC_Ease.h"
#include "FC_Linear.h"
#include "FC_SampleRemap.h"
#include "NP_ParmSampleRemap.h"
#include "NP_WidgetTestSupport.h"
#include "OP_Node.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_SampleRemap.h"
#include "SI_TestSupport.h"
#include "SI_TextEditField.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_FrameRange.h"
#include "np_OutRangeWidget.h"
#include "np_SourceRangeWidget.h"

#include <string>
#include <vector>

namespace {

// One linear span from output 1 to 50 playing source 101 to 150.
FC_SampleRemap
shifted()
{
    FC_SampleRemap remap;
    remap.reset(UT_FrameRange(UT_Frame(1.5f), 49.0f));
    remap.setSpanStartValue(0, UT_Value(101.0f));
    remap.setSpanEndValue(0, UT_Value(150.0f));
    return remap;
}

class NPSampleRemap : public NP_WidgetFixture
{
protected:
    void SetUp() override
    {
        NP_WidgetFixture::SetUp();
        if (HasFatalFailure())
            return;
        PRM_DeclList parms;
        parms.append(PRM_Decl(PRM_TYPE_SAMPLE_REMAP, 1, PRM_Name("frames", "Frames"),
                              PRM_DeclDefault(), PRM_DeclRange(), PRM_UI_BY_TYPE));
        node = makeTestNode(parms);
        ASSERT_NE(node, nullptr);
        parm = dynamic_cast<PRM_SampleRemap *>(node->findParm("frames"));
        ASSERT_NE(parm, nullptr);
    }
    void TearDown() override
    {
        widget.reset();
        NP_WidgetFixture::TearDown();
    }
    NP_ParmSampleRemap *show(const FC_SampleRemap &remap)
    {
        parm->setCurve(remap, false, false);
        widget = widgetOf(node, "frames");
        auto *w = dynamic_cast<NP_ParmSampleRemap *>(widget.get());
        if (w)
            w->createFeels(0, nullptr, false, false);
        return w;
    }
    static std::vector<int> fields(NP_ParmSampleRemap *w)
    {
        return {w->getStartAt()->getInt(), w->getLength()->getInt(),
                w->getSourceBegin()->getInt(), w->getEnd()->getInt()};
    }
    // The user types a whole number into a field and commits it.
    static void type(UI_Value *value, int number)
    {
        value->setInt(number);
        announce(value, nullptr, UI_VALUE_CHANGED);
    }
    // Whether the length field and the source row take edits.
    static std::vector<bool> enabled(NP_ParmSampleRemap *w)
    {
        return {w->getOutRow()->getStartAtField()->isEnabled(),
                w->getOutRow()->getLengthField()->isEnabled(), w->getSourceRow()->isEnabled()};
    }

    OP_Node *node = nullptr;
    PRM_SampleRemap *parm = nullptr;
    std::unique_ptr<NP_Base> widget;
};

TEST_F(NPSampleRemap, TheFieldsOfARemap)
{
    NP_ParmSampleRemap *w = show(shifted());
    ASSERT_TRUE(w && w->getTopFeel() && w->getOutRow() && w->getSourceRow());
    EXPECT_EQ(fields(w), (std::vector<int>{1, 49, 101, 150}));
    EXPECT_EQ(enabled(w), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(NP_ParmSampleRemap::isSimple(w->getWorkingCopy()));

    // Two spans, or one eased span: only Start At takes edits, and the
    // source fields show 0.
    FC_SampleRemap two = shifted();
    two.splitAt(UT_Frame(20.0f));
    FC_SampleRemap eased = shifted();
    ASSERT_TRUE(eased.setSpanInterp(0, new FC_Ease));
    for (const FC_SampleRemap *remap : {&two, &eased})
    {
        NP_ParmSampleRemap *other = show(*remap);
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(NP_ParmSampleRemap::isSimple(other->getWorkingCopy()));
        EXPECT_EQ(enabled(other), (std::vector<bool>{true, false, false}));
        EXPECT_EQ(other->getSourceBegin()->getInt(), 0);
        EXPECT_EQ(other->getEnd()->getInt(), 0);
        // Start At still shifts it, keys and all.
        startRecording();
        type(other->getStartAt(), 11);
        EXPECT_EQ(words(), std::vector<std::string>{"setparmcurve"}) << texts();
        EXPECT_FLOAT_EQ(float(other->getWorkingCopy().getSpanStartTime(0)), 11.0f);
        // Edits of the other fields are ignored.
        type(other->getLength(), 10);
        type(other->getEnd(), 300);
        EXPECT_EQ(words().size(), 1u) << texts();
        stopRecording();
    }
}

TEST_F(NPSampleRemap, EditsSendTheChangedRemap)
{
    struct Row
    {
        int field;  // 0 Start At, 1 Length, 2 Source Begin, 3 End
        int typed;
        bool sent;
        std::vector<float> keys;  // start time, end time, start value, end value
    };
    const std::vector<Row> rows = {
        // Start At 11 shifts every key by 10 frames.
        {0, 11, true, {11, 60, 101, 150}},
        {0, 1, false, {1, 50, 101, 150}},
        // Length stretches the span, the source end following its slope.
        {1, 59, true, {1, 60, 101, 160}},
        {1, -5, true, {1, 2, 101, 102}},  // kept one frame long
        // Source Begin moves the source range and keeps its length.
        {2, 111, true, {1, 50, 111, 160}},
        // End stretches the output with the source.
        {3, 170, true, {1, 70, 101, 170}},
        // End below Source Begin on a forward range: refused, restored.
        {3, 90, false, {1, 50, 101, 150}},
        {3, 101, false, {1, 50, 101, 150}},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(std::to_string(row.field) + " " + std::to_string(row.typed));
        NP_ParmSampleRemap *w = show(shifted());
        ASSERT_NE(w, nullptr);
        UI_Value *values[4] = {w->getStartAt(), w->getLength(), w->getSourceBegin(),
                               w->getEnd()};
        startRecording();
        type(values[row.field], row.typed);
        if (row.sent)
        {
            ASSERT_EQ(words(), std::vector<std::string>{"setparmcurve"}) << texts();
            EXPECT_EQ(myRecorder.getEntries()[0].kind, COPUI_RequestRecorder::SEND);
        }
        else
        {
            EXPECT_TRUE(words().empty()) << texts();
        }
        const FC_SampleRemap &copy = w->getWorkingCopy();
        EXPECT_FLOAT_EQ(float(copy.getSpanStartTime(0)), row.keys[0]);
        EXPECT_FLOAT_EQ(float(copy.getSpanEndTime(0)), row.keys[1]);
        EXPECT_FLOAT_EQ(copy.getSpanStartValue(0).getFloat(), row.keys[2]);
        EXPECT_FLOAT_EQ(copy.getSpanEndValue(0).getFloat(), row.keys[3]);
        if (row.field == 3 && !row.sent)
        {
            EXPECT_EQ(w->getEnd()->getInt(), 150);
        }
        stopRecording();
    }
}

TEST_F(NPSampleRemap, TheNodesRemapIsShownAgainOnUpdate)
{
    NP_ParmSampleRemap *w = show(shifted());
    ASSERT_NE(w, nullptr);
    FC_SampleRemap later = shifted();
    later.shiftAll(5.0f);
    parm->setCurve(later, false, false);
    startRecording();
    w->update(nullptr);
    SIdispatch();
    EXPECT_EQ(fields(w), (std::vector<int>{6, 49, 101, 150}));
    // Showing it sent nothing.
    EXPECT_TRUE(words().empty()) << texts();
    stopRecording();
}

} // namespace
