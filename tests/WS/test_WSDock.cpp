// The worksheet dock: what its start registers, its default layout, and
// the requests it turns into node requests (recorded, not delivered).
#include "COPUI_Action.h"
#include "COPUI_CopyPaste.h"
#include "COPUI_Environment.h"
#include "COPUI_NodeMenuStripAll.h"
#include "COPUI_NodeMenuStripOutput.h"
#include "RE_Event.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_DockCreator.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "OP_Action.h"
#include "OP_ActionCreateNode.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "UI_Action.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_Value.h"
#include "UT_Value.h"
#include "WS_ScrollInfinite.h"
#include "WS_Action.h"
#include "WS_Dock.h"
#include "WS_Network.h"
#include "WS_NodeMenuContext.h"
#include "WS_Preferences.h"
#include "WS_State.h"

#include <memory>
#include <string>

namespace {

// Holds a worksheet dock on a new project. Tests that count requests create their nodes before
// calling record(), so the entries hold just what the later steps sent.
class WSDock : public COPUI_Fixture
{
protected:
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        // Undo, preferences and the dock's registrations are started before the environment and
        // the dock are built; TearDown takes them down in the opposite order.
        ASSERT_TRUE(MSG_Undo::start(100));
        ASSERT_TRUE(WS_Preferences::start());
        ASSERT_TRUE(WS_Dock::start());
        env = std::make_unique<COPUI_Environment>(newProject().c_str());
        project = env->getProject();
        ASSERT_NE(project, nullptr);
        top = project->getNetwork();
        dock = std::make_unique<WS_Dock>(env.get(), "worksheet1", new WS_State(), true);
        // The menu context is static and not tied to one dock. It is cleared here and again in
        // TearDown, or a tile set by one test would pick the menu in the next.
        WS_NodeMenuContext::reset();
    }
    void TearDown() override
    {
        // Unregistered first, so that nothing sent during the teardown is recorded and no pointer
        // to the member is left behind.
        COPUI_Request::setRecorder(nullptr);
        WS_NodeMenuContext::reset();
        // The dock was given a plain pointer to the environment, so it goes before the environment
        // does.
        dock.reset();
        env.reset();
        WS_Dock::stop();
        WS_Preferences::stop();
        MSG_Undo::stop();
        COPUI_Fixture::TearDown();
    }
    // Without a parent the node is created in the project's top network.
    OP_Node *node(const char *type, const char *name, OP_Node *in = nullptr)
    {
        return (in ? in : top)->createChild(type, name);
    }
    void record() { COPUI_Request::setRecorder(&recorder); }
    // Counts the entries that contain the word, not its occurrences: a request with the word in it
    // twice adds one.
    size_t count(const char *word) const
    {
        size_t n = 0;
        for (const auto &e : recorder.getEntries())
            n += e.text.find(word) != std::string::npos;
        return n;
    }

    std::unique_ptr<COPUI_Environment> env;
    PJ_Project *project = nullptr;
    COP_Network *top = nullptr;
    std::unique_ptr<WS_Dock> dock;
    COPUI_RequestRecorder recorder;
};

TEST_F(WSDock, KindAndDefaultLayout)
{
    DOCK_DockCreator *creator = WS_Dock::getCreator();
    ASSERT_NE(creator, nullptr);
    EXPECT_STREQ(creator->getLabel(), "Worksheet");
    EXPECT_STREQ(creator->getTag(), "worksheet");
    EXPECT_STREQ(creator->getDefaultLayout(),
                 "nodemenu1 = nodemenu( top, 0 );\ntoolbar1 = toolbar( left, 0 );\n");
    ASSERT_NE(dock->getNetwork(), nullptr);
    EXPECT_EQ(dock->getNetworkNode(), top);
    DOCK_ChildCreator *navigator = WS_Dock::getNavigatorCreator();
    ASSERT_NE(navigator, nullptr);
    EXPECT_STREQ(navigator->getLabel(), "Navigator");
    EXPECT_EQ(DOCK_ChildCreator::findByTag("navigator"), navigator);
    std::vector<UT_CharString> contexts;
    dock->getHotKeyContexts(contexts);
    // Fatal, because with fewer than two contexts the unsigned size() - 2 below would wrap round
    // and index far outside the vector.
    ASSERT_GE(contexts.size(), 2u);
    EXPECT_STREQ(contexts[contexts.size() - 2].buffer(), "Node View");
    EXPECT_STREQ(contexts.back().buffer(), "Worksheet");
}

