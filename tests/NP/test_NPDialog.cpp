// The node dialog on a small project: changes inside undo blocs, the
// rebuild after structural changes, following and pinning with the viewer
// registration, pinned panels in project files, pass-through, renaming
// and the group buttons.

#include "COP_Network.h"
#include "NP_NodeDialog.h"
#include "NP_ParmCreator.h"
#include "NP_State.h"
#include "NP_TestSupport.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_NotifyTarget.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "SI_Button.h"
#include "SI_Notify.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_Value.h"
#include "UT_StrStream.h"

#include <memory>
#include <string>

namespace {

// Has the signature registerCreator() expects. The widget it makes counts its calls in updates and
// outOfDates, which the tests reset and read.
NP_Base *
countingWidget(OP_Node *node, PRM_Base *parm, NP_State *state)
{
    return new TEST_CountingWidget(node, parm, state);
}

// Sets up a plate "a" feeding a filter "b". The tests change a node or the state, call dispatch()
// to deliver the notices, and then look at the dialog.
class NPDialog : public NP_Fixture
{
protected:
    void SetUp() override
    {
        NP_Fixture::SetUp();
        // Registered before a test makes its dialog, so the dialog already builds the counting
        // widget for the plate's "size".
        NP_ParmCreator::get()->registerCreator("plate", "size", &countingWidget);
        a = makeNode("plate", "a");
        b = makeNode("filter", "b");
        ASSERT_TRUE(a && b);
        // The wire gives b an input to pass through, while a stays a source without one. The
        // pass-through test needs both cases.
        ASSERT_TRUE(b->setInput(0, a, 0));
    }

    // Stands in for a click on a named toggle: hands the action straight to the state and then
    // delivers what it caused. The mode is ON, OFF or TOGGLE, the last one flipping the current
    // value.
    static void toggle(NP_State &state, const char *name, int mode)
    {
        UI_ActionToggleValue action(UI_Action::TOGGLE_VALUE);
        action.setName(name);
        action.setToggle(mode);
        state.handleToggle(action);
        dispatch();
    }

    // Finds the first counting widget, or null when the dialog has none. The pointer is good only
    // until the next rebuild, which replaces the widgets.
    static TEST_CountingWidget *sizeWidget(const NP_NodeDialog &dialog)
    {
        for (NP_Base *widget : dialog.getWidgets())
            if (auto *counting = dynamic_cast<TEST_CountingWidget *>(widget))
                return counting;
        return nullptr;
    }

    // Writes to the node itself and not through a widget, so the dialog can learn of the change
    // only from the node's notices.
    void setSize(float value)
    {
        a->getParm("size")->setFloat(value, true, true);
    }

