// The node class: display state and its messages, unique names with
// references that follow, addresses by name, the parameter finder, and the
// child operations that only networks have.

#include "MSG_Undo.h"
#include "OP_ActionSaveLoad.h"
#include "OP_ActionXY.h"
#include "OP_Notify.h"
#include "OP_Operator.h"
#include "OP_ParmFinder.h"
#include "OP_TestNetwork.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_StrStream.h"
#include "UT_Value.h"
#include "XPR_NodeParm.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

PRM_DeclList
sizeTemplates()
{
    PRM_DeclList list;
    list.append(OPsizeDecl());
    return list;
}

// Two sibling nodes, a and b, sit in a top network that owns them. The recorder listens to a
// alone, so what a test takes from it is what a posted. Notifications wait in a queue until
// dispatch(), and tests rely on that to see when something is posted.
class OPNode : public OP_NodeFixture
{
protected:
    void SetUp() override
    {
        OP_NodeFixture::SetUp();
        PRM_DeclList templates = sizeTemplates();
        myOp.reset(new OP_Operator("blur", "Blur", &templates, nullptr, "", 1, 1, 1, 1, 0));
        myNetOp.reset(new OP_Operator("net", "Net", nullptr, nullptr, "", 0, -1, 0, -1, 0));
        myNet.reset(new OP_TestNetwork("proj", nullptr, myNetOp.get()));
        myRecorder.reset(new OP_TestRecorder);
        a = add(myNet.get(), "blur1");
        b = add(myNet.get(), "blur2");
        a->addListener(myRecorder->getAddress());
        dispatch();
    }
    void TearDown() override
    {
        // The network takes a and b with it, and must go while the operators they were made from
        // still exist.
        myNet.reset();
        myRecorder.reset();
        myOp.reset();
        myNetOp.reset();
        OP_NodeFixture::TearDown();
    }
    OP_TestNode *add(OP_TestNetwork *net, const char *name)
    {
        return OPaddTestNode(net, name, myOp.get());
    }
    // The handler may return a reply, which belongs to the caller, and it leaves the message
    // itself to the caller too. Both are deleted here, so callers can pass a message straight from
    // new.
    void send(OP_Node *node, MSG_Message *msg)
    {
        delete node->handleMessage(msg);
        delete msg;
    }
    // The undo stack is shared by the whole process, so tests compare with a count taken at their
    // start and not with a fixed number.
    int undoBlocks() const { return MSG_Undo::get()->getNumUndoBlocks(); }

    std::unique_ptr<OP_Operator> myOp, myNetOp;
    std::unique_ptr<OP_TestNetwork> myNet;
    std::unique_ptr<OP_TestRecorder> myRecorder;
    OP_TestNode *a = nullptr, *b = nullptr;
};

} // namespace

