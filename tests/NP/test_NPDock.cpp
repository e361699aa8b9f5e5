// The node panel dock: what its start registers, its built-in layout and
// the state lines of layouts, the strips following the node shown, the
// pass-through and key-stepping requests, drops that pin the panel, and
// the panel's entry in project files.

#include "CMD_Manager.h"
#include "COPUI_Action.h"
#include "COP_Network.h"
#include "DOCK_Action.h"
#include "COPUI_NodeMenuStripNoInputs.h"
#include "COPUI_NodeMenuStripOutput.h"
#include "DOCK_Child.h"
#include "DOCK_ChildBar.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_NodeMenuButton.h"
#include "DOCK_DockCreator.h"
#include "NP_Dock.h"
#include "NP_DockStripControls.h"
#include "NP_DockStripName.h"
#include "NP_NodeDialog.h"
#include "NP_State.h"
#include "NP_TestSupport.h"
#include "OP_Action.h"
#include "OP_ActionCreateNode.h"
#include "OP_Selection.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "PJ_Project.h"
#include "PRM_Parm.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_MenuButton.h"
#include "SI_Notify.h"
#include "SI_TextEditField.h"
#include "UI_ActionToggleValue.h"
#include "UT_PopupHelpMgr.h"
#include "UT_StrStream.h"

#include <memory>
#include <string>

namespace {

class NPDock : public NP_Fixture
{
protected:
    void SetUp() override
    {
        NP_Fixture::SetUp();
        ASSERT_TRUE(DOCK_Action::registerTypes());
        ASSERT_TRUE(NP_Dock::start());
        source = makeNode("plate", "src");
        filter = makeNode("filter", "flt");
        ASSERT_TRUE(filter->setInput(0, source, 0));
        // The dock owns its state.
        state = new NP_State(myEnv.get());
        dock = std::make_unique<NP_Dock>(myEnv.get(), "panel", state, true);
    }
    void TearDown() override
    {
        dock.reset();
        dispatch();
        NP_Dock::stop();
        DOCK_Action::unregisterTypes();
        NP_Fixture::TearDown();
    }
    void send(MSG_Message &msg)
    {
        dock->handleMessage(&msg);
        dispatch();
    }
    void toggle(const char *name)
    {
        UI_ActionToggleValue action(UI_Action::TOGGLE_VALUE);
        action.setName(name);
        send(action);
    }

    OP_Node *source = nullptr;
    OP_Node *filter = nullptr;
    NP_State *state = nullptr;
    std::unique_ptr<NP_Dock> dock;
};

TEST_F(NPDock, StartRegistersTheKindStripsHelpAndCommands)
{
    DOCK_DockCreator *kind = NP_Dock::getCreator();
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->getLabel(), "Node Panel");
    EXPECT_STREQ(kind->getTag(), "nodepanel");
    EXPECT_STREQ(kind->getDefaultLayout(), "continuous_update_mode: false;\n"
                                           "follow_selection_mode: true;\n"
                                           "name1 = name( top, 0 );\n"
                                           "controls1 = controls( top, 1 );\n");
    EXPECT_EQ(dock->getDockCreator(), kind);
    EXPECT_EQ(dock->getDockType(), int(NP_Dock::TYPE));

    struct StripRow
    {
        DOCK_ChildCreator *creator;
        const char *label, *tag;
        int index;
    };
    for (const StripRow &row : {StripRow{NP_Dock::getControlsCreator(), "Controls", "controls", 1},
                                StripRow{NP_Dock::getNameCreator(), "Name", "name", 0}})
    {
        ASSERT_NE(row.creator, nullptr);
        EXPECT_STREQ(row.creator->getLabel(), row.label);
        EXPECT_EQ(row.creator->getId(), DOCK_ChildId(5, 2, row.index));
        EXPECT_EQ(row.creator->getFlags(), 0x10000289u);
        EXPECT_EQ(DOCK_ChildCreator::findByTag(row.tag), row.creator);
        EXPECT_NE(CMD_Manager::get()->findCommand("Window", (std::string("Toggle ") + row.label).c_str()),
                  nullptr);
    }
    EXPECT_STREQ(UT_PopupHelpMgr::get()->getPopupText("pass_thru"),
                 "<Left> Toggle pass thru mode\nWhen on, node has no affect on the workflow");
    EXPECT_STREQ(UT_PopupHelpMgr::get()->getPopupText("node_panel_follow_selection"),
                 "<Left> Node panel follows selection");
    for (const char *name : {"Toggle Layer Active", "Toggle Layer Visible", "Toggle Layer Locked"})
        EXPECT_NE(CMD_Manager::get()->findCommand("Parameter Editing", name), nullptr) << name;

