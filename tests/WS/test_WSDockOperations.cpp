// The worksheet dock's node operations and node-menu context: the menu a
// context picks, the first space press winning, and the requests that the
// display modes, ungrouping and leaving a group send (recorded).
#include "COPUI_RequestRecorder.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "OP_Selection.h"
#include "WS_DockOperations.h"
#include "WS_NodeMenuContext.h"
#include "WS_TestSupport.h"

#include <string>

namespace {

// Checks which node menu a context picks, that the first space press holds, and which requests the
// dock operations send. The context tests call static functions, and the stored press is shared
// state that has to be reset around each use. The operation tests build nodes in a test project,
// call WS_DockOperations and then read a recorder installed in COPUI_Request. The recorder keeps
// each request's text, kind, sender and target, so the tests judge what was asked for rather than
// what became of the nodes.
typedef WS_NodeMenuContext C;

TEST(WSNodeMenuContext, MenuByContext)
{
    struct Case
    {
        // A plain int, so that the table can also pass 5, 6 and 8: the first two still give the
        // full menu, 8 gives none.
        int kind;
        bool event, outputs, found, connected;
        // From here on the fields are expected results; the kind and the four flags above are the
        // arguments of choose().
        int variant, ctrl, shift;
        bool current;
    } cases[] = {
        {C::NODE, true, true, true, false, C::MENU_OUTPUT, C::ALLOWED, C::ALLOWED, true},
        {C::NODE, true, false, true, false, C::MENU_NONE, C::ALLOWED, C::ALLOWED, true},
        {C::NODE, false, true, true, false, C::NO_MENU, C::UNCHANGED, C::UNCHANGED, false},
        {C::WIRE, true, false, true, true, C::MENU_INSERT, C::FORBIDDEN, C::FORBIDDEN, false},
        {C::WIRE, true, false, true, false, C::MENU_INPUT, C::FORBIDDEN, C::FORBIDDEN, false},
        {C::WIRE, true, false, false, true, C::NO_MENU, C::UNCHANGED, C::UNCHANGED, false},
        {C::INPUT, true, false, true, false, C::MENU_INPUT, C::FORBIDDEN, C::FORBIDDEN, false},
        {C::OUTPUT, true, false, true, false, C::MENU_OUTPUT, C::ALLOWED, C::FORBIDDEN, false},
        {C::CANVAS, false, false, false, false, C::MENU_ALL, C::UNCHANGED, C::UNCHANGED, false},
        {5, true, false, false, false, C::MENU_ALL, C::UNCHANGED, C::UNCHANGED, false},
        {6, true, false, false, false, C::MENU_ALL, C::UNCHANGED, C::UNCHANGED, false},
        {C::NONE, true, false, false, false, C::MENU_ALL, C::UNCHANGED, C::UNCHANGED, false},
        {8, true, false, false, false, C::NO_MENU, C::UNCHANGED, C::UNCHANGED, false},
    };
    for (const Case &c : cases)
    {
        const C::Choice got = C::choose(c.kind, c.event, c.outputs, c.found, c.connected);
        EXPECT_EQ(got.variant, c.variant) << c.kind;
        EXPECT_EQ(got.ctrlMode, c.ctrl) << c.kind;
        EXPECT_EQ(got.shiftMode, c.shift) << c.kind;
        EXPECT_EQ(got.currentNode, c.current) << c.kind;
    }
}

// A space press over a wire, then over a tile, keeps the wire until reset.
TEST(WSNodeMenuContext, FirstSpaceWinsUntilReset)
{
    // The press is kept in static state, so one left by earlier code would make the first set()
    // below be ignored.
    C::reset();
    EXPECT_EQ(C::getKind(), C::NONE);
    const MSG_Address wire(9001);
    const MSG_Address tile(9002);
    C::set(C::WIRE, wire);
    // Ignored as a whole: neither the kind nor the address of the tile may replace those of the
    // wire.
    C::set(C::NODE, tile);
    EXPECT_EQ(C::getKind(), C::WIRE);
    EXPECT_EQ(C::getAddress(), wire);
    C::reset();
    C::set(C::NODE, tile);
    EXPECT_EQ(C::getKind(), C::NODE);
    EXPECT_EQ(C::getAddress(), tile);
    // Leaves no press behind for whatever runs next in this process.
    C::reset();
}

// Joins the request fixture to a worksheet test view, and records the requests sent between SetUp
// and TearDown. Tests make nodes with node() under top and read the recorder afterwards.
class WSDockOperations : public COPUI_Fixture, public WS_TestView
{
protected:
    using WS_TestView::project;
    void SetUp() override
    {
        // A fatal failure in the base only returns from the base's own function, hence the check
        // that follows before the view is started.
        COPUI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        start(newProject());
        // Installed after start(), so requests sent while the view starts are not counted by the
        // tests.
        COPUI_Request::setRecorder(&recorder);
    }
    void TearDown() override
    {
        // COPUI_Request holds a pointer to a member of this fixture, so it is taken out before the
        // fixture dies, and before stop() can add entries. GoogleTest runs this even when SetUp
        // returned early.
        COPUI_Request::setRecorder(nullptr);
        stop();
        COPUI_Fixture::TearDown();
    }
    // Counts the entries that contain the word anywhere in their text; an entry with the word
    // twice still counts once.
    size_t count(const char *word) const
    {
        size_t n = 0;
        for (const auto &e : recorder.getEntries())
            n += e.text.find(word) != std::string::npos;
        return n;
    }
    COPUI_RequestRecorder recorder;
    // The address the operations are given as their own; it should come back as the sender of what
    // they post.
    const MSG_Address dock{9003};
};

// Nothing to change: only the bloc pair. Changes: one request each, inside.
TEST_F(WSDockOperations, DisplayModesPostOnlyChanges)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("plate", "b", 2, 0);
    a->setIcon(true);
    b->setIcon(true);
    WS_DockOperations ops(dock);
    // The second argument is the wanted thumbnail state, the third the wanted icon state. Both
    // nodes already show icons and no thumbnails, so no node request is due.
    ops.setAllDisplay(top, false, true);
    ASSERT_EQ(recorder.getEntries().size(), 2u) << recorder.texts();
    EXPECT_EQ(count("beginbloc"), 1u);
    EXPECT_EQ(count("endbloc"), 1u);
    EXPECT_EQ(recorder.getEntries()[0].sender, dock);

