// The curve-list and gradient widgets of the node panel on a project under
// X: what their feels hold, the key operations over all member curves, and
// the gradient editor following the panel's current time.

#include "CE_CurveToggle.h"
#include "CE_CurveTypes.h"
#include "CE_CurvesFeel.h"
#include "CE_State.h"
#include "CE_TestSupport.h"
#include "CE_WorkArea.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COP_Network.h"
#include "FC_AnimCurve.h"
#include "GE_Editor.h"
#include "GE_State.h"
#include "NP_ParmCreator.h"
#include "NP_ParmCurveEditor.h"
#include "NP_ParmGradientEdit.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PRM_AnimCurve.h"
#include "PRM_List.h"
#include "SI_Notify.h"
#include "UI_Container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Gives each test one "curvy" node, a panel state and a request recorder. The node's "lut"
// parameter has the member curves "red" and "green", and "ramp" is its gradient.
class NPCurveWidgets : public CE_DrawFixture
{
protected:
    void SetUp() override
    {
        CE_DrawFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        CEaddCurveTypes();
        node = top->createChild("curvy", "curvy1");
        ASSERT_NE(node, nullptr);
        panel = std::make_unique<NP_State>(env.get());
        COPUI_Request::setRecorder(&recorder);
    }
    void TearDown() override
    {
        // COPUI_Request holds a plain pointer to the recorder member, so it is cleared before the
        // fixture is destroyed. The panel goes next, while the environment it was built with still
        // stands.
        COPUI_Request::setRecorder(nullptr);
        panel.reset();
        CE_DrawFixture::TearDown();
    }
    // Looks up a member curve by its full name: "red" becomes "lut.red".
    PRM_AnimCurve *member(const char *name)
    {
        return node->getParmAnimCurve((std::string("lut.") + name).c_str());
    }
    // A key of the member's animated curve at each frame.
    void keyAt(const char *name, const std::vector<float> &frames)
    {
        // The keys go into a copy, so keys already there are kept and the parameter is handed the
        // finished curve in one call.
        FC_AnimCurve curve(*member(name)->getCurve());
        for (float f : frames)
            curve.insertKey(UT_Frame(f), 0);
        member(name)->setCurve(curve, true, false);
    }
    // Reduces the recorded requests to their second words, in the order they were sent, so that
    // tests can compare whole sequences.
    std::vector<std::string> words() const
    {
        std::vector<std::string> out;
        for (const auto &e : recorder.getEntries())
        {
            // For "x deletekey y" start is 2 and the next space is at 11, which gives the nine
            // letters of "deletekey". With no second space the length runs past the end and substr
            // stops at the end of the text.
            const size_t start = e.text.find(' ') + 1;
            out.push_back(e.text.substr(start, e.text.find(' ', start) - start));
        }
        return out;
    }
    // Walks the feels depth first, a parent before its children, so the matches come out in child
    // order. A null feel fails both casts and is skipped.
    template <class T>
    static void collect(UI_Feel *feel, std::vector<T *> &out)
    {
        if (auto *as = dynamic_cast<T *>(feel))
            out.push_back(as);
        if (auto *c = dynamic_cast<UI_Container *>(feel))
            for (int i = 0; i < c->getNumChildren(); ++i)
                collect(c->getChild(i), out);
    }

    OP_Node *node = nullptr;
    std::unique_ptr<NP_State> panel;
    COPUI_RequestRecorder recorder;
};

} // namespace

