// The clip editor's dock: what its start registers and its stop takes
// back, the default layout text, the geometry from the view scale,
// "createnode" from the node menu, and its two views, the clip browser and
// the tool strip, on a small project.

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "COPUI_Environment.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockCreator.h"
#include "OP_Action.h"
#include "OP_ActionCreateNode.h"
#include "OP_Node.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_Notify.h"
#include "SI_State.h"
#include "TL_Timeline.h"
#include "UI_ActionSetValue.h"
#include "TL_BrowserEntry.h"
#include "TL_Dock.h"
#include "TL_DockAreaSequenceBrowser.h"
#include "TL_DockStripMain.h"
#include "TL_State.h"
#include "TL_TestSupport.h"
#include "TL_WorkArea.h"
#include "UI_Value.h"
#include "UT_PopupHelpMgr.h"

#include <memory>
#include <string>

namespace {

// Each test gets a started dock but no dock object: it calls build() once its nodes exist, or
// creates views from the registered creators.
class TLDock : public TL_Fixture
{
protected:
    void SetUp() override
    {
        TL_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        // The help manager is started only when none is running, and ownHelp remembers that, so
        // TearDown() never stops one that somebody else started.
        ownHelp = !UT_PopupHelpMgr::get();
        if (ownHelp)
        {
            ASSERT_TRUE(UT_PopupHelpMgr::start());
        }
        ASSERT_TRUE(TL_Dock::start());
    }
    void TearDown() override
    {
        // Recorders are locals of the tests. A failed ASSERT leaves a test before it unhooks its
        // own, so the pointer is cleared here before the dock goes.
        COPUI_Request::setRecorder(nullptr);
        // The dock and the state it owns go while the registrations made by TL_Dock::start() are
        // still there.
        dock.reset();
        TL_Dock::stop();
        if (ownHelp)
            UT_PopupHelpMgr::stop();
        TL_Fixture::TearDown();
    }
    // The dock owns its state.
    void build(COPUI_Environment *environment, bool keepLayout = true)
    {
        // From the next line on this pointer is only borrowed: after dock.reset() it points at
        // nothing until build() runs again.
        state = new TL_State(environment);
        dock = std::make_unique<TL_Dock>(environment, "clipeditor1", state, keepLayout);
    }

    bool ownHelp = false;
    TL_State *state = nullptr;
    std::unique_ptr<TL_Dock> dock;
};

TEST_F(TLDock, StartRegistersAndStopTakesBack)
{
    const UT_PopupHelpMgr *help = UT_PopupHelpMgr::get();
    EXPECT_STREQ(help->getPopupText("timeline.scrollinfinite"), "<Middle> moves");
    EXPECT_STREQ(help->getPopupText("timeline.thumbnails"), "Display thumbnails in strip");
    EXPECT_STREQ(help->getPopupText("timeline.framenumbers"), "Display frame numbers in strip");
    EXPECT_STREQ(help->getPopupText("timeline.strip"),
                 "<Left> to select/move\n<Right> options menu\n<Left><Ctrl> split segment\n"
                 "<Left><Shift> alternative select/move");

    DOCK_DockCreator *creator = TL_Dock::getCreator();
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->getLabel(), "Clip Editor");
    EXPECT_STREQ(creator->getTag(), "clipeditor");
    EXPECT_STREQ(creator->getDefaultLayout(),
                 "scale: 1;\noffset: 0;\ncemain1 = cemain( top, 0 );\n"
                 "clipbrowser1 = clipbrowser( left, 390, 0 );\n");

