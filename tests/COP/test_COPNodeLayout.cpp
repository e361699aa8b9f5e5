// Automatic placement of new nodes in a group, the overlap search, the
// queue of a "location" bloc and the whole-network layout.

#include "COP_TestNodes.h"

#include "COP_Network.h"
#include "COP_NodeLayoutHorizontal.h"
#include "COP_Table.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Operator.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Fixture whose tests compare coordinates as text. It owns one network at a time in `net`, and the
// node pointers the helpers return belong to that network, so they dangle once reset() has run.
// The helpers differ in when placement happens: at() fixes a node's place by hand, while added()
// leaves the place to the layout.
class COPNodeLayout : public COP_Fixture
{
public:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        // The tests rely on these input counts: a source takes none, a blur takes input 0, and an
        // over takes inputs 0 and 1. Random graphs below fill getMaxInputs() inputs per node, so
        // changing a count changes those graphs and the places expected of them.
        COPaddTestType<COP_TestSource>("source", "Source", 0, 0, 1, 1);
        COPaddTestType<COP_TestFilter>("blur", "Blur", 1, 1, 1, 1);
        COPaddTestType<COP_TestFilter>("over", "Over", 2, 2, 1, 1, OP_Operator::FLAG_MERGE);
        reset();
    }
    void TearDown() override
    {
        // The network goes before the base fixture is torn down, so no node is still alive while
        // the base class cleans up.
        net.reset();
        COP_Fixture::TearDown();
    }
    void reset()
    {
        // The old network is destroyed before the new one is built. With the second call alone,
        // the constructor would run while the old network of the same name still existed, because
        // reset() deletes the old object after its argument has been evaluated.
        net.reset();
        net.reset(new COP_Network("proj", nullptr, COP_Table::get()->find("group")->getOperator()));
    }
    // A node moved to (x, y).
    OP_Node *at(const char *type, const char *name, float x, float y)
    {
        OP_Node *node = net->createChild(type, name);
        EXPECT_NE(node, nullptr);
        // Outside a bloc or a read, createChild() has already given the node an automatic place;
        // setXY() overrides it, so the result does not depend on the layout under test.
        node->setXY(x, y);
        return node;
    }
    // A new node, connected before it is placed: inside a "location" bloc.
    OP_Node *added(const char *type, const char *name, OP_Node *in0, OP_Node *in1 = nullptr)
    {
        // The open bloc holds placement back until endBloc(), when the connections made below are
        // known. Without it the node would be placed on creation as an unconnected one. Inputs
        // passed in are made by the caller beforehand, outside this bloc, so they already have
        // places.
        net->beginBloc(OP_BlocType::LOCATION, "");
        OP_Node *node = net->createChild(type, name);
        EXPECT_FALSE(node->hasPosition());
        if (in0)
        {
            EXPECT_TRUE(node->setInput(0, in0, 0));
        }
        if (in1)
        {
            EXPECT_TRUE(node->setInput(1, in1, 0));
        }
        net->endBloc(OP_BlocType::LOCATION);
        return node;
    }
    static std::string pos(const OP_Node *node)
    {
        char text[64];
        // %g drops trailing zeros, giving "3.5,3" and not "3.500000,3.000000". It keeps six
        // significant digits, so quarter steps print in full up to 9999.75. The coordinates used
        // here are multiples of 0.25, which a float holds exactly, so comparing text is exact too.
        std::snprintf(text, sizeof text, "%g,%g", double(node->getX()), double(node->getY()));
        return text;
    }

    std::unique_ptr<COP_Network> net;
};

} // namespace