    // A second start after a stop registers everything again.
    dock.reset();
    NP_Dock::stop();
    EXPECT_EQ(NP_Dock::getCreator(), nullptr);
    EXPECT_EQ(CMD_Manager::get()->findCommand("Parameter Editing", "Toggle Layer Active"),
              nullptr);
    EXPECT_TRUE(NP_Dock::start());
}

TEST_F(NPDock, TheStateLinesOfALayoutReachTheState)
{
    // A pinned panel given the built-in layout follows the selection
    // again; the continuous update line has no taker and changes nothing.
    toggle("follow_selection_mode");
    EXPECT_FALSE(state->getFollowSelection());
    UI_ActionToggleValue continuous(UI_Action::TOGGLE_VALUE);
    continuous.setName("continuous_update_mode");
    continuous.setToggle(UI_ActionToggleValue::OFF);
    EXPECT_EQ(dock->handleMessage(&continuous), nullptr);
    UI_ActionToggleValue follow(UI_Action::TOGGLE_VALUE);
    follow.setName("follow_selection_mode");
    follow.setToggle(UI_ActionToggleValue::ON);
    send(follow);
    EXPECT_TRUE(state->getFollowSelection());
}

TEST_F(NPDock, StripsFollowTheNodeShown)
{
    NP_DockStripControls controls(NP_Dock::getControlsCreator(), "controls1", dock.get());
    NP_DockStripName name(NP_Dock::getNameCreator(), "name1", dock.get());
    auto enabled = [](UI_Feel *feel) { return feel->isEnabled(); };
    // No node: everything off.
    EXPECT_FALSE(enabled(controls.getPassThroughButton()));
    EXPECT_FALSE(enabled(controls.getKeyGroup()));
    EXPECT_FALSE(enabled(controls.getExtraParmsButton()));
    EXPECT_FALSE(enabled(name.getNameField()));
    EXPECT_FALSE(enabled(name.getPresetsButton()));

    // A source node: nothing to pass through.
    select({source});
    EXPECT_FALSE(enabled(controls.getPassThroughButton()));
    EXPECT_TRUE(enabled(controls.getKeyGroup()));
    EXPECT_TRUE(enabled(controls.getExtraParmsButton()));
    EXPECT_TRUE(enabled(name.getNameField()));
    EXPECT_TRUE(enabled(name.getPresetsButton()));
    EXPECT_STREQ(state->getTypeValue()->getString(), "Plate");

    select({filter});
    EXPECT_TRUE(enabled(controls.getPassThroughButton()));

    // A group has no presets.
    OP_Node *group = makeNode("group", "g");
    select({group});
    EXPECT_FALSE(enabled(name.getPresetsButton()));

    // Auto-key both ways.
    state->setAutoKey(true);
    state->sendNotify(state->getAddress(), SI_Notify::STATE_CHANGED);
    EXPECT_EQ(controls.getAutoKeyValue()->getInt(), 1);
    controls.getAutoKeyValue()->setInt(0);
    controls.getAutoKeyValue()->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_FALSE(state->getAutoKey());
}

TEST_F(NPDock, PassThroughAndKeyStepping)
{
    select({filter});
    startRecording();
    toggle("node_pass_thru");
    ASSERT_EQ(requests(), std::vector<std::string>{"op_action disable"});
    EXPECT_EQ(myRecorder.getEntries()[0].target, filter->getAddress());
    stopRecording();
    toggle("node_pass_thru");
    dispatch();
    EXPECT_TRUE(filter->isDisabled());
    EXPECT_EQ(state->getPassThroughValue()->getInt(), 1);
    startRecording();
    toggle("node_pass_thru");
    EXPECT_EQ(requests(), std::vector<std::string>{"op_action enable"});
    stopRecording();

    // Stepping from key to key of the node shown; none after the last key
    // leaves the time where it is.
    select({source});
    PRM_Parm *size = source->getParm("size");
    ASSERT_TRUE(size->setKey(UT_Value(1.0f), UT_Frame(10.0f), true));
    ASSERT_TRUE(size->setKey(UT_Value(2.0f), UT_Frame(20.0f), true));
    myProject->setCurrentSample(UT_Frame(1.0f));
    COPUI_Action next(COPUI_Action::NEXT_ANIMATION_KEY);
    COPUI_Action prev(COPUI_Action::PREV_ANIMATION_KEY);
    send(next);
    EXPECT_FLOAT_EQ(float(myProject->getCurrentSample()), 10.0f);
    send(next);
    EXPECT_FLOAT_EQ(float(myProject->getCurrentSample()), 20.0f);
    send(next);
    EXPECT_FLOAT_EQ(float(myProject->getCurrentSample()), 20.0f);
    send(prev);
    EXPECT_FLOAT_EQ(float(myProject->getCurrentSample()), 10.0f);
}