    OP_Node *a = nullptr;
    OP_Node *b = nullptr;
};

TEST_F(NPDialog, ChangesInsideABlocWaitForItsEnd)
{
    NP_State state(myEnv.get());
    NP_NodeDialog dialog(&state, myEnv.get());
    select({a});
    ASSERT_EQ(dialog.getNode(), a);
    // Kept for the whole test, which works because no rebuild happens before the selection changes
    // at the end.
    TEST_CountingWidget *widget = sizeWidget(dialog);
    ASSERT_NE(widget, nullptr);

    // Outside a bloc the change reaches the widget at once (the first one
    // also marks the parameter as set by the user, which is a flag change).
    setSize(1.5f);
    dispatch();
    // Drops the updates of the first change, whose extra flag notice would blur the count; the
    // second change must give exactly one.
    widget->updates = 0;
    setSize(2.0f);
    dispatch();
    EXPECT_EQ(widget->updates, 1);

    // Inside one: nothing until the end, then each widget once.
    widget->updates = 0;
    a->beginBloc(OP_BlocType::PARM, "parameter change");
    setSize(3.0f);
    setSize(4.0f);
    // Delivers the notices of both edits while the bloc is still open, so the zero below means
    // they were held back and not merely undelivered.
    dispatch();
    EXPECT_TRUE(dialog.isInBloc());
    EXPECT_EQ(widget->updates, 0);
    a->endBloc(OP_BlocType::PARM);
    dispatch();
    EXPECT_FALSE(dialog.isInBloc());
    // The edits to 3 and 4 are merged into a single update.
    EXPECT_EQ(widget->updates, 1);

    // A parameter bloc inside a drag: only the outer end refreshes.
    widget->updates = 0;
    a->beginBloc(OP_BlocType::CONTINUOUS, "parameter change");
    a->beginBloc(OP_BlocType::PARM, "parameter change");
    setSize(5.0f);
    a->endBloc(OP_BlocType::PARM);
    // Dispatching between the two ends shows the inner one on its own. With both ends delivered
    // together, a refresh at the wrong one could not be told apart.
    dispatch();
    EXPECT_EQ(widget->updates, 0);
    a->endBloc(OP_BlocType::CONTINUOUS);
    dispatch();
    EXPECT_EQ(widget->updates, 1);

    // A location bloc does not count.
    widget->updates = 0;
    a->beginBloc(OP_BlocType::LOCATION, "move");
    setSize(6.0f);
    dispatch();
    EXPECT_FALSE(dialog.isInBloc());
    EXPECT_EQ(widget->updates, 1);
    a->endBloc(OP_BlocType::LOCATION);
    dispatch();
    // Still one: the edit was passed on inside the location bloc, and its end must not refresh a
    // second time.
    EXPECT_EQ(widget->updates, 1);
    // The single rebuild is the one from selecting a; none of the value changes or blocs so far
    // caused another.
    EXPECT_EQ(dialog.getRebuildCount(), 1);

    // A changed parameter puts the node out of date, which the widgets
    // hear, except while a value is being dragged.
    widget->outOfDates = 0;
    setSize(8.0f);
    dispatch();
    // Only asks for more than zero, since one change may be heard as several notices.
    EXPECT_GT(widget->outOfDates, 0);
    widget->outOfDates = 0;
    // The drag is marked on the panel state and not by a bloc, so this silences the out-of-date
    // notices without holding back anything through isInBloc().
    state.setValueDrag(true);
    setSize(9.0f);
    dispatch();
    EXPECT_EQ(widget->outOfDates, 0);
    state.setValueDrag(false);

    // A selection change rebuilds once.
    select({b});
    EXPECT_EQ(dialog.getRebuildCount(), 2);
}

TEST_F(NPDialog, StructuralChangesInsideABlocRebuildOnceAtItsEnd)
{
    NP_State state(myEnv.get());
    NP_NodeDialog dialog(&state, myEnv.get());
    select({a});
    // Later counts are taken relative to this one, so the rebuild made by the selection does not
    // matter.
    const int rebuilds = dialog.getRebuildCount();
    ASSERT_EQ(dialog.getWidgets().size(), 1u);

    // One declaration serves for all the spare parameters; each call to addSpareParm() passes its
    // own name.
    PRM_Decl spare(PRM_TYPE_FLOAT, 0, PRM_Name("gain"), PRM_UI_NUMBER);
    a->beginBloc(OP_BlocType::PARM, "spare");
    ASSERT_TRUE(a->addSpareParm(spare, "gain"));
    // 200 structural notices in one bloc: one rebuild at its end.
    for (int i = 0; i < 199; ++i)
        ASSERT_TRUE(a->addSpareParm(spare, ("lift" + std::to_string(i)).c_str()));
    // The bloc is still open here: the widgets must already be gone while the rebuild is still to
    // come.
    dispatch();
    // The widgets went at once: none shows a parameter that may be gone.
    EXPECT_TRUE(dialog.getWidgets().empty());
    EXPECT_EQ(dialog.getRebuildCount(), rebuilds);
    a->endBloc(OP_BlocType::PARM);
    dispatch();
    EXPECT_EQ(dialog.getRebuildCount(), rebuilds + 1);
    // The plate's own "size" plus "gain" and 199 "lift" parameters make 201.
    ASSERT_EQ(dialog.getWidgets().size(), 201u);
    ASSERT_NE(dialog.getWidgets()[1], nullptr);
    // Index 0 is "size" with its counting widget. Index 1 is the first spare parameter, which has
    // no creator registered here and gets the ordinary number widget.
    EXPECT_STREQ(dialog.getWidgets()[1]->getClassName(), "NP_ParmNumber");
    EXPECT_EQ(dialog.getWidgets()[1]->getOwnerNode(), a);

    // Outside a bloc each structural notice rebuilds.
    ASSERT_TRUE(a->removeExtraParm(dialog.getWidgets()[2]->getParmId()));
    dispatch();
    // One removal gives one more rebuild, and the 201 widgets become 200.
    EXPECT_EQ(dialog.getRebuildCount(), rebuilds + 2);
    EXPECT_EQ(dialog.getWidgets().size(), 200u);
}

TEST_F(NPDialog, PinnedPanelsCountAsViewersOfTheirNode)
{
    NP_State state(myEnv.get());
    NP_NodeDialog dialog(&state, myEnv.get());
    // Recording starts before the first selection, so the check below also proves that a panel
    // merely following sends no viewer request.
    startRecording();
    select({a});
    EXPECT_EQ(dialog.getNode(), a);
    EXPECT_TRUE(requests("nodeviewer").empty());

    // Pinning registers, a selection change no longer moves the panel.
    toggle(state, "follow_selection_mode", UI_ActionToggleValue::OFF);
    EXPECT_FALSE(state.getFollowSelection());
    select({b});
    EXPECT_EQ(dialog.getNode(), a);
    // Following again unregisters and takes the selection.
    toggle(state, "follow_selection_mode", UI_ActionToggleValue::TOGGLE);
    EXPECT_EQ(dialog.getNode(), b);
    toggle(state, "follow_selection_mode", UI_ActionToggleValue::OFF);
    // Selecting no node while pinned: following again, the panel empty.
    select({});
    EXPECT_TRUE(state.getFollowSelection());
    EXPECT_EQ(dialog.getNode(), nullptr);
    EXPECT_STREQ(state.getTypeValue()->getString(), "No Node Selected");

    // In order: pinning to a, following again, pinning to b, and the empty selection that ends the
    // second pin.
    const std::vector<std::string> expected = {
        "op_action nodevieweradd", "op_action nodeviewerremove", "op_action nodevieweradd",
        "op_action nodeviewerremove"};
    EXPECT_EQ(requests("nodeviewer"), expected);
    // The texts alone do not tell which node was addressed, so the targets are gathered from the
    // raw entries. Each remove must go to the node that got the add before it.
    std::vector<MSG_Address> targets;
    for (const COPUI_RequestRecorder::Entry &entry : myRecorder.getEntries())
        if (entry.text.find("nodeviewer") != std::string::npos)
            targets.push_back(entry.target);
    EXPECT_EQ(targets, (std::vector<MSG_Address>{a->getAddress(), a->getAddress(),
                                                 b->getAddress(), b->getAddress()}));

    // An embedded panel never registers.
    myRecorder.clear();
    // The first panel is still alive and following again, so the selection below moves it too; it
    // must stay as silent as the embedded one.
    NP_State embeddedState(myEnv.get());
    embeddedState.setEmbedded(true);
    NP_NodeDialog embedded(&embeddedState, myEnv.get());
    EXPECT_EQ(embedded.getContents(), &embedded);
    select({a});
    toggle(embeddedState, "follow_selection_mode", UI_ActionToggleValue::OFF);
    embedded.setNode(b);
    embedded.setNode(nullptr);
    EXPECT_EQ(embedded.getNode(), nullptr);
    EXPECT_TRUE(requests("nodeviewer").empty());
}

TEST_F(NPDialog, APinnedPanelComesBackWithItsNode)
{
    std::string saved;
    {
        // The scope ends the saving panel before any loading starts, so only the saved text and
        // the nodes carry over.
        NP_State state(myEnv.get());
        NP_NodeDialog dialog(&state, myEnv.get());
        UT_StrStream fresh;
        EXPECT_TRUE(state.saveState(1, fresh));
        // Called after saveState() on the same stream, which puts the pin line before the node
        // line, the order in which they are read back.
        EXPECT_TRUE(state.saveAssignedNode(1, fresh));
        // A following panel writes nothing.
        EXPECT_EQ(std::string(fresh.getString() ? fresh.getString() : ""), "");

        select({b});
        toggle(state, "follow_selection_mode", UI_ActionToggleValue::OFF);
        UT_StrStream os;
        EXPECT_TRUE(state.saveState(1, os));
        EXPECT_TRUE(state.saveAssignedNode(1, os));
        saved = os.getString() ? os.getString() : "";
        // The indent level 1 passed to both calls shows up as two spaces before each line.
        EXPECT_EQ(saved, "  follow_selection_mode: false;\n  assigned_node: \"b\";\n");
    }

    // Reading the lines back: pinned first, then the node found by path.
    auto load = [&](const char *path) {
        // The state is made first and the dialog is reset first, so the dialog never outlives the
        // state it points to.
        auto state = std::make_unique<NP_State>(myEnv.get());
        auto dialog = std::make_unique<NP_NodeDialog>(state.get(), myEnv.get());
        std::unique_ptr<UI_Action> pin(SI_State::actionForLine("follow_selection_mode",
                                                               {"false"}));
        std::unique_ptr<UI_Action> node(SI_State::actionForLine("assigned_node", {path}));
        // Pinning comes first so that the panel no longer follows the selection when the node is
        // assigned.
        EXPECT_TRUE(state->handleToggle(*static_cast<UI_ActionToggleValue *>(pin.get())));
        dispatch();
        EXPECT_TRUE(state->handleSetValue(*static_cast<UI_ActionSetValue *>(node.get())));
        dispatch();
        // Read before the dialog is destroyed; the node belongs to the network and outlives the
        // panel.
        OP_Node *shown = dialog->getNode();
        dialog.reset();
        // Delivers whatever closing the dialog has queued while the state still exists.
        dispatch();
        return shown;
    };
    // With a selected, getting b back can only come from the path. For the same reason the null
    // results below show that a missing or empty path does not fall back to the selection.
    select({a});
    EXPECT_EQ(load("b"), b);
    EXPECT_EQ(load("gone"), nullptr);
    EXPECT_EQ(load(""), nullptr);
}

TEST_F(NPDialog, PassThroughGoesToTheNodeAndComesBack)
{
    NP_State state(myEnv.get());
    NP_NodeDialog dialog(&state, myEnv.get());
    // A source node has nothing to pass through.
    select({a});
    startRecording();
    toggle(state, "node_pass_thru", UI_ActionToggleValue::TOGGLE);
    EXPECT_TRUE(requests().empty());
    stopRecording();

    select({b});
    EXPECT_EQ(state.getPassThroughValue()->getInt(), 0);
    toggle(state, "node_pass_thru", UI_ActionToggleValue::TOGGLE);
    // A second pass after the one in toggle(), for messages that were queued only while the first
    // was delivered.
    dispatch();
    EXPECT_TRUE(b->isDisabled());
    EXPECT_EQ(state.getPassThroughValue()->getInt(), 1);
    toggle(state, "node_pass_thru", UI_ActionToggleValue::OFF);
    dispatch();
    EXPECT_FALSE(b->isDisabled());
    EXPECT_EQ(state.getPassThroughValue()->getInt(), 0);

    // Notices about another node change nothing and are reported.
    OP_NotifyTarget disabled(a->getAddress(), OP_NOTIFY_DISABLED, a->getAddress());
    OP_NotifyTarget renamed(a->getAddress(), OP_NOTIFY_NAME_CHANGED, a->getAddress());
    // The two notices name a while the dialog shows b. They are handed over directly, and the
    // exact comparison below also fails if anything else is printed.
    testing::internal::CaptureStdout();
    dialog.handleMessage(&disabled);
    dialog.handleMessage(&renamed);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Another node I'm interested in dis/enabled a?\n"
              "Another node I'm interested in changed name a?\n");
    EXPECT_EQ(state.getPassThroughValue()->getInt(), 0);
    EXPECT_STREQ(state.getNameValue()->getString(), "b");
}