// The dock's layout entry carries the network's view lines, and reading
// them back sets the view.
TEST_F(WSDock, ViewLinesGoWithTheLayout)
{
    WS_ScrollInfinite *canvas = dock->getNetwork()->getCanvas();
    ASSERT_NE(canvas, nullptr);
    canvas->getScrollX()->setFloat(12);
    canvas->getScaleX()->setFloat(0.5f);
    UT_CharString out;
    ASSERT_TRUE(dock->saveChildren(1, out, 0));
    // A null buffer becomes an empty text, since a std::string cannot be built from a null
    // pointer.
    const std::string text = out.buffer() ? out.buffer() : "";
    // The space after 12 is part of the match, so a saved 120 or 12.5 would not pass.
    EXPECT_NE(text.find("view_offset: 12 "), std::string::npos) << text;
    EXPECT_NE(text.find("view_scale: 0.5;"), std::string::npos) << text;

    // Each view line and what it sets: scroll x, scroll y, zoom after it.
    struct
    {
        const char *name;
        std::vector<float> values;
        float x, y, zoom;
    } lines[] = {
        {"view_scale", {0.25f}, 12.0f, 0.0f, 0.25f},
        {"view_offset", {30.0f, 40.0f}, 30.0f, 40.0f, 0.25f},
        // A pair needs both numbers: one changes nothing.
        {"view_offset", {7.0f}, 30.0f, 40.0f, 0.25f},
        {"view_offset_x", {5.0f}, 5.0f, 40.0f, 0.25f},
        {"view_offset_y", {6.0f}, 5.0f, 6.0f, 0.25f},
        {"view_scale_x", {0.3f}, 5.0f, 6.0f, 0.3f},
        {"view_scale_y", {0.35f}, 5.0f, 6.0f, 0.35f},
    };
    // Scroll x is still 12 from the saving half, which the first row expects; scroll y is put at 0
    // for the same reason.
    canvas->getScrollY()->setFloat(0.0f);
    // The rows build on each other: a column that a line does not set keeps the value of the row
    // before. So view_offset_x with 5 leaves y at the 40 set two rows earlier.
    for (const auto &line : lines)
    {
        SCOPED_TRACE(line.name);
        UI_ActionSetValue set(MSG_Address(), UI_Action::SET_VALUE);
        set.setName(line.name);
        for (float v : line.values)
            set.addValue(UT_Value(v));
        // True means that the name is known, not that the view changed: view_offset with the
        // single value 7 is accepted too, and the scroll stays at 30, 40.
        EXPECT_TRUE(dock->handleSetValue(set));
        EXPECT_FLOAT_EQ(canvas->getScrollX()->getFloat(), line.x);
        EXPECT_FLOAT_EQ(canvas->getScrollY()->getFloat(), line.y);
        // Zoom is read from the x scale alone, so the view_scale_y row shows that setting y moves
        // x as well, from 0.3 to 0.35.
        EXPECT_FLOAT_EQ(canvas->getScaleX()->getFloat(), line.zoom);
    }
    UI_ActionSetValue unknown(MSG_Address(), UI_Action::SET_VALUE);
    unknown.setName("no_such_line");
    // A usable value is given, so the refusal can only come from the name.
    unknown.addValue(UT_Value(1.0f));
    EXPECT_FALSE(dock->handleSetValue(unknown));
}

