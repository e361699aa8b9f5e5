// The compositing viewer dock on a project: what its start registers, the
// command table, following the selection and pinning by a drop, node
// overlays, time coupling, the node menu, and buffer updates by mode.

#include "CIV_TestSupport.h"

#include "CIV_Commands.h"
#include "CIV_Dock.h"
#include "CIV_DockStripNode.h"
#include "CIV_State.h"
#include "CMD_Manager.h"
#include "COPUI_Action.h"
#include "COPUI_Environment.h"
#include "COPUI_NodeMenuStripNoInputs.h"
#include "COPUI_NodeMenuStripOutput.h"
#include "COP_Table.h"
#include "DOCK_ChildCreator.h"
#include "IS_ImgGenerator.h"
#include "IV_DockScrollArea.h"
#include "IV_DockStripMain.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "OP_Action.h"
#include "OP_ActionCreateNode.h"
#include "OP_Creator.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Action.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"
#include "RE_Event.h"
#include "MSG_MessageFactory.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_ValueHolders.h"
#include "UI_ValueName.h"
#include "UI_Value.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class CIVDock : public CIV_DockFixture
{
protected:
    // Makes the given node the whole selection, or empties the selection for null. The
    // notification and the dispatch let the dock react before the call returns, so tests can check
    // the buffers straight away.
    void select(OP_Node *node)
    {
        OP_Selection *selection = project->getSelection();
        selection->clear();
        if (node)
            selection->add(node->getAddress());
        project->notifySelectionChanged();
        dispatch();
    }
    // Collects the overlays among the canvas's direct children, without descending further. A dock
    // without a canvas gives an empty list.
    std::vector<IV_Overlay *> overlays() const
    {
        std::vector<IV_Overlay *> out;
        if (IV_DockScrollArea *canvas = dock->getCanvas())
            for (UI_Feel *child : canvas->getChildren())
                if (auto *overlay = dynamic_cast<IV_Overlay *>(child))
                    out.push_back(overlay);
        return out;
    }
    bool showsOverlay(const char *name) const
    {
        for (IV_Overlay *overlay : overlays())
            if (std::string(overlay->getOverlayName()) == name)
                return true;
        return false;
    }
};

TEST_F(CIVDock, StartRegistersTheSubsystem)
{
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("CIV", 2), "Unknown varaible %s");
    EXPECT_STREQ(UT_ErrorMgr::getErrorFormat("CIV", 7),
                 "Unknown source type %s in viewer source string");
    EXPECT_STREQ(UT_PopupHelpMgr::get()->getPopupText("viewer_ref_channel_select"),
                 "<Left> Select channel to display\n       for the reference image");
    CMD_Manager *commands = CMD_Manager::get();
    // The labels come from the table itself, so a command added there is covered here; the count
    // below catches one that is added or dropped. The two toggles after it are looked up by name
    // because they are not part of what outlives a stop, as the next test shows.
    for (int i = 0; i < CIV_Commands::getNumCommands(); ++i)
        EXPECT_NE(commands->findCommand(nullptr, CIV_Commands::getLabel(i)), nullptr)
            << CIV_Commands::getLabel(i);
    EXPECT_EQ(CIV_Commands::getNumCommands(), 14);
    EXPECT_NE(commands->findCommand(nullptr, "Toggle Node Overlays Mode"), nullptr);
    EXPECT_NE(commands->findCommand(nullptr, "Toggle Overlay Transform"), nullptr);
    EXPECT_EQ(IV_OverlayCreator::find("transform"), transformOverlay.get());
    // The tag "main" is taken over by the compositing viewer's strip; after a stop it leads to the
    // generic viewer's strip again.
    EXPECT_EQ(DOCK_ChildCreator::findByTag("main"), CIV_DockStripNode::getCreator());
}