TEST_F(NPDialog, RenamingThroughTheNameValue)
{
    NP_State state(myEnv.get());
    NP_NodeDialog dialog(&state, myEnv.get());
    select({a});
    EXPECT_STREQ(state.getNameValue()->getString(), "a");
    // The type value shows the label "Plate", not the operator name "plate" the node was created
    // with.
    EXPECT_STREQ(state.getTypeValue()->getString(), "Plate");

    // An empty name is refused and nothing is sent.
    startRecording();
    state.getNameValue()->setString("");
    // Setting the string does not announce it; changed() plays the part of the user finishing the
    // edit.
    state.getNameValue()->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_STREQ(state.getNameValue()->getString(), "a");
    EXPECT_TRUE(requests("rename").empty());
    // Requests are held back while recording, so it has to end before the rename that should
    // really reach the node.
    stopRecording();

    state.getNameValue()->setString("front");
    state.getNameValue()->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_STREQ(a->getName().buffer(), "front");
    // The value is checked together with the node, so a name that changed only in the field would
    // not pass.
    EXPECT_STREQ(state.getNameValue()->getString(), "front");
}

TEST_F(NPDialog, GroupsShowTheTwoEditorButtons)
{
    NP_State state(myEnv.get());
    NP_NodeDialog dialog(&state, myEnv.get());
    OP_Node *group = makeNode("group", "g");
    ASSERT_NE(group, nullptr);
    select({group});
    ASSERT_NE(dialog.getGroupIOButton(), nullptr);
    ASSERT_NE(dialog.getExtraParmsButton(), nullptr);
    EXPECT_EQ(dialog.getChild(0), dialog.getGroupIOButton());
    EXPECT_EQ(dialog.getChild(1), dialog.getExtraParmsButton());
    select({a});
    EXPECT_EQ(dialog.getGroupIOButton(), nullptr);
    EXPECT_EQ(dialog.getExtraParmsButton(), nullptr);
    // The buttons are removed and not just disabled: a single child is left for the plate.
    EXPECT_EQ(dialog.getNumChildren(), 1);
}

