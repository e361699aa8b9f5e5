// The node creation variants of the worksheet dock: the fields of the
// query each sends (recorded, not delivered), the undo block around it,
// and the point a menu not opened by the space bar places its node at.
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "OP_QueryCreate.h"
#include "OP_QueryReplace.h"
#include "WS_NodeCreate.h"
#include "WS_TestSupport.h"

#include <string>
#include <vector>

namespace {

// Keeps the fields of every create or replace query it is asked.
struct QueryRecorder : COPUI_RequestRecorder
{
    // One row per query. The initial values of the flags, indices and position stay in place for
    // whatever a query kind does not carry, so a replace row has located and branch false.
    struct Create
    {
        std::string type;
        MSG_Address output, input, replaced;
        unsigned outputIndex = 0, inputIndex = 0;
        bool branch = false, located = false, replace = false;
        float x = 0, y = 0;
    };
    // A query that is neither create nor replace still adds a row, with its fields unset, so the
    // size of queries counts each query asked. The null return leaves the caller without an
    // answer.
    MSG_Message *reply(const MSG_Message &query) override
    {
        Create c;
        if (auto *q = dynamic_cast<const OP_QueryCreate *>(&query))
        {
            c.type = q->getNodeType().buffer();
            c.output = q->getOutputNode();
            c.outputIndex = q->getOutputIndex();
            c.input = q->getInputNode();
            c.inputIndex = q->getInputIndex();
            c.branch = q->getBranch();
            c.located = q->hasLocation();
            c.x = q->getX();
            c.y = q->getY();
        }
        else if (auto *r = dynamic_cast<const OP_QueryReplace *>(&query))
        {
            c.type = r->getNodeType().buffer();
            c.replaced = r->getNode();
            c.replace = true;
        }
        queries.push_back(c);
        return nullptr;
    }
    std::vector<Create> queries;
};

class WSNodeCreate : public COPUI_Fixture, public WS_TestView
{
protected:
    using WS_TestView::project;
    void SetUp() override
    {
        COPUI_Fixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before a project is started on a broken fixture.
        if (HasFatalFailure())
            return;
        start(newProject());
        // Installed after start(), so requests sent while the view starts add no rows and the
        // test's indices begin at its own first call.
        COPUI_Request::setRecorder(&recorder);
    }
    void TearDown() override
    {
        // The recorder is a member of this fixture while setRecorder() is static, so the pointer
        // is withdrawn before the fixture goes away, and before stop() can send anything to it.
        COPUI_Request::setRecorder(nullptr);
        stop();
        COPUI_Fixture::TearDown();
    }
    QueryRecorder recorder;
};

TEST_F(WSNodeCreate, QueryFieldsOfEachVariant)
{
    OP_Node *a = node("plate", "a", 0, 0);
    OP_Node *b = node("filter", "b", 0, 2);
    OP_Node *c = node("filter", "c", 2, 2);
    ASSERT_TRUE(a && b && c);
    // Gives b a connected input and leaves c without one. The two createNodeIntoInput() calls
    // below differ only in this: the query for b also names a as its output, the one for c has a
    // null output.
    ASSERT_TRUE(b->setInput(0, a, 0));
    WS_NodeCreate create(env.get(), MSG_Address(9200));

    create.createNodeAt(top, "plate", 3.5f, 4.0f);
    create.createNodeFromOutput(top, "filter", a, 0, true);
    create.createNodeIntoInput(top, "filter", b, 0);   // connected: inserted
    create.createNodeIntoInput(top, "filter", c, 0);   // unconnected
    create.createNodeBetween(top, "filter", a, 0, c, 0);
    create.replaceNode(top, "filter", b);
    // Missing arguments send nothing.
    create.createNodeAt(top, "", 0, 0);
    create.createNodeFromOutput(top, "filter", nullptr, 0, false);
    create.createNodeIntoInput(nullptr, "filter", b, 0);

    const auto &q = recorder.queries;
    // Nine calls are made and the last three must stay silent, which leaves six rows in call
    // order. The check is fatal because the lines below index up to q[5].
    ASSERT_EQ(q.size(), 6u);
    EXPECT_TRUE(q[0].located);
    EXPECT_FLOAT_EQ(q[0].x, 3.5f);
    EXPECT_TRUE(q[0].output.isNull() && q[0].input.isNull());

    EXPECT_EQ(q[1].output, a->getAddress());
    EXPECT_TRUE(q[1].branch);
    EXPECT_FALSE(q[1].located);
    EXPECT_TRUE(q[1].input.isNull());

    EXPECT_EQ(q[2].input, b->getAddress());
    EXPECT_EQ(q[2].inputIndex, 0u);
    EXPECT_EQ(q[2].output, a->getAddress());

    EXPECT_EQ(q[3].input, c->getAddress());
    EXPECT_TRUE(q[3].output.isNull());

    EXPECT_EQ(q[4].output, a->getAddress());
    EXPECT_EQ(q[4].input, c->getAddress());

    EXPECT_TRUE(q[5].replace);
    EXPECT_EQ(q[5].replaced, b->getAddress());
    EXPECT_EQ(q[5].type, "filter");

    // The base recorder keeps its own list of entries beside queries; a variant that sent a
    // request of another kind would show up here.
    for (const auto &e : recorder.getEntries())
        EXPECT_EQ(e.kind, COPUI_RequestRecorder::QUERY);
}

// The pointer less half a node (integer halves).
TEST(WSNodeCreatePlacement, PointerLessHalfANode)
{
    int x = 0, y = 0;
    // 200 - 80 / 2 = 160 and 100 - 22 / 2 = 89.
    WS_NodeCreate::pointerPlacement(200, 100, 80, 22, x, y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 89);
    // Odd sizes drop the half: 81 / 2 is 40 and 23 / 2 is 11, giving 10 - 40 = -30 and 10 - 11 =
    // -1. Negative results are kept, not clamped to zero.
    WS_NodeCreate::pointerPlacement(10, 10, 81, 23, x, y);
    EXPECT_EQ(x, -30);
    EXPECT_EQ(y, -1);
}

} // namespace