TEST_F(CIVDock, StopAndStartAgain)
{
    // A stop undoes the toggles, the transform overlay's creator and the "main" tag, but leaves
    // the command table registered. The start that follows therefore meets its own commands and
    // has to accept them.
    CIV_Dock::stop();
    CMD_Manager *commands = CMD_Manager::get();
    EXPECT_EQ(commands->findCommand(nullptr, "Toggle Node Overlays Mode"), nullptr);
    EXPECT_EQ(commands->findCommand(nullptr, "Toggle Overlay Transform"), nullptr);
    EXPECT_EQ(IV_OverlayCreator::find("transform"), nullptr);
    EXPECT_NE(commands->findCommand(nullptr, "Manual Update Mode"), nullptr)
        << "the command table stays";
    EXPECT_EQ(DOCK_ChildCreator::findByTag("main"), IV_DockStripMain::getCreator());
    ASSERT_TRUE(CIV_Dock::start()) << "a later start keeps the table it registered";
    EXPECT_EQ(DOCK_ChildCreator::findByTag("main"), CIV_DockStripNode::getCreator());
    EXPECT_NE(commands->findCommand(nullptr, "Toggle Overlay Transform"), nullptr);

    // A command of another text under a table name: the start fails.
    CIV_Dock::stop();
    // The name is freed and taken again with the text "echo taken", so the next start finds a
    // known label whose command differs from the table's.
    ASSERT_TRUE(commands->unregisterCommand(nullptr, "Move Source Up"));
    ASSERT_TRUE(commands->registerCommand("Move Source Up", nullptr, "Image Viewer", 0,
                                          "echo taken", false));
    EXPECT_FALSE(CIV_Dock::start());
}

TEST_F(CIVDock, SecondRegistrationFailsAtTheFirstCommand)
{
    CMD_Manager *commands = CMD_Manager::get();
    // Index 13 is the last of the 14 commands. With only that one removed, the first 13 are still
    // registered, so registerTable meets a taken name at index 0. Had it carried on past that
    // failure, the last label would be found again below.
    const char *last = CIV_Commands::getLabel(13);
    ASSERT_TRUE(commands->unregisterCommand(nullptr, last));
    EXPECT_FALSE(CIV_Commands::registerTable());
    EXPECT_EQ(commands->findCommand(nullptr, last), nullptr) << "nothing after the first";
}

TEST_F(CIVDock, SelectionIsFollowedUntilADropPins)
{
    OP_Node *a = make("plate", "a");
    OP_Node *b = make("plate", "b");
    build();
    select(a);
    EXPECT_EQ(state->getBufferNode(0), a);
    select(b);
    EXPECT_EQ(state->getBufferNode(0), b);

    RE_Event event(dock->getAddress());
    // The dock returning itself is its answer that it would take the node; the drop is then
    // delivered to it directly, with no dispatch needed before the buffer shows the node.
    EXPECT_EQ(dock->dragOver(a->getAddress(), event, nullptr), dock.get());
    dock->dropped(a->getAddress(), event);
    EXPECT_EQ(state->getBufferNode(0), a);
    EXPECT_FALSE(state->getFollowSelection()) << "a drop pins the viewer";
    select(b);
    EXPECT_EQ(state->getBufferNode(0), a) << "pinned, the selection is not followed";

    // Turning following back on takes up the selection as it stands: b was selected while the
    // viewer was pinned, and it appears without another selection change.
    send("ui_action toggle_value follow_selection_mode on");
    EXPECT_EQ(state->getBufferNode(0), b);
}

TEST_F(CIVDock, NodeOverlaysFollowTheModeAndTheType)
{
    OP_Node *xf = make("transform", "xf");
    OP_Node *plate = make("plate", "p");
    build();
    // The mode is set outright, so the toggles below start from a known state: the first run turns
    // overlays on, the second turns them off.
    state->setNodeOverlays(false);
    select(xf);
    EXPECT_FALSE(showsOverlay("transform")) << "node overlays off: no handles";
    EXPECT_EQ(dock->getNodeOverlaysValue()->getInt(), 0);

    ASSERT_TRUE(run("Toggle Node Overlays Mode"));
    dispatch();
    EXPECT_TRUE(state->getNodeOverlays());
    EXPECT_TRUE(showsOverlay("transform")) << "opened at once";
    EXPECT_EQ(dock->getNodeOverlaysValue()->getInt(), 1) << "the menu toggle follows";

    // A type without an overlay creator opens nothing and the transform's
    // overlay, refusing the plate, goes.
    select(plate);
    // The whole list is checked here, not just the transform's name, so an overlay of another kind
    // would fail the test too.
    EXPECT_TRUE(overlays().empty());
    select(xf);
    EXPECT_TRUE(showsOverlay("transform"));
    ASSERT_TRUE(run("Toggle Node Overlays Mode"));
    dispatch();
    EXPECT_FALSE(showsOverlay("transform"));
}