TEST_F(NPCurveWidgets, TheCreatorBuildsBothAndTheCurveListEmbedsAWorkArea)
{
    std::unique_ptr<NP_Base> lut(NP_ParmCreator::create(node, node->findParm("lut"), panel.get()));
    auto *curves = dynamic_cast<NP_ParmCurveEditor *>(lut.get());
    ASSERT_NE(curves, nullptr);
    std::unique_ptr<NP_Base> ramp(NP_ParmCreator::create(node, node->findParm("ramp"), panel.get()));
    ASSERT_NE(dynamic_cast<NP_ParmGradientEdit *>(ramp.get()), nullptr);

    EXPECT_TRUE(curves->getChildren().empty()) << "no child widgets";
    panel->setAutoKey(true);
    // This local top is the widget's root feel and hides the fixture's top, the network the node
    // was created in.
    UI_Feel *top = curves->createFeels(0, nullptr, false, false);
    ASSERT_NE(top, nullptr);
    CE_State *state = curves->getCurveState();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->isParmMode());
    EXPECT_TRUE(state->isAutoKey());
    ASSERT_NE(curves->getWorkArea(), nullptr);
    // The cast brings the canvas to the CE_AbsCurves base, so both sides are compared as the same
    // pointer type.
    EXPECT_EQ(state->getCanvas(), static_cast<CE_AbsCurves *>(curves->getWorkArea()->getCanvas()));
    float s, e, t, b;
    state->getViewport().getTimeRange(s, e);
    state->getViewport().getValueRange(t, b);
    // The first view is the unit square with a margin of 0.1 on each side. The value range is
    // returned top first, hence 1.1 before -0.1.
    EXPECT_FLOAT_EQ(s, -0.1f);
    EXPECT_FLOAT_EQ(e, 1.1f);
    EXPECT_FLOAT_EQ(t, 1.1f);
    EXPECT_FLOAT_EQ(b, -0.1f);
    int w = 0, h = 0;
    curves->getWorkArea()->getCanvas()->getNaturalSize(w, h);
    EXPECT_EQ(h, 200);
    std::vector<CE_CurveToggle *> toggles;
    collect(top, toggles);
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(toggles.size(), 2u) << "one per member";
    EXPECT_EQ(toggles[0]->getParmId(), member("red")->getId());
    EXPECT_EQ(toggles[1]->getParmId(), member("green")->getId());

    // The panel's auto-key mode reaches the curve state at refresh.
    panel->setAutoKey(false);
    curves->refresh();
    EXPECT_FALSE(state->isAutoKey());

    // A curve widget on something that is no static list builds nothing.
    NP_ParmCurveEditor wrong(node, node->findParm("size"), panel.get());
    // Both streams are captured, and joined below, so the check does not depend on which one the
    // message goes to.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(wrong.createFeels(0, nullptr, false, false), nullptr);
    const std::string said =
        testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("Something is masquerading as a parm list"), std::string::npos) << said;
    EXPECT_NE(said.find("lib/NP/NP_ParmCurveEditor"), std::string::npos) << said;
}

TEST_F(NPCurveWidgets, KeyOperationsCoverEveryMemberInOneBlock)
{
    NP_ParmCurveEditor curves(node, node->findParm("lut"), panel.get());
    EXPECT_FALSE(curves.isAnimated());
    EXPECT_TRUE(curves.isAtDefault());

    // Nothing animated: "Delete all keys" sends nothing but its block.
    curves.deleteAllKeys();
    EXPECT_EQ(words(), (std::vector<std::string>{"beginbloc", "endbloc"}));

    // Red has a key at the current frame (1): "Add key" goes to green only.
    keyAt("red", {1, 10});
    EXPECT_TRUE(curves.isAnimated());
    EXPECT_TRUE(curves.isKeyAtCurrentTime());
    EXPECT_FALSE(curves.isAtDefault());
    // The recorder keeps adding entries, so it is cleared before each operation to leave just that
    // operation's block in words().
    recorder.clear();
    curves.addKey();
    ASSERT_EQ(words(), (std::vector<std::string>{"beginbloc", "setparmanimcurve", "endbloc"}));

    // Both keyed there: an empty block only.
    keyAt("green", {1});
    recorder.clear();
    curves.addKey();
    EXPECT_EQ(words(), (std::vector<std::string>{"beginbloc", "endbloc"}));

    recorder.clear();
    curves.deleteKey();
    // Both members have a key at frame 1, so there is one deletekey for each; red's other key at
    // frame 10 adds no request.
    EXPECT_EQ(words(), (std::vector<std::string>{"beginbloc", "deletekey", "deletekey", "endbloc"}));
    recorder.clear();
    curves.deleteAllKeys();
    // Green's only key was at frame 1, yet it still gets a deleteallkeys: the deletekey requests
    // above were recorded and not carried out.
    EXPECT_EQ(words(),
              (std::vector<std::string>{"beginbloc", "deleteallkeys", "deleteallkeys", "endbloc"}));
}

TEST_F(NPCurveWidgets, TheGradientFollowsTheCurrentTimeOnlyWhenItMoves)
{
    NP_ParmGradientEdit ramp(node, node->findParm("ramp"), panel.get());
    ASSERT_NE(ramp.createFeels(0, nullptr, false, false), nullptr);
    GE_State *state = ramp.getEditor()->getState();
    EXPECT_EQ(state->getParm(), node->getParmAnimCurve("ramp"));
    EXPECT_EQ(state->getNumKeys(), 2);
    CE_StateListener listener;
    state->addListener(listener.getAddress());

    ramp.update(nullptr);
    EXPECT_EQ(listener.myChanged, 0) << "the time did not move";
    project->setCurrentSample(UT_Frame(12.0f));
    ramp.update(nullptr);
    // One notice for the move to frame 12; the repeated update below finds the time unchanged and
    // adds none.
    EXPECT_EQ(listener.myChanged, 1);
    EXPECT_FLOAT_EQ(float(state->getTime()), 12.0f);
    ramp.update(nullptr);
    EXPECT_EQ(listener.myChanged, 1);
    // The listener is declared after the gradient widget and so is destroyed before it; it has to
    // be taken off the state first.
    state->removeListener(listener.getAddress());
}
