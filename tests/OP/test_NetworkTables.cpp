// The children and exported ports of a network, as the group keeps them.

#include "OP_ChildTable.h"
#include "OP_Operator.h"
#include "OP_PortExports.h"
#include "OP_TestNetwork.h"
#include "UT_CharString.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The nodes are built with no parent, so the table or port list in a test is the only thing
// grouping them. myNodes owns them; the tables are given plain pointers, and as locals of the test
// body they are gone before TearDown deletes the nodes.
class OPNetworkTables : public OP_NodeFixture
{
protected:
    void SetUp() override
    {
        OP_NodeFixture::SetUp();
        myOp.reset(new OP_Operator("blur", "Blur", nullptr, nullptr, "COP_Blur", 1, 2, 1, 1, 0));
    }
    void TearDown() override
    {
        // The nodes hold the operator they were made from, so they go before it.
        myNodes.clear();
        myOp.reset();
        OP_NodeFixture::TearDown();
    }
    OP_TestNode *make(const char *name)
    {
        // The pointer handed out stays valid when the vector grows, because only the unique_ptr
        // moves and not the node.
        myNodes.emplace_back(new OP_TestNode(name, nullptr, myOp.get()));
        return myNodes.back().get();
    }
    static std::string names(const OP_ChildTable &table)
    {
        std::string all;
        for (auto it = table.begin(); it != table.end(); ++it)
            all += (all.empty() ? "" : " ") + std::string((*it)->getName().buffer());
        return all;
    }
    static std::string names(const std::vector<OP_Node *> &nodes)
    {
        std::string all;
        for (const OP_Node *node : nodes)
            all += (all.empty() ? "" : " ") + std::string(node->getName().buffer());
        return all;
    }

    std::unique_ptr<OP_Operator> myOp;
    std::vector<std::unique_ptr<OP_TestNode>> myNodes;
};

TEST_F(OPNetworkTables, WalksInNameOrderAndFindsByNameAfterRenames)
{
    OP_ChildTable table;
    OP_TestNode *c = make("c");
    OP_TestNode *a = make("a");
    OP_TestNode *b = make("b");
    // The casts give the braced list a single element type. The order c, a, b is deliberately
    // unsorted, so the sorted result below must come from the table.
    for (OP_Node *node : {static_cast<OP_Node *>(c), static_cast<OP_Node *>(a),
                          static_cast<OP_Node *>(b)})
        table.insert(node);
    EXPECT_EQ(names(table), "a b c");
    EXPECT_EQ(table.find("b"), b);

    // A rename takes its place at the next walk and under its new name.
    ASSERT_TRUE(a->setName("z"));
    EXPECT_EQ(names(table), "b c z");
    EXPECT_EQ(table.find("z"), a);
    EXPECT_EQ(table.find("a"), nullptr);
    EXPECT_EQ(table.find(nullptr), nullptr);

    // One that comes in after a walk goes among the sorted ones.
    OP_TestNode *bb = make("bb");
    table.insert(bb);
    // "bb" sorts after "b" and before "c", so appending it at the end would show here.
    EXPECT_EQ(names(table), "b bb c z");
    EXPECT_EQ(table.findByAddress(bb->getAddress()), bb);
}

TEST_F(OPNetworkTables, OfTwoOfOneNameTheFirstIsFoundUntilItLeaves)
{
    OP_ChildTable table;
    OP_TestNode *first = make("x");
    OP_TestNode *second = make("x");
    OP_TestNode *other = make("y");
    table.insert(first);
    table.insert(second);
    table.insert(other);
    EXPECT_EQ(table.find("x"), first);

    EXPECT_TRUE(table.erase(first, true));
    EXPECT_FALSE(table.contains(first));
    EXPECT_EQ(table.findByAddress(first->getAddress()), nullptr);
    // Erasing goes by node and not by name: "x" now leads to the second node, which was in the
    // table all along.
    EXPECT_EQ(table.find("x"), second);
    // The result tells whether the node was in the table, so erasing it a second time gives false.
    EXPECT_FALSE(table.erase(first, false));
    EXPECT_TRUE(table.erase(other, false));
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(names(table), "x");
}