TEST_F(CIVDock, TimeIsCoupledOnlyWhileStopped)
{
    build();
    state->setCurrentTime(UT_Frame(7.0f));
    EXPECT_FLOAT_EQ(project->getCurrentSample(), 7.0f);
    // One direction of the coupling: stopped, the viewer's 7 becomes the project's frame at once;
    // in a play mode the viewer's 9 leaves the project at 7.
    state->setPlayMode(IV_State::PLAY_FORWARD_ONE);
    state->setCurrentTime(UT_Frame(9.0f));
    EXPECT_FLOAT_EQ(project->getCurrentSample(), 7.0f)
        << "playing does not move the project's frame";
    state->setPlayMode(IV_State::PLAY_STOPPED);
    // The other direction travels as a message, so the viewer's time follows only once the
    // dispatch has run. Play is stopped again first, since the coupling holds only then.
    project->setCurrentSample(UT_Frame(3.0f));
    dispatch();
    EXPECT_FLOAT_EQ(state->getCurrentTime(), 3.0f);
}

// The project's time steps that reach the viewer: a step back or forward
// plays one frame, the start stops at the play range's first frame and the
// end moves to its end, and a time set from elsewhere stops the play.
TEST_F(CIVDock, ProjectTimeStepsDriveThePlay)
{
    build();
    // The range 2 to 20 keeps both ends away from the starting time 7, so a jump to either end
    // can't be mistaken for a time left alone.
    state->setPlayRange(UT_FrameRange(UT_Frame(2.0f), UT_Frame(20.0f)));
    struct Case
    {
        int code;
        int mode;
        float time;   // the viewer's time afterwards, 7 where it was; -1 for 20 or later
    } cases[] = {
        {PJ_Action::SET_CURRENT_SAMPLE_REVERSE, IV_State::PLAY_BACKWARD_ONE, 7.0f},
        {PJ_Action::SET_CURRENT_SAMPLE_FORWARD, IV_State::PLAY_FORWARD_ONE, 7.0f},
        {PJ_Action::SET_CURRENT_SAMPLE_BEGIN, IV_State::PLAY_STOPPED, 2.0f},
        {PJ_Action::SET_CURRENT_SAMPLE_END, IV_State::PLAY_STOPPED, -1.0f},
        {PJ_Action::SET_CURRENT_SAMPLE, IV_State::PLAY_STOPPED, 7.0f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.code);
        // The viewer is stopped while 7 is set, so that the project's frame moves along with it.
        // Play then starts, which makes a PLAY_STOPPED result prove that the step itself ended the
        // play.
        state->setPlayMode(IV_State::PLAY_STOPPED);
        state->setCurrentTime(UT_Frame(7.0f));
        state->setPlayMode(IV_State::PLAY_FORWARD);
        PJ_Action action(MSG_Address(), c.code, "");
        // The action goes straight to the handler instead of through the queue, and the caller
        // deletes the reply; deleting a null reply does nothing.
        delete dock->handleMessage(&action);
        EXPECT_EQ(state->getPlayMode(), c.mode);
        // A negative expected time marks the step to the end, where only a lower bound is checked:
        // the range's last frame, 20, or anything after it passes.
        if (c.time < 0.0f)
            EXPECT_GE(float(state->getCurrentTime()), 20.0f);
        else
            EXPECT_FLOAT_EQ(float(state->getCurrentTime()), c.time);
    }
}