TEST_F(COPNodeLayout, Placement)
{
    // Tiles are one unit wide. A lone consumer goes half a unit past its input: 2 + 1 + 0.5 = 3.5.
    // A consumer of a node that fans out, or a merge, goes a whole unit past: 2 + 1 + 1 = 4, and
    // the fan-out case also drops two units, from 3 to 5. The fixture is passed as a parameter so
    // that lambdas without captures can use its helpers.
    const struct
    {
        const char *what;
        std::function<OP_Node *(COPNodeLayout &)> build;
        const char *expected;
    } cases[] = {
        {"right of its only input",
         [](COPNodeLayout &t) { return t.added("blur", "n", t.at("source", "a", 2, 3)); },
         "3.5,3"},
        {"input fans out: further right, below the other consumer",
         [](COPNodeLayout &t) {
             OP_Node *a = t.at("source", "a", 2, 3);
             OP_Node *x = t.at("blur", "x", 3.5f, 3);
             x->setInput(0, a, 0);
             return t.added("blur", "n", a);
         },
         "4,5"},
        {"merge node on input 0's row",
         [](COPNodeLayout &t) {
             return t.added("over", "n", t.at("source", "a", 0, 0), t.at("source", "b", 0, 2));
         },
         "2,0"},
        {"merge node's box taken, touching counts: tries -2 first",
         [](COPNodeLayout &t) {
             OP_Node *a = t.at("source", "a", 0, 0);
             OP_Node *b = t.at("source", "b", 0, 2);
             // The merge would go to 2,0 and cover 2..3 by 0..1. This tile covers 3..4 by 1..2, so
             // the two share just the corner 3,1, and that is enough to reject the spot.
             t.at("source", "taken", 3, 1);
             return t.added("over", "n", a, b);
         },
         "2,-2"},
        {"every row of the column taken: two tiles right",
         [](COPNodeLayout &t) {
             OP_Node *a = t.at("source", "a", 0, 0);
             OP_Node *b = t.at("source", "b", 0, 2);
             // Fills x = 2 at y = -4, -2, 0, 2 and 4, the rows around the wanted 2,0. The + 2
             // turns k into the names w0 to w4. With the column blocked, the answer is 2 + 2 = 4
             // on the original row.
             for (int k = -2; k <= 2; ++k)
                 t.at("source", ("w" + std::to_string(k + 2)).c_str(), 2, float(2 * k));
             return t.added("over", "n", a, b);
         },
         "4,0"},
        {"a source in an empty network",
         [](COPNodeLayout &t) { return t.net->createChild("source", "n"); }, "0,1"},
        {"a source below everything",
         [](COPNodeLayout &t) {
             t.at("source", "p", -3, 0);
             // The two tiles separate the sources of x and y: the new node takes its x from the
             // leftmost tile, -3, and its y from the lowest one, 6.5 + 2 = 8.5. The next case uses
             // the same pair, and a node that takes inputs lands 1.5 further right, at -1.5.
             t.at("source", "q", 0, 6.5f);
             return t.net->createChild("source", "n");
         },
         "-3,8.5"},
        {"an unconnected node taking inputs below everything",
         [](COPNodeLayout &t) {
             t.at("source", "p", -3, 0);
             t.at("source", "q", 0, 6.5f);
             return t.net->createChild("blur", "n");
         },
         "-1.5,8.5"},
        {"a source made for a consumer's input 1",
         [](COPNodeLayout &t) {
             OP_Node *c = t.at("over", "c", 5, 2);
             // added() connects inputs of the new node, but here the new node is the input, so the
             // bloc is opened by hand around both creation and connection. The place comes from
             // the consumer at 5,2: 1.5 to its left, and 1.5 down for input 1, giving 3.5,3.5.
             t.net->beginBloc(OP_BlocType::LOCATION, "");
             OP_Node *n = t.net->createChild("source", "n");
             c->setInput(1, n, 0);
             t.net->endBloc(OP_BlocType::LOCATION);
             return n;
         },
         "3.5,3.5"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh network per case keeps earlier tiles from taking up space and lets the cases
        // reuse names such as "a" and "n".
        reset();
        OP_Node *node = c.build(*this);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->hasPosition());
        EXPECT_EQ(pos(node), c.expected);
    }
    EXPECT_EQ(errors(), "");
}