TEST_F(NPDock, ADropPinsThePanelToTheNode)
{
    // The dock's help is the document of the shown node's type.
    EXPECT_EQ(dock->getHelpDocument(), nullptr);
    UT_PopupHelpMgr::get()->addHelp("filter", "nodes/filter.html", "A filter");
    select({source});
    EXPECT_EQ(dock->getHelpDocument(), nullptr);
    startRecording();
    RE_Event event(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 4, 4);
    EXPECT_EQ(dock->dragOver(filter->getAddress(), event, nullptr), dock.get());
    dock->dropped(filter->getAddress(), event);
    dispatch();
    EXPECT_EQ(dock->getDialog()->getNode(), filter);
    EXPECT_STREQ(dock->getHelpDocument(), "nodes/filter.html");
    EXPECT_FALSE(state->getFollowSelection());
    EXPECT_EQ(requests("nodeviewer"), std::vector<std::string>{"op_action nodevieweradd"});
    stopRecording();

    // In a project file the pinned node comes along; in a layout not.
    UT_CharString layout, project;
    EXPECT_TRUE(dock->saveChildren(1, layout, 0));
    EXPECT_TRUE(dock->saveChildren(1, project, 1));
    EXPECT_STREQ(layout.buffer(), "  follow_selection_mode: false;\n");
    EXPECT_STREQ(project.buffer(),
                 "  follow_selection_mode: false;\n  assigned_node: \"flt\";\n");
}

TEST_F(NPDock, TheBuiltInLayoutIsReadIntoTheDock)
{
    toggle("follow_selection_mode");
    ASSERT_FALSE(state->getFollowSelection());
    shown().clear();
    EXPECT_TRUE(dock->applyLayoutText(NP_Dock::getDefaultLayoutText()));
    dispatch();
    // Its state lines reach the panel state; the continuous update line
    // has no taker and is left alone.
    EXPECT_TRUE(state->getFollowSelection());
    EXPECT_EQ(shown(), std::vector<std::string>());
    // The two strips are made, the name strip first.
    auto *name = dynamic_cast<NP_DockStripName *>(
        dock->findChild(NP_Dock::getNameCreator()->getId()));
    auto *controls = dynamic_cast<NP_DockStripControls *>(
        dock->findChild(NP_Dock::getControlsCreator()->getId()));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(name->getState(), state);
    // They show the panel's node once one is selected.
    select({filter});
    EXPECT_TRUE(controls->getPassThroughButton()->isEnabled());
    EXPECT_TRUE(name->getNameField()->isEnabled());

    // A panel made without a given layout reads its kind's default.
    NP_Dock fresh(myEnv.get(), "fresh", new NP_State(myEnv.get()), false);
    EXPECT_NE(fresh.findChild(NP_Dock::getNameCreator()->getId()), nullptr);
    EXPECT_NE(fresh.findChild(NP_Dock::getControlsCreator()->getId()), nullptr);
}

// The panel's docked strips reach saved layouts and project files beside
// its state lines, and a panel read from the saved text has them again;
// the pinned node goes only into the project file, among the state lines.
TEST_F(NPDock, SavedLayoutsKeepTheDockedStrips)
{
    ASSERT_TRUE(dock->applyLayoutText(NP_Dock::getDefaultLayoutText()));
    dispatch();
    RE_Event event(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 4, 4);
    dock->dropped(filter->getAddress(), event);
    dispatch();
    ASSERT_EQ(dock->getDialog()->getNode(), filter);

    UT_CharString layout, project;
    ASSERT_TRUE(dock->saveChildren(0, layout, 0));
    ASSERT_TRUE(dock->saveChildren(0, project, 1));
    const std::string l = layout.buffer() ? layout.buffer() : "";
    const std::string p = project.buffer() ? project.buffer() : "";
    EXPECT_EQ(l, "follow_selection_mode: false;\n"
                 "name1 = name( top, 0 );\n"
                 "controls1 = controls( top, 1 );\n");
    EXPECT_EQ(p, "follow_selection_mode: false;\n"
                 "assigned_node: \"flt\";\n"
                 "name1 = name( top, 0 );\n"
                 "controls1 = controls( top, 1 );\n");

    // Read back into a panel of its own: both strips, pinned to the node.
    auto *otherState = new NP_State(myEnv.get());
    NP_Dock other(myEnv.get(), "other", otherState, true);
    ASSERT_EQ(other.findChild(NP_Dock::getNameCreator()->getId()), nullptr);
    ASSERT_TRUE(other.applyLayoutText(p.c_str()));
    dispatch();
    EXPECT_NE(other.findChild(NP_Dock::getNameCreator()->getId()), nullptr);
    EXPECT_NE(other.findChild(NP_Dock::getControlsCreator()->getId()), nullptr);
    EXPECT_FALSE(otherState->getFollowSelection());
    EXPECT_EQ(other.getDialog()->getNode(), filter);
    other.getDialog()->setNode(nullptr);
}