TEST_F(CIVDock, NodeMenuOfAnEmptyViewer)
{
    build();
    UI_MenuStrip *menu = dock->getNodeMenu(nullptr);
    // The kind of menu is part of the result: with no node shown there is nothing to connect to,
    // so the menu offers operators that need no input. The plate passes and the filter is refused.
    auto *noInputs = dynamic_cast<COPUI_NodeMenuStripNoInputs *>(menu);
    ASSERT_NE(noInputs, nullptr);
    const OP_Operator *plate = COP_Table::get()->find("plate")->getOperator();
    const OP_Operator *filter = COP_Table::get()->find("filter")->getOperator();
    EXPECT_TRUE(noInputs->acceptsOperator(plate));
    EXPECT_FALSE(noInputs->acceptsOperator(filter));
    EXPECT_FALSE(noInputs->isShiftAllowed());

    OP_Node *a = make("plate", "a");
    select(a);
    // With a node in the buffer the same call gives the menu for that node's output, which also
    // allows the shift variant that the empty viewer's menu refuses.
    auto *after = dynamic_cast<COPUI_NodeMenuStripOutput *>(dock->getNodeMenu(nullptr));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getNode(), a);
    EXPECT_TRUE(after->isShiftAllowed());
}

TEST_F(CIVDock, CreateNodeAfterTheShownNode)
{
    OP_Node *a = make("plate", "a");
    build();
    select(a);
    // As the node menu asks: a "createnode" to the viewer.
    OP_ActionCreateNode create(MSG_Address(), OP_ACTION_CREATE_NODE, "filter", 0);
    // Handling the action creates the node and changes the selection; the dispatch after it lets
    // the viewer follow to the new node. Input 0 of the filter is then a, the node that was shown
    // when the action arrived.
    delete dock->handleMessage(&create);
    dispatch();
    OP_Node *made = state->getBufferNode(0);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, a) << "the new node is selected and shown";
    EXPECT_EQ(made->getOperator()->getName().compare("filter"), 0);
    EXPECT_EQ(made->getInputNode(0), a);
}

TEST_F(CIVDock, ManualModeWaitsForTheUpdateCommand)
{
    OP_Node *a = make("plate", "a");
    build();
    select(a);
    dispatch();
    ASSERT_TRUE(run("Manual Update Mode"));
    dispatch();
    EXPECT_EQ(state->getAutoUpdateMode(0), 0);
    // Generation counts are compared with these snapshots, because the selection and the mode
    // change above may already have caused any number of updates.
    const int front = counter(0)->myGenerations;
    const int reference = counter(1)->myGenerations;
    // Buffer 1 is made automatic and given the same node, so one time change reaches both buffers
    // and only their update modes differ.
    state->setAutoUpdateMode(1, 1);
    state->setBufferNode(a, 1);
    dispatch();
    const int referenceShown = counter(1)->myGenerations;
    EXPECT_GT(referenceShown, reference);

    // A time change regenerates only the automatic buffer.
    state->setCurrentTime(UT_Frame(12.0f));
    dispatch();
    EXPECT_EQ(counter(0)->myGenerations, front) << "manual: nothing by itself";
    EXPECT_GT(counter(1)->myGenerations, referenceShown);
    EXPECT_TRUE(counter(0)->hasPendingChanges());

    ASSERT_TRUE(run("Update Foreground Buffer"));
    dispatch();
    // Exactly one generation is expected for the command, even though the buffer had been waiting.
    // A second run finds no pending change and leaves the count at front + 1.
    EXPECT_EQ(counter(0)->myGenerations, front + 1);
    EXPECT_FALSE(counter(0)->hasPendingChanges());
    ASSERT_TRUE(run("Update Foreground Buffer"));
    dispatch();
    EXPECT_EQ(counter(0)->myGenerations, front + 1) << "nothing pending, nothing done";

    // The reference buffer has its own update command.
    send("ui_action set_value auto_update_mode_b manual");
    // Both buffers are manual now, so frame 13 leaves each of them waiting. The reference command
    // may then raise only counter 1, while counter 0 stays where the foreground command left it.
    state->setCurrentTime(UT_Frame(13.0f));
    dispatch();
    const int waiting = counter(1)->myGenerations;
    EXPECT_TRUE(counter(1)->hasPendingChanges());
    ASSERT_TRUE(run("Update Reference Buffer"));
    dispatch();
    EXPECT_EQ(counter(1)->myGenerations, waiting + 1);
    EXPECT_EQ(counter(0)->myGenerations, front + 1) << "the front buffer waits";
}