// The worksheet's names reach their holders through the dock's one
// registry: the state's display toggles and underlay colour, the network's
// view lines (set and stepped); a name neither holds, or an action its
// holder's row does not take, is refused.
TEST_F(WSDock, WorksheetNamesReachTheirHoldersByName)
{
    auto *state = dynamic_cast<WS_State *>(dock->getState());
    ASSERT_NE(state, nullptr);
    WS_ScrollInfinite *canvas = dock->getNetwork()->getCanvas();
    ASSERT_NE(canvas, nullptr);
    // Known starting values for the columns of the table; the display toggle is not set but read,
    // as "before".
    canvas->getScaleX()->setFloat(0.5f);
    canvas->getScrollX()->setFloat(0.0f);
    state->setUnderlayColorIndex(0);
    // TOGGLE is the table's own mark for the toggle branch below and is not passed to an action as
    // its type. SET and STEP are passed, and both go through handleSetValue.
    const int SET = UI_Action::SET_VALUE, STEP = UI_Action::INCREMENT_VALUE, TOGGLE = 0;
    struct Case
    {
        int type;
        const char *name;
        float value;
        bool taken;
        // What the worksheet shows after it.
        bool showStates;
        int underlayColor;
        float scrollX, zoom;
    };
    const bool before = state->getShowStates();
    // The rows run in order on one dock, and a refused row repeats the values of the row before
    // it, which shows that it changed nothing. For scroll x, SET 20 and then STEP 5 give 25, which
    // stays to the end. "view_offsets" and "show_state" are one letter off a real name, so a match
    // on part of a name would fail here. The last row toggles show_states back to where it
    // started.
    const Case cases[] = {
        {TOGGLE, "show_states", 0, true, !before, 0, 0.0f, 0.5f},
        {SET, "underlay_color_index", 3, true, !before, 3, 0.0f, 0.5f},
        {SET, "view_offset_x", 20, true, !before, 3, 20.0f, 0.5f},
        {STEP, "view_offset_x", 5, true, !before, 3, 25.0f, 0.5f},
        {SET, "view_scale", 0.25f, true, !before, 3, 25.0f, 0.25f},
        {TOGGLE, "view_scale", 0, false, !before, 3, 25.0f, 0.25f},
        {SET, "view_offsets", 1, false, !before, 3, 25.0f, 0.25f},
        {TOGGLE, "show_state", 0, false, !before, 3, 25.0f, 0.25f},
        {TOGGLE, "show_states", 0, true, before, 3, 25.0f, 0.25f},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.name);
        if (c.type == TOGGLE)
        {
            UI_ActionToggleValue toggle(UI_Action::TOGGLE_VALUE);
            toggle.setName(c.name);
            toggle.setToggle(UI_ActionToggleValue::TOGGLE);
            // The answer is compared as well as the state, so a toggle that is refused but still
            // applied, or taken without effect, fails.
            EXPECT_EQ(dock->handleToggleValue(toggle), c.taken);
        }
        else
        {
            UI_ActionSetValue set(MSG_Address(), c.type);
            set.setName(c.name);
            set.addValue(UT_Value(c.value));
            EXPECT_EQ(dock->handleSetValue(set), c.taken);
        }
        EXPECT_EQ(state->getShowStates(), c.showStates);
        EXPECT_EQ(state->getUnderlayColorIndex(), c.underlayColor);
        EXPECT_FLOAT_EQ(canvas->getScrollX()->getFloat(), c.scrollX);
        EXPECT_FLOAT_EQ(canvas->getScaleX()->getFloat(), c.zoom);
    }
}

