// The grain analysis: boxes on the grain node's second input and their
// pixel regions, the strip's values, one request measuring every box, the
// sums through measurements to the fitted parameters, and what is written
// (in one bloc, or nothing when the boxes show no grain).

#include "CIV_TestSupport.h"

#include "CIV_FakeExec.h"
#include "CIV_GrainFit.h"
#include "CIV_GrainOverlay.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "CIV_LabelRecorder.h"
#include "EXEC_ProcessNode.h"
#include "IM_GrainStats.h"
#include "IM_Op.h"
#include "IM_Region.h"
#include "IV_Notify.h"
#include "OP_Node.h"
#include "PRM_Parm.h"
#include "UT_Value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// measure() divides the sums of squares by count - 1: with 1001 samples, 2.5 / 1000 is 0.0025 and
// its root 0.05. Dividing by 1001 would give about 0.049975, far outside the 1e-9 tolerance. The
// lag sums are set up as fixed shares of the squares, so they must come back as the correlations
// 0.3 and 0.1.
TEST(CIVGrainFit, SumsToMeasurementsToParameters)
{
    CIV_GrainFit::Sums sums;
    sums.count = 1001.0;
    const double s[3] = {2.5, 3.6, 4.9};
    for (int c = 0; c < 3; ++c)
    {
        sums.sumSq[c] = s[c];
        sums.lag1[c] = 0.3 * s[c];
        sums.lag2[c] = 0.1 * s[c];
    }
    // The cross sum is set against the squares of the three channels together: 0.2 * 11.0 = 2.2,
    // and 2.2 / 11.0 gives the one channelCorr of 0.2.
    sums.cross = 0.2 * (s[0] + s[1] + s[2]);
    CIV_GrainFit::Measurements m;
    const char *reason = nullptr;
    ASSERT_TRUE(CIV_GrainFit::measure(sums, m, reason));
    const double sd[3] = {0.05, 0.06, 0.07};
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(m.stdDev[c], sd[c], 1e-9);
        EXPECT_NEAR(m.corr1[c], 0.3, 1e-9);
        EXPECT_NEAR(m.corr2[c], 0.1, 1e-9);
    }
    EXPECT_NEAR(m.channelCorr, 0.2, 1e-9);

    CIV_GrainFit::Parameters p;
    ASSERT_TRUE(CIV_GrainFit::convert(m, p, reason));
    EXPECT_NEAR(p.colorCorr, 0.213700216, 1e-4);
    const double stdDev[3] = {0.0845083404, 0.1026136980, 0.1208620958};
    const double spatial[3] = {2.3438081102, 2.3680990521, 2.3839071555};
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(p.stdDev[c], stdDev[c], 1e-4) << c;
        EXPECT_NEAR(p.spatialCorr[c], spatial[c], 1e-4) << c;
    }
    EXPECT_NEAR(p.meanStdDev(), (stdDev[0] + stdDev[1] + stdDev[2]) / 3, 1e-4);
}