    // Drops the first pair, so that the sizes and positions below belong to the second call alone.
    recorder.clear();
    b->setThumbnail(true);
    ASSERT_TRUE(b->isThumbnail());
    ops.setAllDisplay(top, false, false);
    // a: its icon off; b: its thumbnail off, and its icon when it shows one.
    const size_t bIcon = b->isIcon() ? 1 : 0;
    // Four are the opening, a's icon, b's thumbnail and the closing; a fifth comes only if b still
    // counts as showing an icon.
    ASSERT_EQ(recorder.getEntries().size(), 4u + bIcon) << recorder.texts();
    EXPECT_EQ(count("nodeworksheeticonoff"), 1u + bIcon);
    EXPECT_EQ(count("nodeworksheetthumbnailoff"), 1u);
    EXPECT_NE(recorder.getEntries().front().text.find("beginbloc"), std::string::npos);
    EXPECT_NE(recorder.getEntries().back().text.find("endbloc"), std::string::npos);
    // Entry 0 opens the bloc, so entry 1 is the first node request, and it concerns a, the node
    // made first.
    EXPECT_EQ(recorder.getEntries()[1].target, a->getAddress());
}

// Over many nodes: one request per changed node, all inside one bloc.
TEST_F(WSDockOperations, DisplayModeOverManyNodes)
{
    const int n = 2000;
    for (int k = 0; k < n; ++k)
    {
        // Lays the nodes out 50 to a row: k = 1999 lands at (49, 39).
        OP_Node *c = node("plate", nullptr, float(k % 50), float(k / 50));
        ASSERT_NE(c, nullptr);
        if (k % 2)
            c->setThumbnail(true);
    }
    WS_DockOperations(dock).setAllDisplay(top, true, false);
    // The 1000 odd nodes have a thumbnail already; the 1000 even ones need a request, and the pair
    // around them makes 1002. The exact total leaves no room for icon requests.
    EXPECT_EQ(recorder.getEntries().size(), size_t(n / 2 + 2));
    EXPECT_EQ(count("beginbloc"), 1u);
    EXPECT_EQ(count("nodeworksheetthumbnailon"), size_t(n / 2));
}

TEST_F(WSDockOperations, UngroupAndPullOut)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *g = node("group", "g", 2, 0);
    OP_Node *b = node("plate", "b", 4, 0);
    ASSERT_TRUE(g);
    WS_DockOperations ops(dock);
    // The plates in the list are passed over, so the result counts only the group.
    EXPECT_EQ(ops.explodeGroups(top, {a, g, b}), 1);
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_NE(recorder.getEntries()[0].text.find("explodesubnet"), std::string::npos);
    // The request goes to the network that holds the group, not to the group itself.
    EXPECT_EQ(recorder.getEntries()[0].target, top->getAddress());

    // Nodes in the top network have nowhere to go, which is null; those in g would move to top.
    EXPECT_EQ(WS_DockOperations::pullOutTarget(top), nullptr);
    EXPECT_EQ(WS_DockOperations::pullOutTarget(g), top);
}

// A selection around an outside node would close a loop: refused with
// nothing sent and the selection kept; a sound one is queried.
TEST_F(WSDockOperations, GroupingRefusesLoops)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 0, 2);
    OP_Node *c = node("filter", "c", 0, 4);
    // Builds the chain a to b to c. With a and c grouped and b left out, the group would both feed
    // b and be fed by it.
    ASSERT_TRUE(b->setInput(0, a, 0));
    ASSERT_TRUE(c->setInput(0, b, 0));
    OP_Selection *selection = project->getSelection();
    selection->add(a->getAddress());
    selection->add(c->getAddress());
    WS_DockOperations ops(dock);
    EXPECT_FALSE(ops.createGroup(top, project));
    EXPECT_TRUE(recorder.getEntries().empty()) << recorder.texts();
    EXPECT_EQ(selection->getAddresses().size(), 2u);
    EXPECT_STREQ(WS_DockOperations::theLoopMessage,
                 "Couldn't create group node: Currently selected nodes would create a loop");

    // With b inside as well, the whole chain is in the group and no wire leaves it and comes back.
    selection->add(b->getAddress());
    ops.createGroup(top, project);
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_EQ(recorder.getEntries()[0].kind, COPUI_RequestRecorder::QUERY);
    EXPECT_NE(recorder.getEntries()[0].text.find("createsubnet"), std::string::npos);
    // No reply: the selection stays.
    EXPECT_EQ(selection->getAddresses().size(), 3u);
}

} // namespace