TEST_F(WSDock, OperationsBecomeNodeRequests)
{
    OP_Node *a = node("plate", "a");
    OP_Node *g = node("group", "g");
    // Both nodes are icons before recording starts, which is why the request below finds nothing
    // to change.
    a->setIcon(true);
    g->setIcon(true);
    record();

    // Nothing to change: the bloc pair alone.
    WS_Action icons(WS_Action::SET_ALL_ICON);
    dock->handleMessage(&icons);
    EXPECT_EQ(recorder.getEntries().size(), 2u) << recorder.texts();
    EXPECT_EQ(count("beginbloc"), 1u);
    EXPECT_EQ(count("endbloc"), 1u);

    // At the top, leaving the group changes nothing.
    recorder.clear();
    COPUI_Action out(COPUI_Action::NETWORK_PULL_OUT);
    dock->handleMessage(&out);
    EXPECT_TRUE(recorder.getEntries().empty());
    EXPECT_EQ(dock->getNetworkNode(), top);

    // A plain node and one group: one explode.
    project->getSelection()->add(a->getAddress());
    project->getSelection()->add(g->getAddress());
    UI_Action ungroup(UI_Action::UNGROUP);
    dock->handleMessage(&ungroup);
    EXPECT_EQ(count("explodesubnet"), 1u) << recorder.texts();
    // One entry in total, so the plain node in the selection sends no request of its own, and
    // selecting the two nodes was not recorded either.
    EXPECT_EQ(recorder.getEntries().size(), 1u);
}

TEST_F(WSDock, CreationFollowsTheMenuContext)
{
    OP_Node *a = node("plate", "a");
    record();
    // No context: a node at the pointer, with a location.
    OP_ActionCreateNode at(MSG_Address(), OP_ACTION_CREATE_NODE, "filter",
                           OP_ActionCreateNode::NO_MODIFIER);
    dock->handleMessage(&at);
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_EQ(recorder.getEntries()[0].kind, COPUI_RequestRecorder::QUERY);
    EXPECT_NE(recorder.getEntries()[0].text.find("location"), std::string::npos)
        << recorder.getEntries()[0].text;

    // Over a tile with Shift: a replacement.
    recorder.clear();
    // This context is not reset before the Ctrl case, so both the replacement and the branch refer
    // to the same tile.
    WS_NodeMenuContext::set(WS_NodeMenuContext::NODE, a->getAddress());
    OP_ActionCreateNode replace(MSG_Address(), OP_ACTION_CREATE_NODE, "filter",
                                OP_ActionCreateNode::SHIFT);
    dock->handleMessage(&replace);
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_NE(recorder.getEntries()[0].text.find("replace"), std::string::npos)
        << recorder.getEntries()[0].text;

    // Over a tile with Ctrl: fed from its output, branching.
    recorder.clear();
    OP_ActionCreateNode branch(MSG_Address(), OP_ACTION_CREATE_NODE, "filter",
                               OP_ActionCreateNode::CTRL);
    dock->handleMessage(&branch);
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    const std::string &text = recorder.getEntries()[0].text;
    EXPECT_NE(text.find("output"), std::string::npos) << text;
    // The new node's place is not sent when it is fed from a tile, unlike the first case, where
    // the location has to be there.
    EXPECT_EQ(text.find("location"), std::string::npos) << text;
}

// A custom name is checked before anything is sent.
TEST_F(WSDock, CustomNodes)
{
    record();
    EXPECT_FALSE(dock->saveSelectionAsCustom("../grp"));
    EXPECT_FALSE(dock->saveSelectionAsCustom("a/b"));
    // Checked before the good name is tried, so the single save_selection counted below cannot
    // come from a refused one.
    EXPECT_TRUE(recorder.getEntries().empty());
    EXPECT_TRUE(dock->saveSelectionAsCustom("grp"));
    EXPECT_EQ(count("save_selection"), 1u) << recorder.texts();
}