TEST_F(NPDock, TheNodeMenuCreatesAfterTheShownNode)
{
    select({source});
    EXPECT_NE(dock->getNodeMenu(nullptr), nullptr);
    const int before = myProject->getNetwork()->getNumChildren();
    OP_ActionCreateNode create(MSG_Address(), OP_ACTION_CREATE_NODE, "filter",
                               OP_ActionCreateNode::NO_MODIFIER);
    send(create);
    ASSERT_EQ(myProject->getNetwork()->getNumChildren(), before + 1);
    // The new node takes the shown one as its input and becomes the
    // selection, which the panel follows.
    OP_Node *made = dock->getDialog()->getNode();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, source);
    EXPECT_EQ(made->getInputNode(0), source);
    EXPECT_TRUE(myProject->getSelection()->contains(made->getAddress()));
}

// A view holding the panel offers the panel's node menu in its title bar,
// where the menu button goes; a view holding a plain dock has no such
// button. Each press asks the panel afresh: the source types without a
// node, the types taking an input with one, Shift held choosing the
// replace mode; the choices go to the panel.
TEST_F(NPDock, AViewHoldingThePanelOffersItsNodeMenu)
{
    typedef DOCK_ChildCreator C;
    C views("Panel", "panelview", DOCK_ChildId(8, 3, 1), C::DOCKABLE, nullptr);
    DOCK_Dock outer(nullptr, 8);
    NP_Dock *panel = dock.release();
    DOCK_Child view(&views, "panel1", &outer, panel);
    int w = 0, h = 0;
    view.getNaturalSize(w, h);
    ASSERT_NE(view.getChildBar(), nullptr);
    auto *button = dynamic_cast<DOCK_NodeMenuButton *>(view.getChildBar()->getMenuButton());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getDock(), panel);

    RE_Event press(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, 0, 2, 2);
    RE_Event release(MSG_Address(), RE_Event::LEFT_RELEASE, nullptr, 0, 2, 2);
    button->leftPress(press);
    auto *menu = dynamic_cast<COPUI_NodeMenuStrip *>(button->getMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(dynamic_cast<COPUI_NodeMenuStripNoInputs *>(menu), nullptr);
    EXPECT_EQ(menu->getNode(), nullptr);
    EXPECT_EQ(button->getPopper().getTarget(), panel);
    button->leftRelease(release);

    select({source});
    RE_Event shift(MSG_Address(), RE_Event::LEFT_PRESS, nullptr, RE_Event::SHIFT_KEY, 2, 2);
    button->leftPress(shift);
    menu = dynamic_cast<COPUI_NodeMenuStrip *>(button->getMenu());
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(dynamic_cast<COPUI_NodeMenuStripOutput *>(menu), nullptr);
    EXPECT_EQ(menu->getNode(), source);
    EXPECT_TRUE(menu->isShiftMode());
    button->leftRelease(release);

    // The plain dock offers none.
    auto *plain = new DOCK_Dock(nullptr, 8);
    DOCK_Child other(&views, "plain1", &outer, plain);
    other.getNaturalSize(w, h);
    ASSERT_NE(other.getChildBar(), nullptr);
    EXPECT_EQ(other.getChildBar()->getMenuButton(), nullptr);
    EXPECT_FALSE(plain->hasNodeMenu());
    EXPECT_EQ(plain->getNodeMenu(&press), nullptr);
}

TEST_F(NPDock, ShiftReplacesTheShownNode)
{
    // Pinned to a selected node: the panel shows the replacement, which
    // also takes the old node's place in the selection.
    select({source});
    dock->showNode(source);
    ASSERT_FALSE(state->getFollowSelection());
    const MSG_Address old = source->getAddress();
    OP_ActionCreateNode replace(MSG_Address(), OP_ACTION_CREATE_NODE, "filter",
                                OP_ActionCreateNode::SHIFT);
    send(replace);
    OP_Node *made = dock->getDialog()->getNode();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->getAddress(), old);
    EXPECT_STREQ(made->getOperator()->getName().buffer(), "filter");
    EXPECT_TRUE(myProject->getSelection()->contains(made->getAddress()));
    EXPECT_FALSE(myProject->getSelection()->contains(old));
    EXPECT_FALSE(state->getFollowSelection());
}

} // namespace