// Crowded worksheets where the overlap search runs far: the answers of the
// search over grids and over tiles of mixed heights.
TEST_F(COPNodeLayout, CrowdedSearch)
{
    // Tiles of 1x1 in a grid, `columns` wide, two units apart; the input of
    // the new node is the grid's node `middle`.
    auto grid = [](COPNodeLayout &t, int count, int columns, int middle) {
        OP_Node *input = nullptr;
        for (int i = 0; i < count; ++i)
        {
            // Row by row: i / columns is an integer division done before the cast. With 20
            // columns, node 200 is column 0 of row 10, at 0,20, and node 180 is at 0,18.
            OP_Node *node = t.at("source", ("g" + std::to_string(i)).c_str(),
                                 float(i % columns) * 2.0f, float(i / columns) * 2.0f);
            if (i == middle)
                input = node;
        }
        return input;
    };
    // In the grid cases the search starts at x = 1.5, right of an input in column 0. The 20-column
    // grids are left after four moves of 2, at 9.5, and 20 units off the input's row: 20 + 20 = 40
    // below, 18 - 20 = -2 above. The 6-column grid ends at x = 11, so five moves reach 11.5 with
    // the row still 50.
    const struct
    {
        const char *what;
        std::function<OP_Node *(COPNodeLayout &)> build;
        const char *expected;
    } cases[] = {
        {"right of a grid's middle node: out below the grid",
         [&](COPNodeLayout &t) { return t.added("blur", "n", grid(t, 400, 20, 200)); }, "9.5,40"},
        {"right of a grid's middle node: out above the grid",
         [&](COPNodeLayout &t) { return t.added("blur", "n", grid(t, 400, 20, 180)); }, "9.5,-2"},
        {"right of a tall grid: out past its last column",
         [&](COPNodeLayout &t) { return t.added("blur", "n", grid(t, 300, 6, 150)); }, "11.5,50"},
        {"tiles of mixed heights at odd places, thumbnails among them",
         [](COPNodeLayout &t) {
             OP_Node *a = t.at("source", "a", 0, 0);
             OP_Node *b = t.at("source", "b", 0.25f, 2);
             for (int k = 0; k < 480; ++k)
             {
                 // Sixteen tiles to a row and thirty rows, shifted by small amounts that repeat
                 // every 3 and every 4 tiles so that edges do not line up. For k = 17, x is 1.5 +
                 // 0.75 + 0.5 = 2.75 and y is -18 + 1.25 + 0.5 = -16.25. No tile starts above -18,
                 // which leaves -20 free.
                 OP_Node *tile = t.at("source", ("t" + std::to_string(k)).c_str(),
                                      1.5f + 0.75f * float(k % 16) + 0.25f * float(k * 7 % 3),
                                      -18.0f + 1.25f * float(k / 16) + 0.5f * float(k * 5 % 4));
                 tile->setThumbnail(k % 5 == 0);
             }
             // The 0.25 offset of b shows in the answer: the merge starts two units right of its
             // rightmost input, at 2.25, and four moves of 2 give 10.25. Its y is 20 above the row
             // of a.
             return t.added("over", "n", a, b);
         },
         "10.25,-20"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        reset();
        OP_Node *node = c.build(*this);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(pos(node), c.expected);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(COPNodeLayout, QueuedInCreationOrder)
{
    COP_NodeLayoutHorizontal &layout = net->getLayout();
    net->beginBloc(OP_BlocType::LOCATION, "");
    // The names run backwards through the alphabet, so placing the nodes by name instead of by
    // creation would swap the results of a and c.
    OP_Node *a = net->createChild("source", "z");
    OP_Node *b = net->createChild("source", "y");
    OP_Node *c = net->createChild("source", "x");
    // a is already waiting, since it was created inside the bloc. Queueing it again must neither
    // place it at once nor move it behind b and c; it still gets the first place, 0,1.
    layout.queueNode(a, false);
    EXPECT_FALSE(a->hasPosition());
    net->endBloc(OP_BlocType::LOCATION);
    // Each below the one before: a first, then b, then c.
    EXPECT_EQ(pos(a), "0,1");
    EXPECT_EQ(pos(b), "0,3");
    EXPECT_EQ(pos(c), "0,5");
    OP_Node *node = nullptr;
    bool resolve = true;
    // Ending the bloc has emptied the queue, so there is nothing left to hand out.
    EXPECT_FALSE(layout.nextQueuedNode(node, resolve));

    // A node destroyed while queued is skipped.
    layout.queueNode(c, false);
    // Once removed from the network, the node is deleted by the test itself. The queue must have
    // let go of it by then, or the next call would hand out a dangling pointer.
    net->removeChild(c);
    delete c;
    EXPECT_FALSE(layout.nextQueuedNode(node, resolve));
}

// The nodes a reader leaves without a place are placed as one batch when
// reading ends: each where placing them one by one in creation order puts
// it, over random graphs with chains, fan-outs, merges and nodes the text
// gave a place.
TEST_F(COPNodeLayout, PlacedAfterReadingAsOneByOne)
{
    // The places of the batch, hashed (FNV-1a), as the layout has always
    // given them.
    const uint64_t places[] = {10597576000383306755ull, 18373927076937157057ull,
                               4002439633001140338ull,  9801187552600073643ull,
                               13069381170335142008ull, 16580274054898536691ull};
    for (unsigned seed = 1; seed <= 6; ++seed)
    {
        SCOPED_TRACE(seed);
        std::string positions[2];
        for (int batch = 0; batch < 2; ++batch)
        {
            reset();
            // Both passes start from the same seed and must draw the same numbers in the same
            // order, or they would build different graphs. The output of std::mt19937 is fixed by
            // the standard, and plain % keeps it so; the results of the standard distributions may
            // differ between libraries.
            std::mt19937 random(seed);
            std::vector<OP_Node *> nodes;
            // Placed sources, each with a placed consumer right against it:
            // a new consumer of the source moves the source off the others.
            for (int i = 0; i < 12; ++i)
            {
                // Separate declarators are evaluated in order, so x is drawn before y. Drawing
                // both within one call's argument list would leave the order to the compiler.
                const float x = float(random() % 20), y = float(random() % 20) * 0.5f;
                OP_Node *source = at("source", ("p" + std::to_string(i)).c_str(), x, y);
                OP_Node *consumer = at("blur", ("q" + std::to_string(i)).c_str(), x + 1, y + 2);
                EXPECT_TRUE(consumer->setInput(0, source, 0));
                // The consumer is left out of the list, so it is neither offered as an input to
                // the random nodes nor part of the compared text; it just takes up space.
                nodes.push_back(source);
            }
            // The two passes differ only in what holds placement back: a read for the batch, a
            // "location" bloc for the one-by-one reference.
            if (batch)
                COP_Network::beginReading();
            else
                net->beginBloc(OP_BlocType::LOCATION, "");
            for (int i = 0; i < 250; ++i)
            {
                // One kind in eight is a source, five are blurs and two are overs.
                const unsigned kind = random() % 8;
                const char *type = kind == 0 ? "source" : kind < 6 ? "blur" : "over";
                OP_Node *node = net->createChild(type, ("n" + std::to_string(i)).c_str());
                ASSERT_NE(node, nullptr);
                // Mostly the node just made (chains), else any earlier one
                // (fan-outs).
                for (unsigned k = 0; int(k) < node->getMaxInputs(); ++k)
                {
                    // Two draws in three take the newest node; a second number is drawn only in
                    // the remaining case. The node being connected joins the list after this loop,
                    // so it can't pick itself and the graph has no cycles. An over may get the
                    // same node on both inputs.
                    OP_Node *input = random() % 3 ? nodes.back()
                                                  : nodes[random() % nodes.size()];
                    EXPECT_TRUE(node->setInput(k, input, 0));
                }
                nodes.push_back(node);
            }
            if (batch)
                COP_Network::endReading();
            else
                net->endBloc(OP_BlocType::LOCATION);
            for (const OP_Node *node : nodes)
            {
                EXPECT_TRUE(node->hasPosition());
                positions[batch] += std::string(node->getName().buffer()) + " " + pos(node) + "\n";
            }
        }
        // Comparing the texts first shows which node differs, which the hash alone could not. As
        // the texts must match, hashing the batch pass pins both.
        EXPECT_EQ(positions[1], positions[0]);
        uint64_t hash = 14695981039346656037ull;
        // The exclusive or comes before the multiplication, as FNV-1a requires, and the unsigned
        // product wraps modulo 2^64 by design.
        for (unsigned char ch : positions[1])
            hash = (hash ^ ch) * 1099511628211ull;
        EXPECT_EQ(hash, places[seed - 1]);
    }
    EXPECT_EQ(errors(), "");
}

// What waits for the end of a read (a view framing the tiles) runs once,
// when the last of nested readers is done and every node has its place;
// outside a read it runs at once.
TEST_F(COPNodeLayout, WhatWaitsForTheReadRunsOnceEveryNodeHasItsPlace)
{
    std::vector<std::string> seen;
    // Looks b up by name when it runs, not when it is made, because b does not exist yet at this
    // point. The "reading " prefix would reveal a callback that runs while the read still counts
    // as open.
    auto note = [&] {
        OP_Node *b = net->findChild("b");
        seen.push_back(std::string(COP_Network::isReading() ? "reading " : "") +
                       (b && b->hasPosition() ? "b placed" : "b unplaced"));
    };
    COP_Network::beginReading();
    COP_Network::beginReading();
    OP_Node *a = net->createChild("source", "a");
    OP_Node *b = net->createChild("blur", "b");
    ASSERT_TRUE(b->setInput(0, a, 0));
    COP_Network::afterReading(note);
    // Closes the inner read only. The outer one is still open, so the note must stay pending.
    COP_Network::endReading();
    EXPECT_TRUE(seen.empty());
    COP_Network::endReading();
    EXPECT_EQ(seen, std::vector<std::string>{"b placed"});
    COP_Network::afterReading(note);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(seen, (std::vector<std::string>{"b placed", "b placed"}));
    COP_Network::endReading();          // a stray end runs nothing again
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(COPNodeLayout, WholeNetwork)
{
    // The starting places are scattered on purpose, so a node the layout failed to move would show
    // up. In the chain each node goes one right and one down from its input; the merge goes 1.5
    // right of b and on its row.
    const struct
    {
        const char *what;
        std::function<void(COPNodeLayout &)> build;
        const char *expected;
    } cases[] = {
        {"a chain",
         [](COPNodeLayout &t) {
             OP_Node *s = t.at("source", "a", 7, 7);
             OP_Node *b = t.at("blur", "b", 9, 9);
             OP_Node *o = t.at("blur", "c", 3, 3);
             b->setInput(0, s, 0);
             o->setInput(0, b, 0);
         },
         "a 0,1 b 1,2 c 2,3"},
        {"a merge of two sources",
         [](COPNodeLayout &t) {
             OP_Node *s1 = t.at("source", "a", 5, 5);
             OP_Node *s2 = t.at("source", "b", 6, 6);
             OP_Node *m = t.at("over", "m", 1, 1);
             m->setInput(0, s1, 0);
             m->setInput(1, s2, 0);
         },
         "a 0,1 b 0,3 m 1.5,3"},
        {"two unconnected sources",
         [](COPNodeLayout &t) {
             t.at("source", "a", 5, 5);
             t.at("source", "b", 6, 6);
         },
         "a 0,1 b 0,3"},
        {"no children", [](COPNodeLayout &) {}, ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        reset();
        c.build(*this);
        net->getLayout().layoutAll(net.get());
        std::string out;
        // Children are visited by name, not by creation, which is why the expected texts are
        // sorted.
        for (auto it = net->beginChildren(); it != net->endChildren(); ++it)
            out += (out.empty() ? "" : " ") + std::string((*it)->getName().buffer()) + " " +
                   pos(*it);
        EXPECT_EQ(out, c.expected);
    }
    // A null network must be accepted without reporting an error.
    net->getLayout().layoutAll(nullptr);
    EXPECT_EQ(errors(), "");
}

// Fan-outs a reader leaves without places: the places each node gets stay
// those the layout has always given, for up to 8 consumers of one node in
// a few shapes (plain consumers, a source without a place, merges that
// take the node on their first or their second input, a second fan-out
// under the first consumer).
TEST_F(COPNodeLayout, FanOutsKeepTheirPlaces)
{
    // Left unscoped so that std::to_string() in the trace below can take a shape as a number.
    enum Shape
    {
        PLAIN,
        UNPLACED_SOURCE,
        MERGES,
        TWO_LEVELS
    };
    auto build = [this](Shape shape, int n) {
        reset();
        // Nodes that need a fixed place are made before reading begins. In the UNPLACED_SOURCE
        // shape, s is made inside the read instead, so it waits for a place together with its
        // consumers.
        OP_Node *s = shape == UNPLACED_SOURCE ? nullptr : at("source", "s", 0, 0);
        OP_Node *t = shape == MERGES ? at("source", "t", 0, 4) : nullptr;
        COP_Network::beginReading();
        if (!s)
            s = net->createChild("source", "s");
        std::vector<OP_Node *> made;
        for (int i = 0; i < n; ++i)
        {
            // For n = 3 this makes c0 a blur on s, c1 an over with s then t, and c2 an over with t
            // then s.
            const bool merge = shape == MERGES && i % 3 != 0;
            OP_Node *c = net->createChild(merge ? "over" : "blur", ("c" + std::to_string(i)).c_str());
            // Every third merge takes the other source first.
            if (merge && i % 3 == 2)
            {
                EXPECT_TRUE(c->setInput(0, t, 0));
                EXPECT_TRUE(c->setInput(1, s, 0));
            }
            else
            {
                EXPECT_TRUE(c->setInput(0, s, 0));
                if (merge)
                {
                    EXPECT_TRUE(c->setInput(1, t, 0));
                }
            }
            made.push_back(c);
        }
        if (shape == TWO_LEVELS)
            for (int i = 0; i < n; ++i)
            {
                // The second level hangs entirely from c0 and is created after all the first-level
                // nodes; made[0] requires n to be at least 1.
                OP_Node *d = net->createChild("blur", ("d" + std::to_string(i)).c_str());
                EXPECT_TRUE(d->setInput(0, made[0], 0));
            }
        COP_Network::endReading();
        std::string out;
        for (auto it = net->beginChildren(); it != net->endChildren(); ++it)
        {
            const OP_Node *node = *it;
            EXPECT_TRUE(node->hasPosition()) << node->getName().buffer();
            out += std::string(out.empty() ? "" : " ") + node->getName().buffer() + " " + pos(node);
        }
        return out;
    };
    // Plain fan-outs of two or more follow a pattern: c0 is 2(n - 1) below s, and the gaps then
    // shrink by 2. For n = 4 that is 6, then +6, +4, +2: rows 6, 12, 16, 18. Two levels repeat it
    // below c0: 6 + 6 = 12, then 18, 22, 24. Where a text is split over two literals, the space
    // ending the first one separates two entries.
    const struct
    {
        Shape shape;
        int n;
        const char *expected;
    } cases[] = {
        {PLAIN, 1,
         "c0 1.5,0 s 0,0"},
        {PLAIN, 2,
         "c0 2,2 c1 2,4 s 0,0"},
        {PLAIN, 3,
         "c0 2,4 c1 2,8 c2 2,10 s 0,0"},
        {PLAIN, 4,
         "c0 2,6 c1 2,12 c2 2,16 c3 2,18 s 0,0"},
        {PLAIN, 5,
         "c0 2,8 c1 2,16 c2 2,22 c3 2,26 c4 2,28 s 0,0"},
        {PLAIN, 6,
         "c0 2,10 c1 2,20 c2 2,28 c3 2,34 c4 2,38 c5 2,40 s 0,0"},
        {PLAIN, 7,
         "c0 2,12 c1 2,24 c2 2,34 c3 2,42 c4 2,48 c5 2,52 c6 2,54 s 0,0"},
        {PLAIN, 8,
         "c0 2,14 c1 2,28 c2 2,40 c3 2,50 c4 2,58 c5 2,64 c6 2,68 c7 2,70 s 0,0"},
        {UNPLACED_SOURCE, 1,
         "c0 0,0 s -1.5,0"},
        {UNPLACED_SOURCE, 2,
         "c0 0.5,2 c1 0.5,4 s -1.5,0"},
        {UNPLACED_SOURCE, 3,
         "c0 0.5,4 c1 0.5,8 c2 0.5,10 s -1.5,0"},
        {UNPLACED_SOURCE, 4,
         "c0 0.5,6 c1 0.5,12 c2 0.5,16 c3 0.5,18 s -1.5,0"},
        {UNPLACED_SOURCE, 5,
         "c0 0.5,8 c1 0.5,16 c2 0.5,22 c3 0.5,26 c4 0.5,28 s -1.5,0"},
        {UNPLACED_SOURCE, 6,
         "c0 0.5,10 c1 0.5,20 c2 0.5,28 c3 0.5,34 c4 0.5,38 c5 0.5,40 s -1.5,0"},
        {UNPLACED_SOURCE, 7,
         "c0 0.5,12 c1 0.5,24 c2 0.5,34 c3 0.5,42 c4 0.5,48 c5 0.5,52 c6 0.5,54 "
         "s -1.5,0"},
        {UNPLACED_SOURCE, 8,
         "c0 0.5,14 c1 0.5,28 c2 0.5,40 c3 0.5,50 c4 0.5,58 c5 0.5,64 c6 0.5,68 "
         "c7 0.5,70 s -1.5,0"},
        {MERGES, 1,
         "c0 1.5,0 s 0,0 t 0,4"},
        {MERGES, 2,
         "c0 2,2 c1 2,4 s 0,0 t 0,4"},
        {MERGES, 3,
         "c0 2,8 c1 2,10 c2 2,12 s 0,0 t 0,4"},
        {MERGES, 4,
         "c0 2,10 c1 2,14 c2 2,16 c3 2,18 s 0,0 t 0,4"},
        {MERGES, 5,
         "c0 2,12 c1 2,20 c2 2,26 c3 2,30 c4 2,32 s 0,0 t 0,4"},
        {MERGES, 6,
         "c0 2,14 c1 2,24 c2 2,32 c3 2,38 c4 2,40 c5 2,42 s 0,0 t 0,4"},
        {MERGES, 7,
         "c0 2,16 c1 2,28 c2 2,38 c3 2,46 c4 2,50 c5 2,52 c6 2,54 s 0,0 t 0,4"},
        {MERGES, 8,
         "c0 2,18 c1 2,32 c2 2,44 c3 2,54 c4 2,62 c5 2,68 c6 2,72 c7 2,74 s 0,0 "
         "t 0,4"},
        {TWO_LEVELS, 1,
         "c0 1.5,0 d0 3,0 s 0,0"},
        {TWO_LEVELS, 2,
         "c0 2,2 c1 2,4 d0 4,4 d1 4,6 s 0,0"},
        {TWO_LEVELS, 3,
         "c0 2,4 c1 2,8 c2 2,10 d0 4,8 d1 4,12 d2 4,14 s 0,0"},
        {TWO_LEVELS, 4,
         "c0 2,6 c1 2,12 c2 2,16 c3 2,18 d0 4,12 d1 4,18 d2 4,22 d3 4,24 s 0,0"},
        {TWO_LEVELS, 5,
         "c0 2,8 c1 2,16 c2 2,22 c3 2,26 c4 2,28 d0 4,16 d1 4,24 d2 4,30 d3 4,34 "
         "d4 4,36 s 0,0"},
        {TWO_LEVELS, 6,
         "c0 2,10 c1 2,20 c2 2,28 c3 2,34 c4 2,38 c5 2,40 d0 4,20 d1 4,30 "
         "d2 4,38 d3 4,44 d4 4,48 d5 4,50 s 0,0"},
        {TWO_LEVELS, 7,
         "c0 2,12 c1 2,24 c2 2,34 c3 2,42 c4 2,48 c5 2,52 c6 2,54 d0 4,24 "
         "d1 4,36 d2 4,46 d3 4,54 d4 4,60 d5 4,64 d6 4,66 s 0,0"},
        {TWO_LEVELS, 8,
         "c0 2,14 c1 2,28 c2 2,40 c3 2,50 c4 2,58 c5 2,64 c6 2,68 c7 2,70 "
         "d0 4,28 d1 4,42 d2 4,54 d3 4,64 d4 4,72 d5 4,78 d6 4,82 d7 4,84 s 0,0"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.shape) + " " + std::to_string(c.n));
        EXPECT_EQ(build(c.shape, c.n), c.expected);
    }

    // Large fan-outs of merges, where trying every order of the chains
    // would never end: each node still gets a place of its own. The alarm
    // is a generous guard against a placement that takes far too long (its
    // speed is measured in the benchmarks).
    for (int n : {24, 300})
    {
        SCOPED_TRACE(n);
        // An unhandled SIGALRM ends the whole test program, not just this test, so alarm(0) has to
        // cancel it as soon as the build returns.
        alarm(60);
        const std::string out = build(MERGES, n);
        alarm(0);
        std::set<std::string> places;
        size_t at = 0, count = 0;
        while (at < out.size())
        {
            // Splits "name x,y name x,y" into places. In "c0 2,2 c1 2,4" the first pass finds
            // spaces at 2 and 6, stores "2,2" and continues at 7. The last entry has no space
            // after it, so its end is the end of the text, and the step past it stops the loop.
            size_t name = out.find(' ', at), end = out.find(' ', name + 1);
            if (end == std::string::npos)
                end = out.size();
            places.insert(out.substr(name + 1, end - name - 1));
            ++count;
            at = end + 1;
        }
        // The n consumers plus s and t.
        EXPECT_EQ(count, size_t(n) + 2);
        // The set drops repeated places, so two nodes on the same spot make it smaller than the
        // count. Tiles that merely overlap are not detected here.
        EXPECT_EQ(places.size(), count) << out;
    }
    EXPECT_EQ(errors(), "");
}