// A holder of the dock's values besides the dock's own rows, as a state or
// a tool registers its rows: it holds the generic viewer dock's overlay
// name and the compositing viewer's update_fgnd, and takes the update only
// when told to.
class ValuesBesideTheDock
{
public:
    // The name prefixes each entry in the log, which tells the state's holder from the later one
    // when both write to the same list.
    explicit ValuesBesideTheDock(const char *name) : myName(name) {}
    bool takes = false;
    // Borrowed from the test and shared by both holders, so the list shows the order in which they
    // were asked. It has to be set before a value arrives, since the handlers use it unchecked.
    std::vector<std::string> *ran = nullptr;

private:
    void onOverlay(const UI_ActionSetValue &) { ran->push_back(myName + " overlay"); }
    // The entry is written before the answer is given, so a holder that refuses still shows up as
    // having been asked.
    bool onUpdateFgnd(const UI_ActionSetValue &)
    {
        ran->push_back(myName + " update_fgnd");
        return takes;
    }
    std::string myName;

public:
    // One table serves every instance; the object that is added along with it decides whose
    // handlers run.
    static const MSG_Handlers<ValuesBesideTheDock> theValues;
};

using BesideRows = MSG_Handlers<ValuesBesideTheDock>;
const BesideRows ValuesBesideTheDock::theValues = {
    BesideRows::on<&ValuesBesideTheDock::onOverlay>(UI_ValueName::getTable(),
                                                    UI_ValueName::OVERLAY),
    BesideRows::on<&ValuesBesideTheDock::onUpdateFgnd>(UI_ValueName::getTable(),
                                                       UI_ValueName::UPDATE_FGND),
};

// A compositing viewer state that registers those values with its own, at
// the dock's making, before the dock's rows are registered.
class StateWithValuesBeside : public CIV_State
{
public:
    explicit StateWithValuesBeside(COPUI_Environment *environment) : CIV_State(environment) {}
    ValuesBesideTheDock beside{"state"};
    // The base class adds its rows first, so this holder comes after the state's own values. Its
    // log pointer is still null while the dock is being made.
    void addValueHolders(UI_ValueHolders &holders) override
    {
        CIV_State::addValueHolders(holders);
        holders.add(ValuesBesideTheDock::theValues, beside);
    }
};

// The docks' own rows are in the dock's value holders, the generic viewer
// dock's asked before every other holder, the state's registered before
// them included, and the compositing viewer's after every other, one
// registered after the dock was made included: a name held both by the dock
// and another holder goes to the same one as before.
TEST_F(CIVDock, TheDocksOwnRowsAreAskedFirstAndLast)
{
    auto *withBeside = new StateWithValuesBeside(env.get());
    state = withBeside;
    // The dock is made by hand instead of through build(), because its making is what registers
    // the state's values and it must be given this state. Each buffer then gets a counting
    // generator.
    dock = std::make_unique<CIV_Dock>(env.get(), "compviewer1", nullptr, state, true);
    for (int i = 0; i < state->getNumBuffers(); ++i)
        state->setImageGenerator(new CIV_CountingViewerGenerator(state, i), i);
    std::vector<std::string> ran;
    ValuesBesideTheDock later("later");
    withBeside->beside.ran = later.ran = &ran;
    // Added once the dock exists, this holder stands behind the state's in the order of asking,
    // yet still has to be asked before the compositing viewer's own row.
    dock->getValueHolders().add(ValuesBesideTheDock::theValues, later);
    struct Case
    {
        const char *line;
        bool stateTakes, laterTakes;
        bool taken;
        std::vector<std::string> ran;
    };
    // Each case gives the line sent, whether the state's and the later holder accept update_fgnd,
    // whether the dock reports it taken, and who was asked. With false and true, for example, the
    // state refuses, the later holder accepts, and both are logged. With false twice both are
    // logged as well, and the result is still true because the dock's own row takes it. The toggle
    // at the end is taken by nobody, since the rows here answer to setting a value.
    const Case cases[] = {
        // The generic viewer dock's row first: no other holder is asked.
        {"ui_action set_value overlay {no_such_overlay}", true, true, true, {}},
        // The other holders in their order before the compositing viewer's
        // row, which takes what they leave.
        {"ui_action set_value update_fgnd 1", true, true, true, {"state update_fgnd"}},
        {"ui_action set_value update_fgnd 1", false, true, true,
         {"state update_fgnd", "later update_fgnd"}},
        {"ui_action set_value update_fgnd 1", false, false, true,
         {"state update_fgnd", "later update_fgnd"}},
        // A name only the compositing viewer dock holds.
        {"ui_action set_value update_bkgd 1", false, false, true, {}},
        {"ui_action toggle_value update_fgnd on", false, false, false, {}},
    };
    for (const Case &c : cases)
    {
        ran.clear();
        withBeside->beside.takes = c.stateTakes;
        later.takes = c.laterTakes;
        std::unique_ptr<MSG_Message> msg(MSG_MessageFactory::createMessage(c.line));
        ASSERT_NE(msg, nullptr) << c.line;
        bool taken = false;
        // The dock's value methods are called directly because their return value says whether any
        // holder took the action, which a posted message would not show.
        if (auto *set = dynamic_cast<UI_ActionSetValue *>(msg.get()))
            taken = dock->handleSetValue(*set);
        else if (auto *toggle = dynamic_cast<UI_ActionToggleValue *>(msg.get()))
            taken = dock->handleToggleValue(*toggle);
        else
            ADD_FAILURE() << "not a value action: " << c.line;
        EXPECT_EQ(taken, c.taken) << c.line;
        EXPECT_EQ(ran, c.ran) << c.line;
    }
    // The holder is a local variable while the dock belongs to the fixture and outlives the test
    // body, so its registration has to go before the holder does.
    dock->getValueHolders().remove(&later);
}

