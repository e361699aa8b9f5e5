// The clip editor's state on a project: the clip nodes it finds and
// follows, the strip toggle as a request to the node, the saved view and
// its restore, the geometry from the view scale, and the state without a
// project.

#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_Request.h"
#include "MSG_Queue.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "PJ_Settings.h"
#include "SI_Notify.h"
#include "SI_State.h"
#include "TL_State.h"
#include "TL_TestSupport.h"
#include "UI_ActionSetValue.h"
#include "UI_ActionToggleValue.h"
#include "UI_ScrollValue.h"
#include "UI_Value.h"
#include "UT_StrStream.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs a TL_State on the fixture's project and watches it from outside through a state listener
// that counts its notices. Changes to nodes and settings reach the state as messages, so the tests
// call dispatch() between a change and its check. Requests going the other way, from the state to
// a node, are either caught by a recorder or delivered. The saved view is tested by feeding lines
// in as actions and reading the text that saveState() writes.
class TLState : public TL_Fixture
{
protected:
    void SetUp() override
    {
        TL_Fixture::SetUp();
        // Made once the message system runs, so that it has an address.
        listener = std::make_unique<TEST_StateListener>();
    }
    void TearDown() override
    {
        // The recorder is a local of the test that installs it, so the pointer must not stay set
        // after that test, even when an ASSERT ends it early.
        COPUI_Request::setRecorder(nullptr);
        // The state tells its listeners when it is destroyed, so it has to go while the listener
        // still exists.
        state.reset();
        listener.reset();
        TL_Fixture::TearDown();
    }
    void makeState()
    {
        state = std::make_unique<TL_State>(env.get());
        // The listener joins after construction, so whatever the constructor announces is not
        // counted and a test can expect exactly 1 after its first change.
        state->addListener(listener->getAddress());
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const TL_State::Entry &e : state->getNodeEntries())
            out.push_back(e.node->getName().buffer());
        return out;
    }
    // Returns the view as saveState() writes it. An untouched stream may give a null string, which
    // std::string cannot be built from, so null becomes "".
    static std::string saved(TL_State &s)
    {
        UT_StrStream os;
        EXPECT_TRUE(s.saveState(0, os));
        return os.getString() ? os.getString() : "";
    }
    // Takes the path of a line in a saved state: the name and its words become an action, and the
    // action's dynamic type picks handleToggle() or handleSetValue(). The result tells whether the
    // state accepted the line; "view_scale_y", for one, gives false.
    static bool restore(TL_State &s, const char *name, std::vector<const char *> words)
    {
        std::unique_ptr<UI_Action> action(SI_State::actionForLine(name, words));
        if (auto *toggle = dynamic_cast<UI_ActionToggleValue *>(action.get()))
            return s.handleToggle(*toggle);
        return s.handleSetValue(*dynamic_cast<UI_ActionSetValue *>(action.get()));
    }

    // Declared before the state so that the state is destroyed first, members being destroyed in
    // reverse order.
    std::unique_ptr<TEST_StateListener> listener;
    std::unique_ptr<TL_State> state;
};

TEST_F(TLState, ScanFindsClipNodesThroughGroups)
{
    clip("c1");
    OP_Node *g = group("g");
    clip("inner", g);
    plate("p");
    clip("c2");
    makeState();
    // Children in the network's order (by name), depth first.
    EXPECT_EQ(names(), (std::vector<std::string>{"c1", "c2", "inner"}));
    // By name the top level reads c1, c2, g, p. The plate p is skipped and g only leads to its
    // child, which is why "inner" comes last although it was made before c2.
    EXPECT_FALSE(state->isClipNode(g)) << "the group itself is no entry";
    EXPECT_TRUE(state->isClipNode(top->findChild("c1")));
    EXPECT_FALSE(state->isClipNode(nullptr));

    // Nodes added later: a plain node changes nothing and tells nothing.
    dispatch();
    // The dispatch above has delivered the notices still waiting from the setup, so the count from
    // here on belongs to p2 alone.
    listener->myChanged = 0;
    plate("p2");
    dispatch();
    EXPECT_EQ(listener->myChanged, 0);
    EXPECT_EQ(state->getNodeEntries().size(), 3u);
    // A clip node added inside the group is appended and announced.
    clip("late", g);
    dispatch();
    EXPECT_EQ(listener->myChanged, 1);
    EXPECT_EQ(names().back(), "late");

    // Deleting an entry drops it; deleting the group drops its nodes.
    listener->myChanged = 0;
    OP_Node *c1 = top->findChild("c1");
    // removeChild() only takes the node out of the network; deleting it is left to the caller.
    top->removeChild(c1);
    delete c1;
    dispatch();
    EXPECT_EQ(names(), (std::vector<std::string>{"c2", "inner", "late"}));
    // At least one notice is required, since a deletion may be announced more than once.
    EXPECT_GE(listener->myChanged, 1);
    top->removeChild(g);
    delete g;
    dispatch();
    // Both "inner" and "late" lived in the group, so only c2 is left.
    EXPECT_EQ(names(), (std::vector<std::string>{"c2"}));
}