// A display change over many nodes: one request per changed node, all
// inside the one bloc, and one redraw of the network when the bloc ends.
TEST_F(WSDock, ADisplayChangeRedrawsOnceAtTheBlocEnd)
{
    constexpr int N = 2000;
    // Even numbers start as icons and odd ones do not, so exactly half of the nodes need a change.
    for (int i = 0; i < N; ++i)
        node("plate", ("p" + std::to_string(i)).c_str())->setIcon(i % 2 == 0);
    // Messages left from creating the nodes are delivered now, before the recorder is in place.
    MSG_Queue::get()->dispatch(0);
    record();
    WS_Action icons(WS_Action::SET_ALL_ICON);
    dock->handleMessage(&icons);
    // For 2000 nodes that is 1000 changes plus the begin and the end of the bloc, 1002 entries. A
    // request for a node that is already an icon would raise the number.
    ASSERT_EQ(recorder.getEntries().size(), size_t(N / 2 + 2));
    EXPECT_EQ(count("nodeworksheeticonon"), size_t(N / 2));
    // The first and the last entry are skipped, as they are the bloc pair itself; what lies
    // between must be exactly one bloc deep.
    for (size_t i = 1; i + 1 < recorder.getEntries().size(); ++i)
        ASSERT_EQ(recorder.getEntries()[i].blocDepth, 1) << i;

    // Delivered: the tiles follow, the network redraws once.
    COPUI_Request::setRecorder(nullptr);
    WS_Network *network = dock->getNetwork();
    // The network may have redrawn before this point, so the test compares the difference and not
    // the count itself.
    const int before = network->getRedrawCount();
    WS_Action thumbnails(WS_Action::SET_ALL_THUMBNAIL);
    dock->handleMessage(&thumbnails);
    // The redraw count is read only after the queue has been emptied, so that redraws still
    // waiting there are included.
    MSG_Queue::get()->dispatch(0);
    OP_Node *first = *top->beginChildren();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isThumbnail());
    EXPECT_FALSE(first->isIcon());
    EXPECT_EQ(network->getRedrawCount() - before, 1);
}

// An empty "Nodes" clipboard: no node, an empty selection, drawing on.
TEST_F(WSDock, EmptyPasteAddsNothing)
{
    ASSERT_TRUE(COPUI_CopyPaste::start());
    OP_Node *a = node("plate", "a");
    // Something is selected beforehand, so the empty selection at the end is the work of the
    // paste.
    project->getSelection()->add(a->getAddress());
    UI_Action paste(UI_Action::PASTE);
    dock->handleMessage(&paste);
    // The one child is the plate created above.
    EXPECT_EQ(top->getNumChildren(), 1);
    EXPECT_TRUE(project->getSelection()->getAddresses().empty());
    // A paste that returned early with drawing still suspended would leave the worksheet frozen.
    EXPECT_FALSE(dock->getNetwork()->isDrawingSuspended());
    COPUI_CopyPaste::stop();
}

// The menu the context picks, with the context's node current for a tile;
// releasing the menu resets the context.
TEST_F(WSDock, NodeMenuByContext)
{
    OP_Node *a = node("plate", "a");
    RE_Event press(MSG_Address(), RE_Event::KEY_PRESS, nullptr, 0, 0, 0);
    COPUI_NodeMenuStrip *all = dock->chooseNodeMenu(&press);
    ASSERT_NE(dynamic_cast<COPUI_NodeMenuStripAll *>(all), nullptr);
    // With no context set there is no tile to work on, so the full menu has no current node.
    EXPECT_EQ(all->getNode(), nullptr);

    WS_NodeMenuContext::set(WS_NodeMenuContext::NODE, a->getAddress());
    COPUI_NodeMenuStrip *out = dock->chooseNodeMenu(&press);
    ASSERT_NE(dynamic_cast<COPUI_NodeMenuStripOutput *>(out), nullptr);
    EXPECT_EQ(out->getNode(), a);
    EXPECT_TRUE(out->isCtrlAllowed());
    EXPECT_TRUE(out->isShiftAllowed());
    // Without an event a tile gives no menu.
    EXPECT_EQ(dock->chooseNodeMenu(nullptr), nullptr);

    // The event passed is the earlier key press; the reset does not depend on its being a release.
    dock->releaseMenu(press);
    EXPECT_EQ(WS_NodeMenuContext::getKind(), WS_NodeMenuContext::NONE);
}

} // namespace