    struct Command
    {
        const char *name, *text;
    } commands[] = {
        {"Change To Hold", "ui_action select_menu constant"},
        {"Change To Linear", "ui_action select_menu linear"},
        {"Change To Ease", "ui_action select_menu ease"},
        {"Change To Ease In", "ui_action select_menu easein"},
        {"Change To Ease Out", "ui_action select_menu easeout"},
    };
    for (const Command &c : commands)
    {
        const CMD_Command *cmd = CMD_Manager::get()->findCommand("Clip Editor", c.name);
        ASSERT_NE(cmd, nullptr) << c.name;
        EXPECT_STREQ(cmd->getCommandText(), c.text);
        EXPECT_EQ(cmd->getInterpreter(), 0);
        // Checked fatally because the next line reads context 0.
        ASSERT_EQ(cmd->getNumContextItems(), 1);
        EXPECT_STREQ(cmd->getContextItem(0), "Clip Editor");
    }

    DOCK_ChildCreator *browser = DOCK_ChildCreator::findByTag("clipbrowser");
    DOCK_ChildCreator *strip = DOCK_ChildCreator::findByTag("cemain");
    ASSERT_EQ(browser, TL_Dock::getBrowserCreator());
    ASSERT_EQ(strip, TL_Dock::getToolStripCreator());
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_STREQ(browser->getLabel(), "Clip Browser");
    EXPECT_STREQ(strip->getLabel(), "Main Clip Edit Controls");
    EXPECT_EQ(browser->getFlags(), 0x30000615u);
    EXPECT_EQ(strip->getFlags(), 0x10020289u);
    EXPECT_TRUE(browser->getId() == DOCK_ChildId(7, 0, 0));
    EXPECT_TRUE(strip->getId() == DOCK_ChildId(7, 2, 1));
    EXPECT_NE(CMD_Manager::get()->findCommand("Window", "Toggle Clip Browser"), nullptr);

    // Stopped by hand to see what goes: both view creators, the dock creator and the toggle
    // command. The start at the end of the test leaves the dock started again for TearDown().
    TL_Dock::stop();
    EXPECT_EQ(DOCK_ChildCreator::findByTag("clipbrowser"), nullptr);
    EXPECT_EQ(DOCK_ChildCreator::findByTag("cemain"), nullptr);
    EXPECT_EQ(TL_Dock::getCreator(), nullptr);
    EXPECT_EQ(CMD_Manager::get()->findCommand("Window", "Toggle Clip Browser"), nullptr);
    EXPECT_NE(CMD_Manager::get()->findCommand("Clip Editor", "Change To Hold"), nullptr)
        << "the five commands stay";
    EXPECT_TRUE(TL_Dock::start()) << "and a second start takes them as they are";
}

TEST_F(TLDock, StartFailsWhenACommandCannotBeRegistered)
{
    TL_Dock::stop();
    CMD_Manager *commands = CMD_Manager::get();
    ASSERT_TRUE(commands->unregisterCommand("Clip Editor", "Change To Ease"));
    // The same name and context with another text. A command left over with its own text is
    // accepted, as the test above shows, but this one clashes and start() must return false.
    ASSERT_TRUE(commands->registerCommand("Change To Ease", "Clip Editor", 0, "ui_action quit",
                                          false));
    EXPECT_FALSE(TL_Dock::start());
    EXPECT_EQ(TL_Dock::getToolStripCreator(), nullptr) << "the start ended there";
    // stop() also has to cope with a start that ended half way. The clashing command is removed
    // after it, so that the last start can register its own.
    TL_Dock::stop();
    ASSERT_TRUE(commands->unregisterCommand("Clip Editor", "Change To Ease"));
    EXPECT_TRUE(TL_Dock::start());
}

TEST_F(TLDock, DefaultLayoutOpensTheToolStripAndTheBrowser)
{
    // The node is made and its messages delivered before the dock exists, so the browser has to
    // find it when it is built, not hear of it later.
    clip("a");
    dispatch();
    // With keepLayout false the dock opens the views of the default layout itself. Tests that
    // build with the default true and need a view create it through its creator.
    build(env.get(), false);
    EXPECT_TRUE(shown().empty()) << (shown().empty() ? "" : shown().front());
    DOCK_ChildId browserId, stripId;
    // The ids are looked up by tag, so this test does not depend on the numbers they are made of.
    ASSERT_TRUE(DOCK_Dock::findCreatorId("clipbrowser", browserId));
    ASSERT_TRUE(DOCK_Dock::findCreatorId("cemain", stripId));
    auto *browser = dynamic_cast<TL_DockAreaSequenceBrowser *>(dock->findChild(browserId));
    auto *strip = dynamic_cast<TL_DockStripMain *>(dock->findChild(stripId));
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(browser->getSide(), DOCK_SIDE_LEFT);
    EXPECT_EQ(strip->getSide(), DOCK_SIDE_TOP);
    EXPECT_EQ(browser->getNumEntries(), 1);
    EXPECT_EQ(browser->getState(), state);
}