TEST_F(TLState, StripToggleIsARequestToTheNode)
{
    OP_Node *c = clip("c1");
    // Set and dispatched before the state exists, so the 1 read below can only come from the state
    // reading the node when it starts.
    c->setTimeline(true);
    dispatch();
    makeState();
    UI_Value *strip = state->getStripValue(c->getAddress());
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getInt(), 1) << "the value starts as the node's flag";

    COPUI_RequestRecorder recorder;
    COPUI_Request::setRecorder(&recorder);
    // setInt() alone sends nothing. The reason given to changed() decides: UI_VALUE_ACTIVE marks a
    // change still going on, UI_VALUE_CHANGED the final one that becomes a request.
    strip->setInt(0);
    strip->changed(nullptr, UI_VALUE_ACTIVE);
    dispatch();
    EXPECT_TRUE(recorder.getEntries().empty()) << "only a final change is sent";
    strip->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_EQ(recorder.getEntries()[0].kind, COPUI_RequestRecorder::POST);
    EXPECT_EQ(recorder.getEntries()[0].text, "op_action nodetimelinestripoff");
    EXPECT_EQ(recorder.getEntries()[0].target, c->getAddress());
    EXPECT_TRUE(c->isTimeline()) << "nothing writes the node's flag directly";

    // Delivered, the node's flag changes and its notice comes back.
    COPUI_Request::setRecorder(nullptr);
    listener->myChanged = 0;
    // The first request was recorded and never reached the node, so the same change is made again
    // now that requests are delivered.
    strip->setInt(0);
    strip->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    EXPECT_FALSE(c->isTimeline());
    EXPECT_EQ(listener->myChanged, 1);
    // A change made on the node is mirrored by the value.
    c->setTimeline(true);
    dispatch();
    EXPECT_EQ(strip->getInt(), 1);
    EXPECT_TRUE(c->isTimeline()) << "the mirrored value sends nothing back";
}

TEST_F(TLState, SavedViewAndRestore)
{
    makeState();
    EXPECT_EQ(saved(*state), "") << "a default view saves nothing";
    EXPECT_TRUE(restore(*state, "thumbnail_display", {"true"}));
    EXPECT_TRUE(state->getThumbnailDisplay());
    EXPECT_EQ(listener->myChanged, 1);
    EXPECT_EQ(saved(*state), "thumbnail_display: true;\n");

    UI_Value ox(0.0f), oy(0.0f);
    UI_ScrollValue scale(0.01f, 0.1f, 0.0f, 1.0f);
    scale.setFloat(1.0f);
    state->setViewOffsetXValue(&ox);
    state->setViewOffsetYValue(&oy);
    state->setViewScaleValue(&scale);
    // "view_offset" sets both axes, while the _x and _y forms below must leave the other axis
    // alone. The steps go (120, 8), (120, 3), (7, 3) and back to (120, 3), which is what gets
    // saved.
    EXPECT_TRUE(restore(*state, "view_offset", {"120", "8"}));
    EXPECT_TRUE(restore(*state, "view_scale_x", {"0.5"}));
    EXPECT_FLOAT_EQ(ox.getFloat(), 120.0f);
    EXPECT_FLOAT_EQ(oy.getFloat(), 8.0f);
    EXPECT_FLOAT_EQ(scale.getFloat(), 0.5f);
    EXPECT_TRUE(restore(*state, "view_offset_y", {"3"}));
    EXPECT_FLOAT_EQ(oy.getFloat(), 3.0f);
    EXPECT_TRUE(restore(*state, "view_offset_x", {"7"}));
    EXPECT_FLOAT_EQ(ox.getFloat(), 7.0f);
    EXPECT_FLOAT_EQ(oy.getFloat(), 3.0f);
    EXPECT_TRUE(restore(*state, "view_offset_x", {"120"}));
    EXPECT_FALSE(restore(*state, "view_scale_y", {"2"}));
    // The order of the saved lines is fixed and does not follow the order of the changes:
    // thumbnail_display was set first but is written last. The two offsets share one line.
    EXPECT_EQ(saved(*state),
              "view_offset: 120 3;\nview_scale_x: 0.5;\nthumbnail_display: true;\n");
    // The three values are locals of this test and the state lives on until TearDown(), so they
    // are detached before they go out of scope.
    state->setViewOffsetXValue(nullptr);
    state->setViewOffsetYValue(nullptr);
    state->setViewScaleValue(nullptr);
    EXPECT_FLOAT_EQ(state->getViewScaleX(), 1.0f) << "a missing value reads as 1";
}

