// The compositing viewer's state on a project: per-buffer nodes, viewer
// sources, update modes and auto keys through its commands, the "CIV"
// errors of bad input, node deletion, the environment's continuous count,
// and the saved lines.

#include "CIV_TestSupport.h"

#include "CIV_Notify.h"
#include "CIV_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "OP_ActionViewerOutput.h"
#include "OP_Action.h"
#include "OP_Node.h"
#include "MSG_MessageFactory.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Drives a CIV_State mostly through text actions given to apply, then reads back its getters,
// error texts, saved lines and the notices a listener collected. The fixture's network, two plates
// feeding the transform xf, outlives the states a test creates. A state keeps a node, viewer
// source, update mode and auto key per buffer, while follow-selection and node overlays belong to
// the whole viewer. Showing a node sets the buffer's source and auto key from that node, so the
// tests show it before changing either.
class CIVState : public CIV_Fixture
{
protected:
    void SetUp() override
    {
        CIV_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        a = make("plate", "a");
        b = make("plate", "b");
        xf = make("transform", "xf");
        ASSERT_NE(xf, nullptr);
        // Input 1 matters too: with it connected, xf offers the extra viewer output that
        // StepThroughSourcesWraps counts.
        ASSERT_TRUE(xf->setInput(0, a));
        ASSERT_TRUE(xf->setInput(1, b));
        dispatch();
    }
    // The fixture holds one listener, so a second call destroys the one attached to the earlier
    // state, and from then on only the newest state's notices are seen.
    std::unique_ptr<CIV_State> makeState()
    {
        auto state = std::make_unique<CIV_State>(env.get());
        listener = std::make_unique<CIV_Listener>();
        state->addListener(listener->getAddress());
        return state;
    }
    // Replays saved lines as user actions: a line for buffer_a with the value xf becomes
    // "ui_action set_value buffer_a {xf}", and true or false becomes toggle_value with on or off.
    void reload(CIV_State &state, const std::string &lines)
    {
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line))
        {
            const size_t colon = line.find(':');
            ASSERT_NE(colon, std::string::npos) << line;
            const std::string key = line.substr(0, colon);
            std::string words;
            // The length leaves out the colon and the closing semicolon. For the 15 characters of
            // buffer_a: "xf"; the colon is at 8, so 5 characters are taken from position 9, and
            // without the blank and the quotes xf remains.
            for (char c : line.substr(colon + 1, line.size() - colon - 2))
                if (c != '"' && !(words.empty() && c == ' '))
                    words += c;
            const std::string text =
                words == "true" || words == "false"
                    ? "ui_action toggle_value " + key + (words == "true" ? " on" : " off")
                    : "ui_action set_value " + key + " {" + words + "}";
            EXPECT_TRUE(apply(state, text)) << text;
        }
    }

    OP_Node *a = nullptr;
    OP_Node *b = nullptr;
    OP_Node *xf = nullptr;
    std::unique_ptr<CIV_Listener> listener;
};

TEST_F(CIVState, FreshStateDefaults)
{
    auto state = makeState();
    EXPECT_TRUE(state->getFollowSelection());
    EXPECT_TRUE(state->getNodeOverlays());
    for (int i = 0; i < state->getNumBuffers(); ++i)
    {
        // Mode 1 is automatic; 0 is manual and 2 continuous.
        EXPECT_EQ(state->getAutoUpdateMode(i), 1);
        EXPECT_FALSE(state->getAutoKey(i));
        EXPECT_EQ(CIV_State::viewerSourceToString(state->getViewerSourceKind(i),
                                                  state->getViewerSourceIndex(i))
                      .compare("none"),
                  0);
    }
    // A fresh state writes no line of its own.
    const std::string lines = saved(*state);
    // The keys are searched as beginnings of names, so buffer_ or viewer_source matches whichever
    // buffer letter follows.
    for (const char *key : {"buffer_", "follow_selection_mode", "auto_update_mode",
                            "viewer_source", "node_overlays", "roi:"})
        EXPECT_EQ(lines.find(key), std::string::npos) << key << " in\n" << lines;
}