TEST_F(TLDock, ViewScaleDrivesTheCells)
{
    build(env.get());
    int w = 0, h = 0;
    state->getCellSize(w, h);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 45);
    EXPECT_EQ(state->getGap(), 16);
    UI_Value *scale = dock->getWorkArea()->getViewScale();
    // At 0.25 the cell is 15 wide and the gap 4. All but one pixel of the gap goes into the cell:
    // 15 + 4 - 1 = 18, gap 1, so the column keeps its 19 pixels. The height is 11.25, rounded to
    // 11.
    scale->setFloat(0.25f);
    // The state follows the change notice, which is delivered by dispatch(); reading the cell size
    // before that would still give the old one.
    scale->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    state->getCellSize(w, h);
    EXPECT_EQ(w, 18);
    EXPECT_EQ(h, 11);
    EXPECT_EQ(state->getGap(), 1);
    scale->setFloat(2.0f);
    scale->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    state->getCellSize(w, h);
    EXPECT_EQ(w, 60) << "the scale is limited to 1";

    // A saved view line read back through the dock reaches the state and
    // the work area's values.
    std::unique_ptr<UI_Action> line(SI_State::actionForLine("view_offset", {"152", "0"}));
    auto *set = dynamic_cast<UI_ActionSetValue *>(line.get());
    ASSERT_NE(set, nullptr);
    // 152 is two columns of 76 pixels at scale 1. The canvas's scroll value and the state's offset
    // must both take it, or strips and state would disagree about which frame is at the left edge.
    EXPECT_TRUE(dock->handleSetValue(*set));
    EXPECT_FLOAT_EQ(dock->getWorkArea()->getTimeline()->getScrollX()->getFloat(), 152.0f);
    EXPECT_FLOAT_EQ(state->getViewOffsetX(), 152.0f);

    std::vector<UT_CharString> contexts;
    dock->getHotKeyContexts(contexts);
    ASSERT_FALSE(contexts.empty());
    EXPECT_STREQ(contexts.back().buffer(), "Node View");
}

TEST_F(TLDock, CreateNodeMakesAndSelectsInTheTopNetwork)
{
    build(env.get());
    OP_ActionCreateNode create(MSG_Address(), OP_ACTION_CREATE_NODE, "color", 0);
    // The action lives on the stack, while whatever the handler returns is the caller's to delete.
    // The handler may return null or a new message, but not the action itself.
    delete dock->handleMessage(&create);
    dispatch();
    ASSERT_EQ(top->getNumChildren(), 1);
    OP_Node *made = *top->beginChildren();
    EXPECT_STREQ(made->getOperator()->getName().buffer(), "color");
    EXPECT_TRUE(project->getSelection()->contains(made->getAddress()));
    EXPECT_EQ(state->getNodeEntries().size(), 1u) << "and the state lists it";

    // The first dock goes, and its state with it, before build() puts a new state in the same
    // pointer.
    dock.reset();
    COPUI_Environment none(nullptr);
    build(&none);
    delete dock->handleMessage(&create);
    // The one child is the node made by the first dock.
    EXPECT_EQ(top->getNumChildren(), 1) << "without a project nothing is made";
    // The dock must go before the local environment it was built on; TearDown() would come too
    // late for that.
    dock.reset();
}