// Each case breaks one condition and leaves the rest usable: green and blue hold 1.0, so in the
// last two cases red alone makes measure() refuse, and in the first the sample count does.
TEST(CIVGrainFit, NoGrainGivesNoParameters)
{
    struct Case
    {
        const char *what;
        double count, red;
    };
    const Case cases[] = {
        {"two samples", 2.0, 1.0},
        {"a flat channel", 500.0, 0.0},
        {"an undefined sum", 500.0, -1.0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        CIV_GrainFit::Sums sums;
        sums.count = c.count;
        sums.sumSq[0] = c.red;
        sums.sumSq[1] = sums.sumSq[2] = 1.0;
        CIV_GrainFit::Measurements m;
        const char *reason = nullptr;
        EXPECT_FALSE(CIV_GrainFit::measure(sums, m, reason));
        ASSERT_TRUE(reason);
        EXPECT_NE(std::string(reason), "");
    }
}

// A box is x, y, width and height as fractions of the image, while IM_Region takes width, height,
// x, y. On 100 x 80 the forward box spans x 25 to 75 and y 20 to 40, hence (50, 20, 25, 20). The
// backward box starts at the opposite corner with negative sizes and covers the same pixels.
TEST(CIVGrainBoxes, RegionsAreTheSameEitherWayAndClippedToTheImage)
{
    const IM_Region forward =
        CIV_GrainOverlay::boxRegion({0.25f, 0.25f, 0.5f, 0.25f}, 100, 80);
    const IM_Region backward =
        CIV_GrainOverlay::boxRegion({0.75f, 0.5f, -0.5f, -0.25f}, 100, 80);
    EXPECT_EQ(forward, IM_Region(50, 20, 25, 20));
    EXPECT_EQ(backward, forward);
    // Unclipped, this box runs from x 80 to 130 and from y -20 to 20; cut to the image it keeps x
    // 80 to 100 and y 0 to 20.
    EXPECT_EQ(CIV_GrainOverlay::boxRegion({0.8f, -0.25f, 0.5f, 0.5f}, 100, 80),
              IM_Region(20, 20, 80, 0))
        << "half outside";
    EXPECT_TRUE(CIV_GrainOverlay::boxRegion({1.5f, 0.5f, 0.2f, 0.2f}, 100, 80).isEmpty());
    EXPECT_TRUE(CIV_GrainOverlay::boxRegion({0.5f, 0.5f, 0.0f, 0.2f}, 100, 80).isEmpty());
}

// A grain node on a plate, in buffer 0, with the viewer set to the node's second input. That input
// stays unconnected until a test connects it, and there is no overlay before open(), so a test can
// arrange the node first.
class CIVGrain : public CIV_Fixture
{
protected:
    void SetUp() override
    {
        CIV_Fixture::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function alone, so the failure is
        // checked here before env is used.
        if (HasFatalFailure())
            return;
        state = std::make_unique<CIV_State>(env.get());
        addGenerators(*state);
        plate = make("color", "plate");
        ASSERT_TRUE(plate);
        grain = make("grain", "g");
        ASSERT_TRUE(grain && grain->setInput(0, plate));
        state->setBufferNode(grain, 0);
        state->setViewerSource(CIV_State::SOURCE_INPUT, 1, false, true, 0);
    }
    void TearDown() override
    {
        // The recorder is installed by pointer and is a member of this fixture, so it is taken out
        // before it is destroyed. The overlay then goes before the state it was built on.
        COPUI_Request::setRecorder(nullptr);
        overlay.reset();
        state.reset();
        CIV_Fixture::TearDown();
    }
    void open()
    {
        overlay = std::make_unique<CIV_GrainOverlay>(state.get());
        ASSERT_TRUE(overlay->attachSource(nullptr));
    }
    void set(const char *key, int value)
    {
        // The value is in the table before the notice goes out, so whoever handles EXTRA_VALUE
        // finds the new one.
        state->getExtraValues().set(key, UT_Value(value), true);
        state->notify(IV_Notify::EXTRA_VALUE, 0);
    }
    int stored(const char *key)
    {
        // -1 stands for a key that is not in the table; the undo test relies on it to see that the
        // overlay took its keys away.
        int v = -1;
        state->getExtraValues().getInt(key, v);
        return v;
    }
    std::string status()
    {
        UT_CharString text;
        state->getExtraValues().getString(CIV_GrainOverlay::theStatusKey, text);
        return text.buffer() ? text.buffer() : "";
    }

    std::unique_ptr<CIV_State> state;
    std::unique_ptr<CIV_GrainOverlay> overlay;
    OP_Node *plate = nullptr;
    OP_Node *grain = nullptr;
    CIV_LabelRecorder recorder;
    CIV_FakeExec exec;
};

// The undo button works as a pulse: the overlay acts on the 1 and puts the value back to 0. The
// published box count follows the list through 0, 2, 1 after the undo and 0 after the reset.
TEST_F(CIVGrain, UndoAndResetKeepTheCountInStep)
{
    open();
    EXPECT_EQ(stored("grain_num_boxes"), 0);
    overlay->addBox({0.1f, 0.1f, 0.2f, 0.2f});
    overlay->addBox({0.5f, 0.5f, 0.2f, 0.2f});
    EXPECT_EQ(stored("grain_num_boxes"), 2);
    set("grain_undo_box", 1);
    ASSERT_EQ(overlay->getBoxes().size(), 1u);
    EXPECT_EQ(overlay->getBoxes()[0].x, 0.1f) << "the last box went";
    EXPECT_EQ(stored("grain_undo_box"), 0);
    EXPECT_EQ(stored("grain_num_boxes"), 1);
    set("grain_reset", 1);
    EXPECT_TRUE(overlay->getBoxes().empty());
    EXPECT_EQ(stored("grain_num_boxes"), 0);
    overlay.reset();
    EXPECT_EQ(stored("grain_num_boxes"), -1) << "the values go with the overlay";
}

TEST_F(CIVGrain, WithoutASecondInputAnalyzeDoesNothing)
{
    open();
    overlay->addBox({0.1f, 0.1f, 0.5f, 0.5f});
    set("grain_compute", 1);
    EXPECT_TRUE(exec.requests.empty());
    EXPECT_EQ(stored("grain_compute"), 0);
}

// Of the three boxes two survive: the second, from 0.9 to 1.4, is cut to the image, and the third
// starts at 2.0 and has no pixel left.
TEST_F(CIVGrain, OneRequestMeasuresEveryBoxOnTheImage)
{
    OP_Node *second = make("color", "second");
    ASSERT_TRUE(grain->setInput(1, second));
    open();
    overlay->addBox({0.1f, 0.1f, 0.2f, 0.2f});
    overlay->addBox({0.9f, 0.9f, 0.5f, 0.5f});  // half outside
    overlay->addBox({2.0f, 2.0f, 0.1f, 0.1f});  // outside: dropped
    set("grain_compute", 1);
    ASSERT_EQ(exec.requests.size(), 1u);
    EXPECT_EQ(exec.requests[0].requester, overlay->getAddress());
    EXPECT_EQ(exec.requests[0].priority, 10);
    EXPECT_TRUE(overlay->isPending());
    std::vector<IM_Region> regions;
    // The regions are read back from the steps of the one request: each surviving box has an
    // IM_GrainStats op of its own in the process list, and steps with other ops are passed over.
    EXEC_ProcessList &list = *exec.requests[0].list;
    for (int i = 0; i < list.getNumSteps(); ++i)
        if (auto *stats = dynamic_cast<IM_GrainStats *>(list.getStep(i)->getOp()))
            regions.push_back(stats->getRegion());
    ASSERT_EQ(regions.size(), 2u);
    int w = 0, h = 0;
    ASSERT_TRUE(second->getFullSize(w, h, IM_Context()));
    for (const IM_Region &r : regions)
        EXPECT_TRUE(IM_Region(w, h, 0, 0).contains(r)) << "inside the image";

    // Pressed again while pending: nothing. An error leaves it usable.
    set("grain_compute", 1);
    EXPECT_EQ(exec.requests.size(), 1u);
    // An error has to end the pending state just as ALLDONE does, or the next press would be
    // ignored like the one above.
    exec.answer(*overlay, EXEC_Notify::ERROR);
    EXPECT_FALSE(overlay->isPending());
    set("grain_compute", 1);
    EXPECT_EQ(exec.requests.size(), 2u);
}

TEST_F(CIVGrain, BoxesWithoutGrainWriteNothing)
{
    // The stand-in answers without computing: every sum stays 0, as over
    // a flat plate.
    OP_Node *second = make("color", "second");
    ASSERT_TRUE(grain->setInput(1, second));
    open();
    COPUI_Request::setRecorder(&recorder);
    overlay->addBox({0.1f, 0.1f, 0.8f, 0.8f});
    set("grain_compute", 1);
    ASSERT_EQ(exec.requests.size(), 1u);
    // With a count of 0 the analysis stops at the number of samples, before it looks at the
    // variance; hence this status and not the one about a channel that does not vary.
    exec.answer(*overlay, EXEC_Notify::ALLDONE);
    EXPECT_FALSE(overlay->isPending());
    EXPECT_TRUE(recorder.getEntries().empty()) << recorder.texts();
    EXPECT_EQ(status(), "Too few pixels to measure");
}

TEST_F(CIVGrain, AnalysisOfAFlatAndANoisyPlate)
{
    // Computed on this thread. The second input: a plain grey plate, then
    // the same plate with grain.
    IM_Op::stop();
    ASSERT_TRUE(IM_Op::start(2));
    // From here on the fake execution computes its requests, so the sums come from real pixels and
    // the IM_Op system started above must be running before the first press.
    exec.run = true;
    OP_Node *grey = make("color", "grey");
    ASSERT_TRUE(grey);
    ASSERT_TRUE(grey->getParm("size.width")->setValue(UT_Value(128), UT_Frame(1.0f), true, true));
    ASSERT_TRUE(grey->getParm("size.height")->setValue(UT_Value(128), UT_Frame(1.0f), true, true));
    ASSERT_TRUE(grain->setInput(1, grey));
    open();
    COPUI_Request::setRecorder(&recorder);
    overlay->addBox({0.1f, 0.1f, 0.8f, 0.8f});
    set("grain_compute", 1);
    ASSERT_EQ(exec.requests.size(), 1u);
    EXPECT_TRUE(exec.requests[0].computed);
    exec.answer(*overlay, EXEC_Notify::ALLDONE);
    EXPECT_TRUE(recorder.getEntries().empty()) << "a flat plate writes nothing";
    EXPECT_EQ(status(), "No grain in the boxes (a channel does not vary)");

    OP_Node *noisy = make("grain", "noise");
    ASSERT_TRUE(noisy && noisy->setInput(0, grey));
    ASSERT_TRUE(grain->setInput(1, noisy));
    set("grain_compute", 1);
    ASSERT_EQ(exec.requests.size(), 2u);
    EXPECT_TRUE(exec.requests[1].computed);
    exec.answer(*overlay, EXEC_Notify::ALLDONE);
    const auto &entries = recorder.getEntries();
    ASSERT_GE(entries.size(), 3u) << recorder.texts();
    // rfind() from position 0 can match only at the start of the text, so a result of 0 means that
    // the text begins with these words.
    EXPECT_EQ(entries.front().text.rfind("op_action beginbloc", 0), 0u);
    EXPECT_EQ(entries.back().text.rfind("op_action endbloc", 0), 0u);
    EXPECT_EQ(recorder.myLabels, std::vector<std::string>{"grain analysis"});
    for (size_t i = 1; i + 1 < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].blocDepth, 1) << entries[i].text;
        EXPECT_EQ(entries[i].target, grain->getAddress());
        EXPECT_EQ(entries[i].text.find("nan"), std::string::npos) << entries[i].text;
        EXPECT_EQ(entries[i].text.find("inf"), std::string::npos) << entries[i].text;
    }
    EXPECT_EQ(status(), "Grain settings written");
    IM_Op::stop();
}

} // namespace