// The cases run in order on one node and each builds on the state left by the one before. Moving
// or dropping a case changes what the later ones should post.
TEST_F(OPNode, DisplayChangesAndTheirMessages)
{
    const MSG_Address me = a->getAddress();
    const int blocks = undoBlocks();
    const struct
    {
        std::function<void()> change;
        const char *notified;
    } cases[] = {
        // Within the tolerance: the position counts as given, nothing said.
        {[&] { a->setXY(0.0f, 0.000001f); }, ""},
        {[&] { send(a, new OP_ActionXY(me, OP_ACTION_NODE_MOVE, 5, 7)); }, "displaychanged"},
        {[&] { a->setSize(1.0f, 1.000001f); }, ""},
        {[&] { a->setSize(2.0f, 1.0f); }, "displaychanged"},
        {[&] { send(a, new OP_Action(me, OP_ACTION_ICON_ON)); }, "displaychanged"},
        // The thumbnail turns the icon off: one notification.
        {[&] { send(a, new OP_Action(me, OP_ACTION_THUMBNAIL_ON)); }, "displaychanged"},
        {[&] { a->setThumbnail(true); }, ""},
        {[&] { send(a, new OP_Action(me, OP_ACTION_TIMELINE_STRIP_ON)); }, "displaychanged"},
        {[&] { send(a, new OP_Action(me, OP_ACTION_TIMELINE_STRIP_OFF)); }, "displaychanged"},
        // Only the first viewer and the last one leaving are told.
        {[&] {
             // The recorder joins notifications with commas, so three adds that each posted one
             // would give three words and not one.
             for (int i = 0; i < 3; ++i)
                 send(a, new OP_Action(me, OP_ACTION_VIEWER_ADD));
         },
         "displaychanged"},
        {[&] {
             // Three viewers less two leaves one, so the node is still in a viewer and stays
             // silent. The next case takes the count to zero.
             for (int i = 0; i < 2; ++i)
                 send(a, new OP_Action(me, OP_ACTION_VIEWER_REMOVE));
         },
         ""},
        {[&] { send(a, new OP_Action(me, OP_ACTION_VIEWER_REMOVE)); }, "displaychanged"},
    };
    int i = 0;
    for (const auto &c : cases)
    {
        c.change();
        // Delivery has to come before take(), or the notification would be counted for the next
        // case.
        dispatch();
        EXPECT_EQ(myRecorder->take(), c.notified) << "case " << i++;
    }
    EXPECT_TRUE(a->hasPosition());
    EXPECT_FLOAT_EQ(a->getX(), 5.0f);
    EXPECT_FLOAT_EQ(a->getY(), 7.0f);
    EXPECT_FLOAT_EQ(a->getWidth(), 2.0f);
    EXPECT_TRUE(a->isThumbnail());
    // Nobody switched the icon off directly; the thumbnail case did it.
    EXPECT_FALSE(a->isIcon());
    EXPECT_FALSE(a->isTimeline());
    EXPECT_FALSE(a->isInViewer());
    // None of them is undone.
    EXPECT_EQ(undoBlocks(), blocks);
}

// The layers a walk along inputs reads from a node without a cast: each
// answers what a dynamic_cast answers, for a node with only the lower layers
// too, and an input reads its source's.
TEST_F(OPNode, LayerPointersAnswerAsCastsDo)
{
    // Three objects, each with one layer more than the last. The first two lack the upper layers,
    // so some of the pointers must come out null and not merely match on a full node.
    OP_Parameters parms("parms", nullptr, myOp.get(), nullptr);
    OP_Exec exec("exec", nullptr, myOp.get(), nullptr);
    OP_TestNode node("node", nullptr, myOp.get());
    OP_TestNode consumer("consumer", nullptr, myOp.get());
    for (OP_Connections *object : {static_cast<OP_Connections *>(&parms),
                                   static_cast<OP_Connections *>(&exec),
                                   static_cast<OP_Connections *>(&node)})
    {
        // Names the object in a failure, since the three share the same checks.
        SCOPED_TRACE(object->getName().buffer());
        EXPECT_EQ(object->asParameters(), dynamic_cast<OP_Parameters *>(object));
        EXPECT_EQ(object->asExec(), dynamic_cast<OP_Exec *>(object));
        EXPECT_EQ(object->asNode(), dynamic_cast<OP_Node *>(object));
    }
    EXPECT_EQ(consumer.getInputNode(0), nullptr);
    ASSERT_TRUE(consumer.setInput(0, &exec, 0));
    // The wire exists, but its source has no node layer, so the answer is null just as for an
    // empty input. A caller cannot tell the two apart from this result.
    EXPECT_EQ(consumer.getInputNode(0), nullptr);
    // Connecting the same input again replaces its source.
    ASSERT_TRUE(consumer.setInput(0, &node, 0));
    EXPECT_EQ(consumer.getInputNode(0), &node);
}

TEST_F(OPNode, PositionsAndSizesStayFinite)
{
    a->setXY(4.0f, 5.0f);
    a->setSize(2.0f, 3.0f);
    UT_StrStream before;
    // The saved text is compared before and after, which covers whatever saveGUI writes and not
    // just the values read back below.
    ASSERT_TRUE(a->saveGUI(0, before));
    // Empties the queue and the recorder, so that the last check sees only what the bad values
    // caused.
    dispatch();
    myRecorder->take();
    const float bad[] = {NAN, INFINITY, -INFINITY};
    for (float v : bad)
    {
        // One bad coordinate must refuse the pair. The good one is 1, which differs from the
        // stored 4 and 5, so storing half of the pair would show in the saved text.
        EXPECT_FALSE(a->setXY(v, 1.0f));
        EXPECT_FALSE(a->setXY(1.0f, v));
        EXPECT_FALSE(a->setSize(v, 1.0f));
        EXPECT_FALSE(a->setSize(1.0f, v));
        // The same values by way of a message, which has no result to report a refusal. The
        // message is on the stack, so only the reply is deleted.
        OP_ActionXY move(MSG_Address(), OP_ACTION_NODE_MOVE, v, v);
        delete a->handleMessage(&move);
    }
    UT_StrStream after;
    ASSERT_TRUE(a->saveGUI(0, after));
    EXPECT_STREQ(after.getString(), before.getString());
    EXPECT_EQ(a->getX(), 4.0f);
    EXPECT_EQ(a->getHeight(), 3.0f);
    dispatch();
    // A refused value posts nothing either.
    EXPECT_EQ(myRecorder->take(), "");
}