TEST_F(OPNetworkTables, UniqueNamesStepPastChildrenAndTakenNames)
{
    OP_ChildTable table;
    table.insert(make("blur1"));
    table.insert(make("blur2"));
    // Stands for names in use that are not children of the table.
    auto taken = [](const char *text) { return std::string(text) == "blur3"; };

    UT_CharString name("blur1");
    // blur1 and blur2 are children and blur3 is refused by the predicate, so the number goes up to
    // blur4. True means that the name was changed.
    EXPECT_TRUE(table.makeUniqueName("", name, taken));
    EXPECT_STREQ(name.buffer(), "blur4");

    UT_CharString kept("blur2");
    // The first argument is the name the node already has. It does not clash with itself, so blur2
    // stays although a child is called that.
    EXPECT_FALSE(table.makeUniqueName("blur2", kept, taken));
    EXPECT_STREQ(kept.buffer(), "blur2");

    UT_CharString free("gamma1");
    // The predicate may be null; then only the children count.
    EXPECT_FALSE(table.makeUniqueName("", free, nullptr));
    EXPECT_STREQ(free.buffer(), "gamma1");
}

TEST_F(OPNetworkTables, ConsumersComeBeforeTheNodesFeedingThem)
{
    OP_ChildTable table;
    OP_TestNode *a = make("a");
    OP_TestNode *b = make("b");
    OP_TestNode *c = make("c");
    OP_TestNode *d = make("d");
    // Here a feeds b and d, and b feeds c. That fixes c before b before a, and d before a, but
    // says nothing of d against b or c, so the test compares positions and not one whole order.
    ASSERT_TRUE(b->setInput(0, a, 0));
    ASSERT_TRUE(c->setInput(0, b, 0));
    ASSERT_TRUE(d->setInput(0, a, 0));
    for (OP_Node *node : {static_cast<OP_Node *>(a), static_cast<OP_Node *>(b),
                          static_cast<OP_Node *>(c), static_cast<OP_Node *>(d)})
        table.insert(node);
    std::vector<OP_Node *> order = table.consumersFirst();
    ASSERT_EQ(order.size(), 4u);
    auto at = [&](const OP_Node *node) {
        for (size_t k = 0; k < order.size(); ++k)
            if (order[k] == node)
                return int(k);
        return -1;
    };
    EXPECT_LT(at(c), at(b)) << names(order);
    EXPECT_LT(at(b), at(a)) << names(order);
    EXPECT_LT(at(d), at(a)) << names(order);
}

TEST_F(OPNetworkTables, PortEntriesFollowTheFlagsAndMoveWithThePorts)
{
    OP_TestNode *a = make("a");
    OP_TestNode *b = make("b");
    OP_PortExports ports;
    OP_PortExports::List &in = ports.getInputs();
    // A marker value: sync writes the position only when it removes an entry, so 99 must survive
    // the additions and the calls that change nothing.
    unsigned at = 99;
    EXPECT_EQ(OP_PortExports::sync(in, a, 0, true, at), OP_PortExports::ADDED);
    EXPECT_EQ(OP_PortExports::sync(in, a, 0, true, at), OP_PortExports::UNCHANGED);
    EXPECT_EQ(OP_PortExports::sync(in, b, 1, true, at), OP_PortExports::ADDED);
    // An entry is a node together with a port index. Only (b, 1) is listed, so switching off (b,
    // 0) finds nothing to remove.
    EXPECT_EQ(OP_PortExports::sync(in, b, 0, false, at), OP_PortExports::UNCHANGED);
    EXPECT_EQ(at, 99u);
    EXPECT_EQ(OP_PortExports::find(in, b, 1), 1);

    // Entry 1 goes in front of entry 0; moves past the end change nothing.
    ports.moveInput(1, 0);
    ports.moveInput(0, 3);
    // After the move the list reads (b, 1), (a, 0).
    EXPECT_EQ(OP_PortExports::find(in, b, 1), 0);
    OP_Node *child = nullptr;
    unsigned index = 0;
    ASSERT_TRUE(ports.getInputEntry(1, child, index));
    EXPECT_EQ(child, a);
    EXPECT_FALSE(ports.getInputEntry(2, child, index));

    UT_CharString label;
    ports.getInputLabel(label, 1);
    EXPECT_EQ(std::string(label.buffer()), std::string("a - ") + a->getInputLabel(0));
    UT_CharString none;
    // No output is listed, so the label falls back to the number counted from one: index 2 gives
    // "Output 3".
    ports.getOutputLabel(none, 2);
    EXPECT_STREQ(none.buffer(), "Output 3");

    EXPECT_EQ(OP_PortExports::sync(in, b, 1, false, at), OP_PortExports::REMOVED);
    // The position reported is the one after the move, 0, and not the 1 at which the entry was
    // added.
    EXPECT_EQ(at, 0u);
    EXPECT_EQ(in.size(), 1u);
}

} // namespace