TEST_F(NPDialog, AutoKeyFollowsTheNodeAndGoesToIt)
{
    NP_State state(myEnv.get());
    NP_NodeDialog dialog(&state, myEnv.get());
    select({a});
    EXPECT_FALSE(state.getAutoKey());
    toggle(state, "auto_key_mode", UI_ActionToggleValue::ON);
    dispatch();
    // First direction: the toggle on the state reaches the node shown. The lines below go the
    // other way, changing the node and expecting the state to follow.
    EXPECT_TRUE(a->getAutoKey());
    a->setAutoKey(false);
    dispatch();
    EXPECT_FALSE(state.getAutoKey());
}

TEST_F(NPDialog, AStateThatGoesFirstIsLetGo)
{
    // Held by pointer so that it can be destroyed while the dialog lives on, the reverse of the
    // usual order.
    auto state = std::make_unique<NP_State>(myEnv.get());
    NP_NodeDialog dialog(state.get(), myEnv.get());
    select({a});
    ASSERT_EQ(dialog.getNode(), a);
    state.reset();
    EXPECT_EQ(dialog.getState(), nullptr);
    // The panel keeps what it shows and changes nothing more.
    select({b});
    EXPECT_EQ(dialog.getNode(), a);
    // Node a is still shown, so its change notices reach a dialog without a state. No value is
    // checked afterwards; the test passes if delivering them, and then destroying the dialog, does
    // not crash.
    setSize(7.0f);
    dispatch();
}

} // namespace