// A move records no undo of its own; a step that records the way back (as
// the worksheet does at the end of a drag) undoes, redoes and undoes again.
TEST_F(OPNode, RecordedMoveUndoesAndRedoes)
{
    a->setXY(1.0f, 2.0f);
    const int blocks = undoBlocks();
    send(a, new OP_ActionXY(MSG_Address(), OP_ACTION_NODE_MOVE, 3, 4));
    // Shows that the message alone leaves the undo stack as it was.
    EXPECT_EQ(undoBlocks(), blocks);
    MSG_Undo *undo = MSG_Undo::get();
    undo->beginUndo("node move");
    // The way back, to (3, 4), is recorded before the move to (9, 8) is made.
    undo->addUndo(a->getAddress(), new OP_ActionXY(MSG_Address(), OP_ACTION_NODE_MOVE, 3, 4));
    send(a, new OP_ActionXY(MSG_Address(), OP_ACTION_NODE_MOVE, 9, 8));
    undo->endUndo();
    ASSERT_EQ(undoBlocks(), blocks + 1);
    // Undo gives (3, 4), redo (9, 8) and undo (3, 4) again. Only (3, 4) was recorded by hand, so
    // the redo works only if replaying a move also records the position being left.
    const std::pair<float, float> steps[] = {{3, 4}, {9, 8}, {3, 4}};
    for (size_t i = 0; i < 3; ++i)
    {
        if (i == 1)
            undo->redo();
        else
            undo->undo();
        // Read without a dispatch: undo and redo act on the node at once.
        EXPECT_EQ(a->getX(), steps[i].first) << "step " << i;
        EXPECT_EQ(a->getY(), steps[i].second) << "step " << i;
    }
}