TEST_F(TLState, GeometryFollowsTheViewScale)
{
    makeState();
    int w = 0, h = 0;
    // With no scale value attached the state works at scale 1, and the cell size is there before
    // the first updateGeometry().
    state->getCellSize(w, h);
    EXPECT_EQ(w, 60);
    EXPECT_EQ(h, 45);
    UI_ScrollValue scale(0.01f, 0.1f, 0.0f, 1.0f);
    scale.setFloat(1.0f);
    state->setViewScaleValue(&scale);
    state->updateGeometry();
    EXPECT_EQ(state->getGap(), 16);
    // The pitch is the distance from one column to the next, cell plus gap: 60 + 16 = 76.
    EXPECT_EQ(state->getPitch(), 76);
    EXPECT_EQ(listener->myChanged, 1);
    state->updateGeometry();
    EXPECT_EQ(listener->myChanged, 1) << "no change, no notice";

    scale.setFloat(0.25f);
    state->updateGeometry();
    state->getCellSize(w, h);
    // The width does not shrink in proportion: a quarter of 60 would be 15, yet the cell is 18
    // wide. The height does, 45 * 0.25 = 11.25 giving 11.
    EXPECT_EQ(w, 18);
    EXPECT_EQ(h, 11);
    EXPECT_EQ(state->getGap(), 1);
    state->getThumbnailSize(w, h);
    EXPECT_EQ(w, 0) << "the project has no factor below 0.25";
    EXPECT_EQ(listener->myChanged, 2);

    // The project's thumbnail size drives the cells.
    project->getSettings()->setThumbnailSize(80, 60);
    dispatch();
    // Back at scale 1 the cell equals the project's thumbnail size, so the new 80 x 60 shows
    // directly.
    scale.setFloat(1.0f);
    state->updateGeometry();
    state->getCellSize(w, h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 60);
    state->setViewScaleValue(nullptr);
}

TEST_F(TLState, WithoutAProjectOrAfterClose)
{
    clip("c1");
    makeState();
    ASSERT_EQ(state->getNodeEntries().size(), 1u);
    // The close notice is handed straight to the state while the environment stays alive, so the
    // test can still ask the environment whether the state has left its listeners.
    COPUI_Notify close(env->getAddress(), COPUI_Notify::ENVIRONMENT_CLOSE);
    // handleMessage() returns an object that the caller owns; deleting null is harmless.
    delete state->handleMessage(&close);
    EXPECT_TRUE(state->getNodeEntries().empty());
    EXPECT_EQ(state->getEnvironment(), nullptr);
    EXPECT_FALSE(env->hasListener(state->getAddress()));
    EXPECT_EQ(listener->myChanged, 1) << "the views hear the list emptied";
    state->updateGeometry();
    EXPECT_EQ(listener->myChanged, 1) << "no project, no geometry";
    // The project's network still exists and gains a clip node, but the state no longer follows
    // it.
    clip("c2");
    dispatch();
    EXPECT_TRUE(state->getNodeEntries().empty());

    TL_State none(nullptr);
    EXPECT_TRUE(none.getNodeEntries().empty());
    int w = 0, h = 0;
    EXPECT_FALSE(none.getProjectThumbnailSize(w, h));
}

TEST_F(TLState, DragListAndDeletion)
{
    makeState();
    MSG_Address a = clip("c1")->getAddress(), b = clip("c2")->getAddress();
    MSG_Address first;
    // Setting the node before the drag is active is not lost: getFirstDragNode() merely withholds
    // it until setDragActive(true), then returns a.
    state->setDragNode(a);
    EXPECT_FALSE(state->getFirstDragNode(first)) << "not while no drag is active";
    state->setDragActive(true);
    ASSERT_TRUE(state->getFirstDragNode(first));
    EXPECT_EQ(first, a);
    state->setDragNode(b);
    EXPECT_EQ(state->getDragNodes(), std::vector<MSG_Address>{b}) << "the first is replaced";
    state->clearDragNodes();
    // The drag is still active here, so it is the empty list that makes this fail.
    EXPECT_FALSE(state->getFirstDragNode(first));

    // Its listeners hear the state go.
    state.reset();
    EXPECT_EQ(listener->myDeleted, 1);
}

} // namespace