TEST_F(TLDock, ClipBrowserListsTheClipNodes)
{
    OP_Node *a = clip("a");
    clip("b");
    plate("p");
    dispatch();
    build(env.get());
    // Declared in the test, the view is destroyed when the test returns, before TearDown() takes
    // away the dock it was created for.
    std::unique_ptr<DOCK_Child> view(
        TL_Dock::getBrowserCreator()->create("clipbrowser1", dock.get(), false));
    auto *browser = dynamic_cast<TL_DockAreaSequenceBrowser *>(view.get());
    ASSERT_NE(browser, nullptr);
    // Three nodes were made, but the plain one, "p", is no clip and gets no entry.
    ASSERT_EQ(browser->getNumEntries(), 2);
    EXPECT_STREQ(browser->getEntry(0)->getName(), "a");
    EXPECT_STREQ(browser->getEntry(1)->getName(), "b");
    TL_BrowserEntry *first = browser->getEntry(0);
    // The toggle holds the state's own value for the node rather than a copy, so a change on
    // either side is seen by both.
    EXPECT_EQ(first->getToggle()->getValue(), state->getStripValue(a->getAddress()));

    // The toggle asks the node; the node's answer comes back to the entry.
    COPUI_RequestRecorder recorder;
    COPUI_Request::setRecorder(&recorder);
    UI_Value *strip = first->getToggle()->getValue();
    strip->setInt(0);
    strip->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_EQ(recorder.getEntries()[0].text, "op_action nodetimelinestripoff");
    // The recorder is declared after the view and so dies before it. Unhooked here, it also stays
    // out of the changes that follow.
    COPUI_Request::setRecorder(nullptr);

    // Renamed, added and deleted nodes.
    a->setName("renamed");
    clip("c");
    dispatch();
    // The same address means that a rename and an added node update the list in place, so pointers
    // to existing entries stay good.
    EXPECT_EQ(browser->getEntry(0), first) << "the entry is kept";
    EXPECT_STREQ(first->getName(), "renamed");
    ASSERT_EQ(browser->getNumEntries(), 3);
    OP_Node *b = top->findChild("b");
    top->removeChild(b);
    // removeChild() only takes the node out of its network; deleting it is left to the caller.
    delete b;
    dispatch();
    ASSERT_EQ(browser->getNumEntries(), 2);
    EXPECT_STREQ(browser->getEntry(1)->getName(), "c");

    // The state going leaves the browser empty-handed, not dangling.
    SI_Notify gone(state->getAddress(), SI_Notify::STATE_DELETED);
    // The state itself is still alive in the dock. No entries after rebuild() therefore shows that
    // the browser let go of it on the notice alone; otherwise "renamed" and "c" would be listed
    // again.
    delete browser->handleMessage(&gone);
    browser->rebuild();
    EXPECT_EQ(browser->getNumEntries(), 0);
}

TEST_F(TLDock, ToolStripSwitchesThumbnails)
{
    build(env.get());
    std::unique_ptr<DOCK_Child> view(
        TL_Dock::getToolStripCreator()->create("cemain1", dock.get(), false));
    auto *strip = dynamic_cast<TL_DockStripMain *>(view.get());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getThumbnailValue()->getInt(), 0);
    // The button is fetched only after this call, which builds the bar. The second call below must
    // find it and not make another.
    strip->updateChildBar();
    SI_Button *button = strip->getThumbnailButton();
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->getHelpKey(), "timeline.thumbnails");
    EXPECT_EQ(button->getValue(), strip->getThumbnailValue());
    strip->updateChildBar();
    EXPECT_EQ(strip->getThumbnailButton(), button) << "made once";

    strip->getThumbnailValue()->setInt(1);
    strip->getThumbnailValue()->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_TRUE(state->getThumbnailDisplay());
    // Now the other direction: the state is changed directly, and its notice, delivered by
    // dispatch(), has to bring the strip's value back to 0.
    state->setThumbnailDisplay(false);
    dispatch();
    EXPECT_EQ(strip->getThumbnailValue()->getInt(), 0) << "the value follows the state";
    // The strip goes while its dock and the state behind it still exist.
    view.reset();
}

} // namespace