TEST_F(OPNode, NamesStayUniqueAndReferencesFollow)
{
    // b reads a's size.
    PRM_Parm *size = b->getParm("size");
    OPsetExpression(size, "/blur1:size * 2");
    float value = 0;
    ASSERT_TRUE(b->evalFloat("size", value, UT_Frame(1.0f)));
    // blur1 has size 10 here, and 10 * 2 = 20.
    EXPECT_FLOAT_EQ(value, 20.0f);
    ASSERT_TRUE(b->setInput(0, a, 0));
    OP_TestRecorder consumer;
    b->addListener(consumer.getAddress());
    dispatch();
    myRecorder->take();

    // The sibling's name gets a suffix.
    EXPECT_TRUE(a->setName("blur2"));
    // blur2 belongs to b and blur1 is the name being left, so the next number free is 3. setName
    // returns true although the name given is not the one asked for.
    EXPECT_STREQ(a->getName().buffer(), "blur3");
    UT_CharString text;
    size->getCurveText(text);
    // The text of the expression itself is rewritten, so it must name the new node.
    EXPECT_NE(std::string(text.buffer()).find("/blur3:size"), std::string::npos) << text.buffer();
    // A new value on the renamed node shows that the rewritten reference is live: 4 * 2 = 8, where
    // a stale result would still be 20.
    ASSERT_TRUE(a->setParmValue(PRM_Id(a->getParm("size")->getId()), UT_Value(4.0f),
                                UT_Frame(1.0f), true));
    ASSERT_TRUE(b->evalFloat("size", value, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(value, 8.0f);
    dispatch();
    // One string holds everything since the last take, in order of arrival, with the rename first.
    EXPECT_EQ(myRecorder->take(), "namechanged, flag_changed, changed, outofdate");

    // A node keeps its own name; a dot is no part of a name.
    EXPECT_TRUE(a->setName("blur3"));
    // A number is added only for a clash with another node, so blur3 does not become blur4.
    EXPECT_STREQ(a->getName().buffer(), "blur3");
    EXPECT_TRUE(a->setName("soft.blur"));
    EXPECT_STREQ(a->getName().buffer(), "soft_blur");
    // Empty and null names are refused outright, and the node keeps the name it has.
    EXPECT_FALSE(a->setName(""));
    EXPECT_FALSE(a->setName(nullptr));
    EXPECT_EQ(errors(), "");
}

TEST_F(OPNode, RenamingAGroupRewritesReferencesIntoIt)
{
    // b reads the size of x inside grp, and of y inside grp/sub.
    auto *grp = new OP_TestNetwork("grp", myNet.get(), myNetOp.get());
    myNet->addChild(grp);
    auto *sub = new OP_TestNetwork("sub", grp, myNetOp.get());
    grp->addChild(sub);
    OP_TestNode *x = add(grp, "x");
    OP_TestNode *y = add(sub, "y");
    // Different sizes, 3 and 5, so that the sum of 8 needs both references to resolve to the right
    // node.
    ASSERT_TRUE(x->setParmValue(PRM_Id(x->getParm("size")->getId()), UT_Value(3.0f),
                                UT_Frame(1.0f), true));
    ASSERT_TRUE(y->setParmValue(PRM_Id(y->getParm("size")->getId()), UT_Value(5.0f),
                                UT_Frame(1.0f), true));
    PRM_Parm *size = b->getParm("size");
    OPsetExpression(size, "/grp/x:size + /grp/sub/y:size");
    float value = 0;
    ASSERT_TRUE(b->evalFloat("size", value, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(value, 8.0f);

    // The inner rename comes second, when the path already starts with /outer. The expected text
    // therefore needs the second rewrite to work on the result of the first.
    ASSERT_TRUE(grp->setName("outer"));
    ASSERT_TRUE(sub->setName("inner"));
    UT_CharString text;
    size->getCurveText(text);
    EXPECT_NE(std::string(text.buffer()).find("/outer/x:size + /outer/inner/y:size"),
              std::string::npos)
        << text.buffer();
    // Cleared so that the 8 below can only come from this evaluation.
    value = 0;
    ASSERT_TRUE(b->evalFloat("size", value, UT_Frame(1.0f)));
    EXPECT_FLOAT_EQ(value, 8.0f);
    EXPECT_EQ(errors(), "");
}

TEST_F(OPNode, ConsumersHearOfARename)
{
    ASSERT_TRUE(b->setInput(0, a, 0));
    // What reaches b itself.
    struct Listening : OP_TestNode
    {
        using OP_TestNode::OP_TestNode;
        // Logs the keyword and then passes the message on, so the node still behaves as usual. The
        // cast lets messages of other kinds through unlogged.
        MSG_Message *handleMessage(MSG_Message *msg) override
        {
            if (auto *note = dynamic_cast<OP_Notify *>(msg))
                heard += std::string(note->getKeyword()) + ";";
            return OP_TestNode::handleMessage(msg);
        }
        std::string heard;
    };
    auto *c = new Listening("c", myNet.get(), myOp.get());
    myNet->addChild(c);
    ASSERT_TRUE(c->setInput(0, a, 0));
    dispatch();
    // Wiring up may have posted notifications of its own; they are delivered and dropped before
    // the rename.
    c->heard.clear();
    ASSERT_TRUE(a->setName("sharp"));
    // The rename is only queued so far, and a consumer hears of it at the dispatch.
    EXPECT_EQ(c->heard, "");
    dispatch();
    // Looks for the keyword inside the log, as other notifications may arrive along with it.
    EXPECT_NE(c->heard.find("namechanged;"), std::string::npos) << c->heard;
}

TEST_F(OPNode, AddressesAndFinders)
{
    // proj / grp / inner: three levels.
    auto *grp = new OP_TestNetwork("grp", myNet.get(), myNetOp.get());
    myNet->addChild(grp);
    OP_TestNode *inner = add(grp, "inner");

    MSG_Address out;
    // An empty path means the node itself. Any further name must be a child, and a plain node has
    // none.
    EXPECT_TRUE(a->findAddress({}, out));
    EXPECT_EQ(out, a->getAddress());
    EXPECT_FALSE(a->findAddress({"x"}, out));
    EXPECT_TRUE(myNet->findAddress({"grp", "inner"}, out));
    EXPECT_EQ(out, inner->getAddress());
    // The whole path must resolve: finding grp is not enough when the last name is missing.
    EXPECT_FALSE(myNet->findAddress({"grp", "nothing"}, out));

    // The caller owns the finder. It is made from inner, yet "blur1" below finds the child of
    // proj, so paths start at the top network and not at the node asking.
    std::unique_ptr<PRM_ParmFinder> finder(inner->createParmFinder());
    XPR_NodeParm ref({UT_Value("blur1")}, {UT_Value("size")});
    EXPECT_EQ(finder->findParm(ref), a->getParm("size"));
    XPR_NodeParm deep({UT_Value("grp"), UT_Value("inner")}, {UT_Value("size")});
    EXPECT_EQ(finder->findParm(deep), inner->getParm("size"));
    // A reference without a parameter name finds nothing, and neither does one whose node part is
    // a number instead of a name.
    EXPECT_EQ(finder->findParm(XPR_NodeParm({UT_Value("blur1")}, {})), nullptr);
    EXPECT_EQ(finder->findParm(XPR_NodeParm({UT_Value(3)}, {UT_Value("size")})), nullptr);

    // A node of no network: nothing to find, and no stop.
    OP_TestNode alone("alone", nullptr, myOp.get());
    // The same reference finds blur1 through the other finder, so the null comes from having no
    // network to start from.
    std::unique_ptr<PRM_ParmFinder> lonely(alone.createParmFinder());
    EXPECT_EQ(lonely->findParm(ref), nullptr);

    // The graph as nodes.
    ASSERT_TRUE(b->setInput(0, a, 0));
    EXPECT_EQ(b->getInputNode(0), a);
    EXPECT_EQ(a->getNumOutputConnections(0), 1u);
    EXPECT_EQ(a->getOutputNode(0, 0), b);
    // A wire index past the end gives null, and an output the node does not have counts zero
    // wires, so callers can probe without checking first.
    EXPECT_EQ(a->getOutputNode(0, 1), nullptr);
    EXPECT_EQ(a->getNumOutputConnections(7), 0u);
    EXPECT_EQ(inner->getParentNode(), grp);
    // grp is a network inside another one; proj has no parent and does not count as a group.
    EXPECT_TRUE(grp->isGroup());
    EXPECT_FALSE(myNet->isGroup());

    std::vector<OP_Node *> found;
    // The search goes below the direct children: inner is in grp and not in proj itself.
    myNet->findChildren([](OP_Node *n) { return n->getName().compare("inner") == 0; }, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], inner);
}

// Each statement runs in a child process, so redirecting its standard output and stopping there
// leave the test process untouched.
TEST_F(OPNode, ChildOperationsStopOnAPlainNode)
{
    EXPECT_FALSE(a->isNetwork());
    // The report goes to standard output; the death test reads the errors.
    EXPECT_DEATH(
        {
            ::dup2(2, 1);
            a->getNumChildren();
        },
        "lib/OP/OP_Node, line [0-9]+ should not have been reached:\n\tNodes do not have children");
    // Creating a child stops with a message of its own, different from the one for counting
    // children.
    EXPECT_DEATH(
        {
            ::dup2(2, 1);
            a->createChild("blur", "x");
        },
        "Nodes cannot have other nodes");
}

TEST_F(OPNode, ReplayedPresetActionWritesNoFile)
{
    // An undo or redo never writes files, even when a record asks.
    std::string path = ::testing::TempDir() + "op_replayed.preset";
    // Removes a file left by an earlier run, which would make the last check fail.
    std::remove(path.c_str());
    MSG_Undo::get()->beginUndo("odd");
    // The save action is put on the undo stack by hand, so that undo() replays it the way it
    // replays any other record.
    MSG_Undo::get()->addUndo(a->getAddress(),
                             new OP_ActionSaveLoad(a->getAddress(), OP_ACTION_SAVE_PRESET,
                                                   path.c_str()));
    MSG_Undo::get()->endUndo();
    MSG_Undo::get()->undo();
    // access() returns 0 for an existing file, so any other result means that none was written.
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
}