TEST_F(CIVState, ValueActionsAndTheirErrors)
{
    struct Case
    {
        std::string text;
        std::function<void(CIV_State &)> check;  // null: the state must not change
        std::string errors;
    };
    // Sources are named from one but stored from zero: output_2 is kind 1, index 1, and input_2 is
    // kind 0, index 1. Errors are compared as whole text, number and newline included. The bare
    // value 2 draws two of them, having neither a part after an underscore nor a known type.
    const std::vector<Case> cases = {
        {"ui_action set_value viewer_source_a output_2",
         [](CIV_State &s) {
             EXPECT_EQ(s.getViewerSourceKind(0), 1);
             EXPECT_EQ(s.getViewerSourceIndex(0), 1);
         },
         ""},
        {"ui_action set_value viewer_source_a input_2",
         [](CIV_State &s) {
             EXPECT_EQ(s.getViewerSourceKind(0), 0);
             EXPECT_EQ(s.getViewerSourceIndex(0), 1);
         },
         ""},
        {"ui_action set_value viewer_source_a 2", nullptr,
         "6: Missing output in viewer source string 2\n"
         "7: Unknown source type 2 in viewer source string\n"},
        {"ui_action set_value viewer_source_a output_x", nullptr,
         "5: Output x is not a number in viewer source string\n"},
        {"ui_action set_value viewer_source_a bogus_1", nullptr,
         "7: Unknown source type bogus in viewer source string\n"},
        {"ui_action toggle_value auto_key_mode_z toggle", nullptr,
         "2: Unknown varaible auto_key_mode_z\n"},
        {"ui_action set_value auto_update_mode_q manual", nullptr,
         "2: Unknown varaible auto_update_mode_q\n"},
        {"ui_action set_value auto_update_mode_b sometimes", nullptr,
         "3: Unknown auto update mode sometimes\n"},
        {"ui_action set_value buffer_b nowhere", nullptr, "4: Could not find node nowhere\n"},
        {"ui_action set_value auto_update_mode_b manual",
         [](CIV_State &s) {
             EXPECT_EQ(s.getAutoUpdateMode(1), 0);
             EXPECT_EQ(s.getAutoUpdateMode(0), 1);
         },
         ""},
        {"ui_action set_value buffer_b a",
         [this](CIV_State &s) { EXPECT_EQ(s.getBufferNode(1), a); }, ""},
        {"ui_action toggle_value auto_key_mode_b toggle",
         [this](CIV_State &s) {
             EXPECT_TRUE(s.getAutoKey(1));
             EXPECT_FALSE(s.getAutoKey(0));
             EXPECT_TRUE(b->getAutoKey()) << "the node shown in buffer 1 takes it";
             EXPECT_FALSE(xf->getAutoKey());
         },
         ""},
        {"ui_action toggle_value node_overlays off",
         [](CIV_State &s) { EXPECT_FALSE(s.getNodeOverlays()); }, ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        auto state = makeState();
        state->setBufferNode(xf, 0);
        state->setBufferNode(b, 1);
        // Discards earlier errors, so that the comparison below covers just this row's action.
        civErrors();
        const std::string before = saved(*state);
        // An action with a bad value still counts as taken; the failure shows in the error text
        // alone.
        EXPECT_TRUE(apply(*state, c.text));
        EXPECT_EQ(civErrors(), c.errors);
        if (c.check)
            c.check(*state);
        else
            EXPECT_EQ(saved(*state), before) << "bad input changes nothing";
        // The nodes outlive the row. The toggle row leaves b's auto key on, and the next state to
        // show b would take it over, so it is cleared once this state is gone.
        state.reset();
        b->setAutoKey(false);
    }
}

// The bare per-buffer names set buffer 0's update mode and viewer source and
// the current buffer's node; a letter after a base that names no buffer is
// reported, and only a buffer name then goes on to the generic state.
TEST_F(CIVState, BareAndUnknownPerBufferNames)
{
    struct Case
    {
        std::string text;
        bool taken;
        std::string errors;
    };
    // Two rows are not taken: buffer_d after an error, and BUFFER_A without one, since case
    // matters in these names. In viewer_sourcex the letter is joined on without an underscore and
    // is reported just the same.
    const std::vector<Case> cases = {
        {"ui_action set_value auto_update_mode manual", true, ""},
        {"ui_action set_value viewer_source input_1", true, ""},
        {"ui_action set_value buffer a", true, ""},
        {"ui_action set_value auto_update_mode_d manual", true,
         "2: Unknown varaible auto_update_mode_d\n"},
        {"ui_action set_value viewer_sourcex input_1", true, "2: Unknown varaible viewer_sourcex\n"},
        {"ui_action set_value buffer_d a", false, "2: Unknown varaible buffer_d\n"},
        {"ui_action set_value BUFFER_A a", false, ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        auto state = makeState();
        state->setBufferNode(xf, 0);
        civErrors();
        EXPECT_EQ(apply(*state, c.text), c.taken);
        EXPECT_EQ(civErrors(), c.errors);
    }
    auto state = makeState();
    state->setBufferNode(xf, 0);
    // Making buffer 1 current tells the two rules apart; with buffer 0 current the three actions
    // below would land in the same buffer.
    state->setCurrentBuffer(1);
    EXPECT_TRUE(apply(*state, "ui_action set_value auto_update_mode manual"));
    EXPECT_TRUE(apply(*state, "ui_action set_value viewer_source input_2"));
    EXPECT_TRUE(apply(*state, "ui_action set_value buffer a"));
    EXPECT_EQ(state->getAutoUpdateMode(0), 0);
    EXPECT_EQ(state->getAutoUpdateMode(1), 1);
    EXPECT_EQ(state->getViewerSourceKind(0), CIV_State::SOURCE_INPUT);
    EXPECT_EQ(state->getViewerSourceIndex(0), 1);
    EXPECT_EQ(state->getBufferNode(1), a) << "the node goes to the current buffer";
    EXPECT_EQ(state->getBufferNode(0), xf);
}

TEST_F(CIVState, StepThroughSourcesWraps)
{
    auto state = makeState();
    state->setBufferNode(xf, 0);
    // Two inputs, one output and, with the reference connected, one extra
    // viewer output, which is the node's default.
    ASSERT_EQ(CIV_State::sourceCount(xf), 4);
    // The stepping order is input 0, input 1, output 0, user-defined 0. From this last entry one
    // step forward wraps to input 0 and one step back returns here; two steps back then reach
    // input 1.
    EXPECT_EQ(state->getViewerSourceKind(0), CIV_State::SOURCE_USER_DEFINED);
    EXPECT_EQ(state->getViewerSourceIndex(0), 0);
    // Showing the node may have sent notices already, so the count restarts here, and one step
    // must give exactly one state change.
    listener->myStateChanged = 0;
    EXPECT_TRUE(apply(*state, "ui_action increment_value viewer_source 1"));
    EXPECT_EQ(state->getViewerSourceKind(0), CIV_State::SOURCE_INPUT);
    EXPECT_EQ(state->getViewerSourceIndex(0), 0);
    EXPECT_EQ(listener->myStateChanged, 1);
    EXPECT_TRUE(apply(*state, "ui_action decrement_value viewer_source 1"));
    EXPECT_EQ(state->getViewerSourceKind(0), CIV_State::SOURCE_USER_DEFINED);
    EXPECT_TRUE(apply(*state, "ui_action decrement_value viewer_source_a 2"));
    EXPECT_EQ(state->getViewerSourceKind(0), CIV_State::SOURCE_INPUT);
    EXPECT_EQ(state->getViewerSourceIndex(0), 1);
    EXPECT_EQ(civErrors(), "");

    // Without a node nothing moves.
    EXPECT_TRUE(apply(*state, "ui_action increment_value viewer_source_b 1"));
    EXPECT_EQ(state->getViewerSourceKind(1), CIV_State::SOURCE_NONE);
}

TEST_F(CIVState, ViewerOutputRequestOfTheNode)
{
    auto state = makeState();
    state->setBufferNode(xf, 0);
    // The request asks for output 0 and names the node by its address. It may replace the default
    // source picked when xf was shown, as no user choice stands yet.
    OP_ActionViewerOutput request(xf->getAddress(), OP_ACTION_VIEWER_OUTPUT,
                                  CIV_State::SOURCE_OUTPUT, 0);
    // The reply belongs to the caller, and deleting a null one does nothing.
    delete state->handleMessage(&request);
    EXPECT_EQ(state->getViewerSourceKind(0), CIV_State::SOURCE_OUTPUT);
    // A source the user chose stays.
    state->setViewerSource(CIV_State::SOURCE_INPUT, 1, true, true, 0);
    delete state->handleMessage(&request);
    EXPECT_EQ(state->getViewerSourceKind(0), CIV_State::SOURCE_INPUT);
}

TEST_F(CIVState, ContinuousCountStaysBalanced)
{
    auto first = makeState();
    // Built without makeState, which would replace the listener the first state reports to.
    auto second = std::make_unique<CIV_State>(env.get());
    EXPECT_FALSE(first->isContinuousUpdate());
    EXPECT_TRUE(apply(*first, "ui_action set_value auto_update_mode continuous"));
    EXPECT_TRUE(first->isContinuousUpdate());
    EXPECT_TRUE(second->isContinuousUpdate()) << "the count is the project's";
    // Buffer 0 is already continuous, so setting it again must not count twice; otherwise the
    // single change to automatic below would leave a count behind.
    EXPECT_TRUE(apply(*first, "ui_action set_value auto_update_mode_a continuous"));
    EXPECT_TRUE(apply(*first, "ui_action set_value auto_update_mode_a automatic"));
    EXPECT_FALSE(env->hasViewerUpdates());

    // The setter takes the mode first and the buffer second: continuous on buffer 0 here, and on
    // buffer 1 of the other state.
    first->setAutoUpdateMode(2, 0);
    second->setAutoUpdateMode(2, 1);
    first.reset();
    EXPECT_TRUE(env->hasViewerUpdates()) << "the other viewer still counts";
    second.reset();
    EXPECT_FALSE(env->hasViewerUpdates()) << "a deleted state gives its count back";
}

TEST_F(CIVState, DeletedNodeEmptiesEveryBufferAndPinning)
{
    // The recorder is a local that gets registered globally, so it is taken out again below,
    // before it goes out of scope.
    COPUI_RequestRecorder recorder;
    COPUI_Request::setRecorder(&recorder);
    auto state = makeState();
    state->setBufferNode(a, 0);
    state->setBufferNode(a, 1);
    EXPECT_TRUE(recorder.getEntries().empty()) << "following the selection tells nothing";
    state->setFollowSelection(false);
    // Pinning announces the shown nodes with one request per buffer, so a gets two, although both
    // buffers show the same node.
    ASSERT_EQ(recorder.getEntries().size(), 2u);
    EXPECT_EQ(recorder.getEntries()[0].text, "op_action nodevieweradd");
    EXPECT_EQ(recorder.getEntries()[0].target, a->getAddress());
    COPUI_Request::setRecorder(nullptr);

    // As the network deletes a node: out of the network, the notice, gone.
    top->removeChild(a);
    // The notice has to go out while the node still exists. Clearing the fixture's pointer after
    // the delete keeps it from dangling, and the buffers are checked after dispatch has run.
    a->notifyDeleted();
    delete a;
    a = nullptr;
    dispatch();
    EXPECT_EQ(state->getBufferNode(0), nullptr);
    EXPECT_EQ(state->getBufferNode(1), nullptr);
    EXPECT_TRUE(state->getFollowSelection()) << "an emptied front buffer follows again";

    // Emptying buffer 0 while pinned also follows again, with the notice.
    state->setBufferNode(b, 0);
    state->setFollowSelection(false);
    // Cleared so that the last notice can only come from emptying the buffer. Its second part is a
    // buffer number for per-buffer changes, and -1 here because following concerns the whole
    // viewer.
    listener->myCiv.clear();
    state->setBufferNode(nullptr, 0);
    EXPECT_TRUE(state->getFollowSelection());
    ASSERT_FALSE(listener->myCiv.empty());
    EXPECT_EQ(listener->myCiv.back(),
              std::make_pair(int(CIV_Notify::FOLLOW_SELECTION_CHANGED), -1));
}

TEST_F(CIVState, AutoKeyFollowsTheNode)
{
    auto state = makeState();
    // Set before the node is shown, so the state must read the flag while taking the node and
    // cannot rely on a later change.
    xf->setAutoKey(true);
    state->setBufferNode(xf, 0);
    EXPECT_TRUE(state->getAutoKey(0)) << "taken from the node shown";
    ASSERT_FALSE(listener->myCiv.empty());
    EXPECT_EQ(listener->myCiv.back(), std::make_pair(int(CIV_Notify::AUTO_KEY_CHANGED), 0));
    state->setBufferNode(nullptr, 0);
    EXPECT_FALSE(state->getAutoKey(0));
}

TEST_F(CIVState, SaveAndLoadNonDefaultLines)
{
    auto state = makeState();
    state->setBufferNode(xf, 0);
    state->setFollowSelection(false);
    state->setAutoUpdateMode(0, 1);
    // This has to follow setBufferNode, which picks the node's default source and would overwrite
    // the choice.
    state->setViewerSource(CIV_State::SOURCE_OUTPUT, 0, true, false, 0);
    const std::string lines = saved(*state);
    // Names are written in quotes and flags without, buffers as letters, and sources counted from
    // one, so output index 0 reads output_1.
    EXPECT_NE(lines.find("buffer_a: \"xf\";\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("follow_selection_mode: false;\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("auto_update_mode_b: \"manual\";\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find("viewer_source_a: \"output_1\";\n"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("auto_update_mode_a"), std::string::npos) << "defaults are left out";
    EXPECT_EQ(lines.find("viewer_source_b"), std::string::npos);
    EXPECT_EQ(lines.find("node_overlays"), std::string::npos);

    auto restored = makeState();
    reload(*restored, lines);
    EXPECT_EQ(civErrors(), "");
    EXPECT_EQ(restored->getBufferNode(0), xf);
    EXPECT_FALSE(restored->getFollowSelection());
    EXPECT_EQ(restored->getAutoUpdateMode(1), 0);
    EXPECT_EQ(restored->getViewerSourceKind(0), CIV_State::SOURCE_OUTPUT);
    // Saving the restored state must give the same text, order included, which also covers lines
    // not looked at one by one above.
    EXPECT_EQ(saved(*restored), lines);
}

TEST_F(CIVState, NotifyTextForms)
{
    // The text form holds the kind alone, without the value 1, whereas a copy keeps both.
    CIV_Notify note(MSG_Address(), CIV_Notify::AUTO_KEY_CHANGED);
    note.setValue(1);
    UT_CharString text;
    note.saveToString(text);
    EXPECT_EQ(text.compare("auto_key_changed"), 0);
    CIV_Notify copy(note);
    EXPECT_EQ(copy.getValue(), 1);
    EXPECT_STREQ(copy.getKindName(), "auto_key_changed");
    // The second word selects the kind. A known one gives a message the caller owns, and the cast
    // shows that it is a CIV_Notify; an unknown one gives null and an error.
    std::unique_ptr<MSG_Message> made(
        MSG_MessageFactory::createMessage("civ_notify node_overlays_changed"));
    auto *civ = dynamic_cast<CIV_Notify *>(made.get());
    ASSERT_NE(civ, nullptr);
    EXPECT_EQ(civ->getType(), CIV_Notify::NODE_OVERLAYS_CHANGED);
    EXPECT_EQ(MSG_MessageFactory::createMessage("civ_notify nothing"), nullptr);
    EXPECT_NE(errors().find("Unknown sub type"), std::string::npos);
}

} // namespace
