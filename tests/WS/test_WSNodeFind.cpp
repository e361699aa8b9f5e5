// The searches of "Find Nodes" over the displayed network's direct
// children and the pick of a result.
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "OP_Selection.h"
#include "UT_Error.h"
#include "WS_NodeFind.h"
#include "WS_TestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Names;

class WSNodeFind : public COPUI_Fixture, public WS_TestView
{
protected:
    using WS_TestView::project;
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        if (HasFatalFailure())
            return;
        start(newProject());
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the view and its project stop while the base fixture is still
        // up.
        stop();
        COPUI_Fixture::TearDown();
    }
};

TEST_F(WSNodeFind, ByNameTypeAndCategory)
{
    node("plate", "Back", 0, 0);
    node("plate", "bath", 2, 0);
    node("filter", "BLUR1", 4, 0);
    OP_Node *g = node("group", "g", 6, 0);
    ASSERT_TRUE(g);
    // Created inside g, so it matches "ba*" and type "plate" but must be missing from each search
    // of top.
    node("plate", "ball", 0, 0, g);

    // A pattern has to cover the whole name, and case is ignored: "b?" wants exactly two
    // characters and so finds nothing, while "[bx]lur1" finds "BLUR1". An empty pattern finds no
    // node rather than all of them.
    struct Case
    {
        const char *pattern;
        Names found;
    } cases[] = {
        {"ba*", {"Back", "bath"}},
        {"BA*", {"Back", "bath"}},
        {"b*", {"Back", "bath", "BLUR1"}},
        {"ba?k", {"Back"}},
        {"b?", {}},
        {"[bx]lur1", {"BLUR1"}},
        {"", {}},
        {"ball", {}},   // inside the group, not a direct child
    };
    // In the network's child order, whatever it is; compared as sets.
    auto sorted = [](Names n) {
        // Sorts a by-value copy. The byte order puts "BLUR1" before "Back", which does no harm as
        // both sides go through the same sort.
        std::sort(n.begin(), n.end());
        return n;
    };
    for (const Case &c : cases)
        EXPECT_EQ(sorted(WS_NodeFind::byName(top, c.pattern)), sorted(c.found)) << c.pattern;

    // A type must match in full: "plat" finds nothing although "plate" starts with it. Searching g
    // itself does reach "ball".
    EXPECT_EQ(sorted(WS_NodeFind::byType(top, "plate")), sorted({"Back", "bath"}));
    EXPECT_EQ(WS_NodeFind::byType(top, "plat"), Names{});
    EXPECT_EQ(WS_NodeFind::byType(g, "plate"), Names{"ball"});

    const OP_Node *blur = top->findChild("BLUR1");
    ASSERT_TRUE(blur && blur->getOperator());
    // The label is read from the node's operator, so the test does not depend on its wording.
    const std::string label = blur->getOperator()->getLabel().buffer();
    EXPECT_EQ(WS_NodeFind::byCategory(top, {label}), Names{"BLUR1"});
    EXPECT_EQ(WS_NodeFind::byCategory(top, {"No Such Label"}), Names{});
}

TEST(WSNodeFindStatus, ByStatus)
{
    typedef WS_NodeFind F;
    // Each status looks only at its own flag or severity. IN_WARNING holds for WARNING alone, so
    // the higher severities ABORT and FATAL do not count as warnings too. In the last row all
    // flags are set, yet status 7 matches nothing.
    struct Case
    {
        int status;
        bool animated, pinned, cloned;
        int severity;
        bool has;
    } cases[] = {
        {F::ANIMATED, true, false, false, 0, true},
        {F::ANIMATED, false, false, true, 0, false},
        {F::PINNED, false, true, false, 0, true},
        {F::CLONED, false, false, true, 0, true},
        {F::IN_ERROR, false, false, false, UT_Error::ABORT, true},
        {F::IN_ERROR, false, false, false, UT_Error::WARNING, false},
        {F::IN_WARNING, false, false, false, UT_Error::WARNING, true},
        {F::IN_WARNING, false, false, false, UT_Error::ABORT, false},
        {F::IN_WARNING, false, false, false, UT_Error::FATAL, false},
        {7, true, true, true, 3, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(F::hasStatus(c.status, c.animated, c.pinned, c.cloned, c.severity), c.has)
            << c.status << " " << c.severity;
}

// A clone and its original are both listed; a pick selects exactly one.
TEST_F(WSNodeFind, ClonedAndPick)
{
    OP_Node *a = node("plate", "a", 0, 0);
    node("plate", "b", 2, 0);
    network->cloneNode(a->getAddress());
    dispatch();
    // Counted after dispatch(): a, b and the clone make three.
    ASSERT_EQ(top->getNumChildren(), 3);
    const Names cloned = WS_NodeFind::byStatus(top, WS_NodeFind::CLONED);
    ASSERT_EQ(cloned.size(), 2u);
    // Neither the clone's name nor the order of the results is assumed, only that a is one of the
    // two.
    EXPECT_TRUE(cloned[0] == "a" || cloned[1] == "a");
    EXPECT_EQ(WS_NodeFind::byStatus(top, WS_NodeFind::IN_ERROR), Names{});

    OP_Selection *selection = project->getSelection();
    // With a selected beforehand, a pick that merely added b would leave two addresses and fail
    // the count below.
    selection->add(a->getAddress());
    ASSERT_TRUE(WS_NodeFind::pick(top, project, "b"));
    ASSERT_EQ(selection->getAddresses().size(), 1u);
    EXPECT_TRUE(selection->contains(top->findChild("b")->getAddress()));
    // A name without a node makes pick() return false, and the count of one shows that the
    // selection was not cleared on the way.
    EXPECT_FALSE(WS_NodeFind::pick(top, project, "nobody"));
    EXPECT_EQ(selection->getAddresses().size(), 1u);
}

} // namespace
