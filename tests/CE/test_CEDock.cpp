// The curve editor's dock: what its start registers and its stop takes
// back, the default layout of a new window, go_home and go_center, node
// drops that pin the editor, the state lines it writes, and the curve
// colours strip on the state's colour index.

#include "CE_AbsCurves.h"
#include "CE_CurvesFeel.h"
#include "CE_Dock.h"
#include "CE_DockAreaCurveBrowser.h"
#include "CE_DockAreaKeypointViewer.h"
#include "CE_DockStripCurveColors.h"
#include "CE_State.h"
#include "CE_TestCurve.h"
#include "CE_TestSupport.h"
#include "CE_WorkArea.h"
#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockCreator.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "SI_ColorPaletteCurve.h"
#include "SI_ColorPaletteStrip.h"
#include "UI_Action.h"
#include "UT_CharString.h"

#include <memory>
#include <string>

namespace {

// Starts the dock's registrations for each test but opens no window; a test does that itself with
// build().
class CEDock : public CE_Fixture
{
protected:
    void SetUp() override
    {
        CE_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CE_Dock::start());
    }
    void TearDown() override
    {
        // The window goes before the registrations it was built on, and both go before the base
        // fixture takes down the environment.
        dock.reset();
        CE_Dock::stop();
        CE_Fixture::TearDown();
    }
    // The dock owns its state.
    void build(bool restored)
    {
        // The raw pointer is only for looking in: the state dies with the dock, so it must not be
        // used between a reset and the next build.
        state = new CE_State(env.get());
        // With restored false the dock lays out its default views; with true it starts with none.
        dock = std::make_unique<CE_Dock>(env.get(), "curveeditor1", nullptr, state, restored);
    }
    void send(int type)
    {
        UI_Action action(type);
        // The caller has to delete what the handler returns, and deleting null does nothing. The
        // action itself lives on the stack and is not passed on.
        delete dock->handleMessage(&action);
    }
    void range(float &start, float &end, float &top, float &bottom)
    {
        state->getViewport().getTimeRange(start, end);
        state->getViewport().getValueRange(top, bottom);
    }

    CE_State *state = nullptr;
    std::unique_ptr<CE_Dock> dock;
};

TEST_F(CEDock, StartRegistersAndStopTakesBack)
{
    DOCK_DockCreator *creator = CE_Dock::getDockCreator();
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->getLabel(), "Curve Editor");
    EXPECT_STREQ(creator->getTag(), "curveeditor");
    EXPECT_STREQ(creator->getDefaultLayout(),
                 "curvebrowser1 = curvebrowser( left, 156, 0 );\n"
                 "keypointviewer1 = keypointviewer( right, 140, 0, open );\n");
    // Runs parallel to names below: the same index gives the word in the command text and the
    // words in the command's name, as "easein" and "Ease In". A new kind needs an entry in both
    // arrays and a higher loop bound.
    const char *const kinds[] = {"constant", "linear",  "bezier", "ease",      "easein",
                                 "easeout",  "quintic", "cubic",  "expression"};
    const char *const names[] = {"Constant", "Linear",  "Bezier", "Ease",      "Ease In",
                                 "Ease Out", "Quintic", "Cubic",  "Expression"};
    for (int i = 0; i < 9; ++i)
    {
        const std::string name = std::string("Convert Segment to ") + names[i];
        const CMD_Command *cmd = CMD_Manager::get()->findCommand("", name.c_str());
        ASSERT_NE(cmd, nullptr) << name;
        EXPECT_EQ(std::string(cmd->getCommandText()),
                  std::string("ui_action select_menu ") + kinds[i]);
        EXPECT_EQ(cmd->getInterpreter(), 0);
        // Fatal, because the next line reads item 0. That item is the same text as the dock
        // creator's label.
        ASSERT_EQ(cmd->getNumContextItems(), 1);
        EXPECT_STREQ(cmd->getContextItem(0), "Curve Editor");
    }
    // What is expected of each child view: its creator, the label that also names its toggle
    // command, the tag that layout texts use, and its id and flags.
    struct View
    {
        DOCK_ChildCreator *creator;
        const char *label, *tag;
        DOCK_ChildId id;
        uint32_t flags;
    } views[] = {
        {CE_Dock::getBrowserCreator(), "Curve Browser", "curvebrowser", DOCK_ChildId(3, 0, 0),
         0x30000615u},
        {CE_Dock::getColorsCreator(), "Curve Colors", "curve_colors", DOCK_ChildId(3, 2, 1),
         0x30000281u},
        {CE_Dock::getKeypointCreator(), "Keypoint Viewer", "keypointviewer",
         DOCK_ChildId(3, 0, 2), 0x40000615u},
    };
    for (const View &v : views)
    {
        // The lines after this use the pointer, so a missing creator must end the test here.
        ASSERT_NE(v.creator, nullptr) << v.tag;
        EXPECT_EQ(DOCK_ChildCreator::findByTag(v.tag), v.creator);
        EXPECT_STREQ(v.creator->getLabel(), v.label);
        EXPECT_TRUE(v.creator->getId() == v.id) << v.tag;
        EXPECT_EQ(v.creator->getFlags(), v.flags) << v.tag;
        EXPECT_NE(CMD_Manager::get()->findCommand("Window",
                                                  (std::string("Toggle ") + v.label).c_str()),
                  nullptr)
            << v.tag;
    }

    // Stopped in the middle of the test to see that creators and commands are gone. It also frees
    // the command name that is taken on purpose next.
    CE_Dock::stop();
    EXPECT_EQ(CE_Dock::getDockCreator(), nullptr);
    EXPECT_EQ(DOCK_ChildCreator::findByTag("curvebrowser"), nullptr);
    EXPECT_EQ(CMD_Manager::get()->findCommand("", "Convert Segment to Ease"), nullptr);
    EXPECT_EQ(CMD_Manager::get()->findCommand("Window", "Toggle Keypoint Viewer"), nullptr);

    // A command of one of the names already there fails the start.
    ASSERT_TRUE(CMD_Manager::get()->registerCommand("Convert Segment to Ease", "", 0,
                                                    "ui_action quit", false));
    // Keeps what the refused start prints out of the test's output; the text is not compared.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CE_Dock::start());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(CE_Dock::getBrowserCreator(), nullptr) << "the start ended there";
    // A failed start still needs a stop, which clears whatever was registered before the clash, so
    // that the last start meets no leftovers.
    CE_Dock::stop();
    // Succeeds only if the command is still there, so it also shows that the stop left alone a
    // command the dock had not registered itself.
    ASSERT_TRUE(CMD_Manager::get()->unregisterCommand("", "Convert Segment to Ease"));
    EXPECT_TRUE(CE_Dock::start());
}