TEST_F(CIVDock, ReplacingThePinnedNode)
{
    OP_Node *a = make("plate", "a");
    build();
    select(a);
    RE_Event event(dock->getAddress());
    // The drop pins the viewer, so following the selection can't be what puts the new node into
    // the buffer; the replacement has to do it.
    dock->dropped(a->getAddress(), event);
    ASSERT_FALSE(state->getFollowSelection());
    // Copied beforehand, because the replacement destroys the node and a must not be used
    // afterwards.
    const MSG_Address was = a->getAddress();
    dock->createNodeReplacing("color");
    dispatch();
    OP_Node *made = state->getBufferNode(0);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->getAddress(), was);
    EXPECT_EQ(made->getOperator()->getName().compare("color"), 0);
    EXPECT_EQ(OP_Node::lookup(was), nullptr) << "the replaced node is gone";
    // The old node was the selected one. Exactly one address may remain, which shows that the new
    // node took its place and was not just added.
    const auto &selected = project->getSelection()->getAddresses();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(*selected.begin(), made->getAddress()) << "the selection holds the new node";
}

TEST_F(CIVDock, KeyStepsAndInformationLine)
{
    OP_Node *xf = make("transform", "xf");
    PRM_Parm *rotate = xf->getParm("rotate");
    ASSERT_NE(rotate, nullptr);
    ASSERT_TRUE(rotate->setKey(UT_Value(1.0f), UT_Frame(5.0f), false));
    ASSERT_TRUE(rotate->setKey(UT_Value(2.0f), UT_Frame(10.0f), false));
    build();
    select(xf);
    // Starting at 1, before the first key, the steps go to 5, on to 10 and back to 5. The second
    // step arrives as an action and the others as direct calls, so both ways in are covered.
    project->setCurrentSample(UT_Frame(1.0f));
    dispatch();
    dock->nextKey();
    EXPECT_FLOAT_EQ(float(project->getCurrentSample()), 5.0f);
    COPUI_Action next(MSG_Address(), COPUI_Action::NEXT_ANIMATION_KEY);
    delete dock->handleMessage(&next);
    EXPECT_FLOAT_EQ(float(project->getCurrentSample()), 10.0f);
    dock->prevKey();
    EXPECT_FLOAT_EQ(float(project->getCurrentSample()), 5.0f);

    const std::string help = dock->getHelpText();
    // A search that may only match at position 0 tests the beginning of the line: the node's name,
    // its type's label and a colon. What follows is left open and printed if the check fails.
    EXPECT_EQ(help.rfind("xf(Transform): ", 0), 0u) << help;
}

} // namespace