TEST_F(CEDock, NewWindowUsesTheDefaultLayoutARestoredOneKeepsItsOwn)
{
    build(false);
    EXPECT_TRUE(shown().empty()) << (shown().empty() ? "" : shown().front());
    ASSERT_NE(dock->getCurveBrowser(), nullptr);
    ASSERT_NE(dock->getKeypointViewer(), nullptr);
    EXPECT_EQ(dock->getCurveBrowser()->getSide(), DOCK_SIDE_LEFT);
    EXPECT_EQ(dock->getKeypointViewer()->getSide(), DOCK_SIDE_RIGHT);
    // Both sides must be the same object. The cast brings the work area's canvas to the base type
    // the state holds before the pointers are compared.
    EXPECT_EQ(state->getCanvas(),
              static_cast<CE_AbsCurves *>(dock->getCurveWorkArea()->getCanvas()));
    std::vector<UT_CharString> contexts;
    dock->getHotKeyContexts(contexts);
    // Fatal because back() must not be called on an empty vector.
    ASSERT_FALSE(contexts.empty());
    EXPECT_STREQ(contexts.back().buffer(), "Node View");

    // Closes the first window before build() makes a second state and a dock of the same name.
    dock.reset();
    build(true);
    EXPECT_EQ(dock->getCurveBrowser(), nullptr);
    EXPECT_EQ(dock->getKeypointViewer(), nullptr);
    EXPECT_EQ(dock->getNumViews(), 0);
}

TEST_F(CEDock, GoHomeAndGoCenter)
{
    build(true);
    // Ranges that differ from home in all four numbers, so the checks below cannot pass by chance.
    state->getViewport().setTimeRange(300.0f, 400.0f);
    state->getViewport().setValueRange(50.0f, 10.0f);
    send(UI_Action::GO_HOME);
    float start, end, top, bottom;
    range(start, end, top, bottom);
    EXPECT_FLOAT_EQ(start, -5.0f);
    EXPECT_FLOAT_EQ(end, 100.0f);
    EXPECT_FLOAT_EQ(top, 2.0f);
    EXPECT_FLOAT_EQ(bottom, -2.0f);

    // go_center fits the shown curves: keys at 0 and 100 from 1 to 3.
    auto *curve = new CE_TestCurve("size");
    curve->addKey(0.0f, 1.0f);
    curve->addKey(100.0f, 3.0f);
    OP_Node *node = plate("a");
    state->getCanvas()->addCurve(curve, node, MSG_Address(7));
    send(UI_Action::GO_CENTER);
    range(start, end, top, bottom);
    // The fit leaves a margin of 5% of the time span on each side (100 frames, so 5) and 10% of
    // the value span (1 to 3, so 0.2).
    EXPECT_FLOAT_EQ(start, -5.0f);
    EXPECT_FLOAT_EQ(end, 105.0f);
    EXPECT_FLOAT_EQ(top, 3.2f);
    EXPECT_FLOAT_EQ(bottom, 0.8f);
}

TEST_F(CEDock, DroppedNodesPinTheEditor)
{
    build(false);
    OP_Node *node = plate("a");
    RE_Event event(MSG_Address(), RE_Event::NONE, nullptr, 0, 10, 10);
    // The dock answers with itself to say that it takes the drop.
    EXPECT_EQ(dock->dragOver(node->getAddress(), event, nullptr), dock.get());
    dock->dropped(node->getAddress(), event);
    EXPECT_FALSE(state->isFollowingSelection());
    ASSERT_EQ(state->getAssignedNodeList().size(), 1u);
    EXPECT_EQ(state->getAssignedNodeList()[0], node);

    // Dropped again once the editor follows the selection: nothing new is
    // assigned, and following is off again.
    state->setFollowingSelection(true);
    // Added after following was switched on, so it counts only what the second drop causes: one
    // change.
    CE_StateListener listener;
    state->addListener(listener.getAddress());
    dock->dropped(node->getAddress(), event);
    EXPECT_FALSE(state->isFollowingSelection());
    EXPECT_EQ(state->getAssignedNodeList().size(), 1u);
    EXPECT_EQ(listener.myChanged, 1);
    // The listener is a local, so it is taken off the state before it goes out of scope.
    state->removeListener(listener.getAddress());

    // The node goes into project files only.
    UT_CharString layout, projectFile;
    // The last argument tells the two kinds of save apart: 0 for a layout, 1 for a project file.
    ASSERT_TRUE(dock->saveChildren(0, layout, 0));
    ASSERT_TRUE(dock->saveChildren(0, projectFile, 1));
    // buffer() may be null, and a std::string must not be built from a null pointer.
    const std::string l = layout.buffer() ? layout.buffer() : "";
    const std::string p = projectFile.buffer() ? projectFile.buffer() : "";
    EXPECT_NE(l.find("follow_selection_mode: false;"), std::string::npos) << l;
    EXPECT_EQ(l.find("assigned_nodes"), std::string::npos) << l;
    EXPECT_NE(p.find("assigned_nodes: a;"), std::string::npos) << p;
}

TEST_F(CEDock, FollowingTheSelectionAgainKeepsTheSelectedNodes)
{
    build(true);
    OP_Node *a = plate("a");
    OP_Node *b = plate("b");
    auto *ca = new CE_TestCurve("size");
    auto *cb = new CE_TestCurve("size");
    // Both curves have the same name and address, so only the node tells them apart in hasCurve().
    state->getCanvas()->addCurve(ca, a, MSG_Address(1));
    state->getCanvas()->addCurve(cb, b, MSG_Address(1));
    project->getSelection()->clear();
    project->getSelection()->add(a->getAddress());
    state->setFollowingSelection(false);
    // The argument is the earlier setting, while the state already holds the new one. Going from
    // following to not following must leave the canvas as it is, even for the unselected node b.
    dock->followSelectionChanged(true);
    EXPECT_TRUE(state->getCanvas()->hasCurve(b, MSG_Address(1))) << "was following: nothing";
    state->setFollowingSelection(true);
    // The other way round, from not following to following: the curve of the unselected node is
    // dropped and the selected one stays.
    dock->followSelectionChanged(false);
    EXPECT_TRUE(state->getCanvas()->hasCurve(a, MSG_Address(1)));
    EXPECT_FALSE(state->getCanvas()->hasCurve(b, MSG_Address(1)));
}

TEST_F(CEDock, CurveColorsStripChoosesTheColorIndex)
{
    // Started here because SetUp does not do it, and so this test must also stop it.
    ASSERT_TRUE(SI_ColorPaletteCurve::start());
    build(true);
    // A restored window begins without views, so the strip is added by a layout text that names
    // its tag.
    ASSERT_TRUE(dock->applyLayoutText("curve_colors1 = curve_colors( left, 0 );\n"));
    auto *strip = dynamic_cast<CE_DockStripCurveColors *>(
        dock->findChild(CE_Dock::getColorsCreator()->getId()));
    // Null if the child was not found or is of another class.
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->getStrip(), nullptr);
    EXPECT_EQ(strip->getStrip()->getValue(), state->getColorIndexValue());
    // Done here and not left to TearDown, so that the strip is gone before its palette is stopped.
    dock.reset();
    SI_ColorPaletteCurve::stop();
}

} // namespace
