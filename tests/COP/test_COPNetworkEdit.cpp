// Editing a group through its messages: delete and restore, create with
// its connections, clone, replace and exports, each one undo step.

#include "COP_TestNodes.h"

#include "COP_ActionNode.h"
#include "COP_Network.h"
#include "COP_QuerySelection.h"
#include "OP_Selection.h"
#include "COP_Table.h"
#include "MSG_Queue.h"
#include "MSG_Undo.h"
#include "MSG_OwnedInterface.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionTarget.h"
#include "OP_ActionXY.h"
#include "OP_Creator.h"
#include "OP_Input.h"
#include "OP_Operator.h"
#include "OP_Notify.h"
#include "OP_QueryClone.h"
#include "OP_QueryCreate.h"
#include "OP_QueryReplace.h"
#include "OP_QueryAddUnderlay.h"
#include "OP_ActionSetUnderlay.h"
#include "OP_Underlay.h"
#include "OP_ReturnTarget.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "UT_StrStream.h"

namespace {

class COPNetworkEdit : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        COP_Table *table = COP_Table::get();
        COPaddTestType<COP_TestSource>("source", "Source", 0, 0, 1, 1);
        COPaddTestType<COP_TestFilter>("filter", "Filter", 0, 4, 1, 1);
        COPaddTestType<COP_TestSource>("split", "Split", 0, 0, 1, 2);
        project.reset(new COP_Network("proj", nullptr, table->find("group")->getOperator()));
    }
    void TearDown() override
    {
        project.reset();
        COP_Fixture::TearDown();
    }
    OP_Node *make(COP_Network *net, const char *type, const char *name, OP_Node *in = nullptr)
    {
        OP_Node *node = net->createChild(type, name);
        EXPECT_NE(node, nullptr);
        if (in)
        {
            EXPECT_TRUE(node->setInput(0, in, 0));
        }
        return node;
    }
    // Sends the message to the network; the address of the node a query
    // made, or 0.
    MSG_Address send(COP_Network *net, MSG_Message *msg)
    {
        std::unique_ptr<MSG_Message> owned(msg);
        std::unique_ptr<MSG_Message> reply(net->handleMessage(msg));
        auto *r = dynamic_cast<OP_ReturnTarget *>(reply.get());
        return r ? r->getAddress() : MSG_Address();
    }
    void deleteNode(COP_Network *net, OP_Node *node)
    {
        send(net, new OP_ActionTarget(MSG_Address(), OP_ACTION_DELETE, node->getAddress()));
    }
    static std::string in0(const OP_Node *node)
    {
        const OP_Node *source = node ? node->getInputNode(0) : nullptr;
        return source ? source->getName().buffer() : "-";
    }
    int blocks() const { return MSG_Undo::get()->getNumUndoBlocks(); }
    std::string text()
    {
        UT_StrStream os;
        OP_SavedNodes saved;
        EXPECT_TRUE(project->saveTree(saved, 0, os, false));
        return os.getString() ? os.getString() : "";
    }
    std::string lastUndo() const
    {
        UT_CharString name;
        MSG_Undo::get()->getUndoName(name);
        return name.buffer() ? name.buffer() : "";
    }

    std::unique_ptr<COP_Network> project;
};

} // namespace

TEST_F(COPNetworkEdit, DeleteRestoreAndTheOldAddress)
{
    OP_Node *a = make(project.get(), "source", "A");
    OP_Node *x = make(project.get(), "filter", "X", a);
    OP_Node *b = make(project.get(), "filter", "B", x);
    x->setXY(4.0f, 5.0f);
    const MSG_Address old = x->getAddress();
    int before = blocks();

    deleteNode(project.get(), x);
    EXPECT_EQ(project->findChild("X"), nullptr);
    EXPECT_EQ(in0(b), "A");
    EXPECT_EQ(blocks(), before + 1);
    EXPECT_EQ(lastUndo(), "node delete");

    MSG_Undo::get()->undo();
    OP_Node *back = project->findChild("X");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(in0(back), "A");
    EXPECT_EQ(in0(b), "X");
    EXPECT_EQ(back->getX(), 4.0f);
    // A message to the deleted node's address reaches the restored node.
    OP_ActionXY move(MSG_Address(), OP_ACTION_NODE_MOVE, 7, 8);
    move.addTarget(old);
    MSG_Queue::sendToTargets(&move);
    EXPECT_EQ(back->getX(), 7.0f);
    EXPECT_EQ(back->getY(), 8.0f);

    // A gone node, or one that is not a child of the receiving group,
    // changes nothing and records nothing.
    COP_Network *g = dynamic_cast<COP_Network *>(project->createChild("group", "g"));
    OP_Node *inner = make(g, "filter", "inner");
    before = blocks();
    deleteNode(project.get(), inner);
    send(project.get(),
         new OP_ActionTarget(MSG_Address(), OP_ACTION_DELETE, MSG_Address(987654)));
    EXPECT_EQ(g->findChild("inner"), inner);
    EXPECT_EQ(blocks(), before);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPNetworkEdit, DeleteBehindAnExportedOutput)
{
    // Inside: A -> X, X's output is the group's output 0, read by C outside.
    COP_Network *g = dynamic_cast<COP_Network *>(project->createChild("group", "g"));
    OP_Node *a = make(g, "source", "A");
    OP_Node *x = make(g, "filter", "X", a);
    ASSERT_TRUE(x->exportOutput(0, true));
    OP_Node *c = make(project.get(), "filter", "C", g);
    EXPECT_EQ(c->getInput(0), g);

    // The group's output now stands for A's output.
    deleteNode(g, x);
    ASSERT_EQ(g->getNumOutputs(), 1u);
    EXPECT_STREQ(g->getOutputLabel(0), "A - Output Image");
    EXPECT_EQ(c->getInput(0), g);
    EXPECT_EQ(c->getInputOutputIndex(0), 0u);

    // Through an exported input: S outside feeds Y, whose output is read
    // outside by D. Deleting Y feeds D from S directly.
    OP_Node *s = make(project.get(), "source", "S");
    OP_Node *y = make(g, "filter", "Y");
    ASSERT_TRUE(y->exportInput(0, true));
    ASSERT_TRUE(g->setInput(0, s, 0));
    ASSERT_TRUE(y->exportOutput(0, true));
    unsigned out = 0;
    ASSERT_TRUE(g->findExportedOutput(y, 0, out));
    OP_Node *d = project->createChild("filter", "D");
    ASSERT_TRUE(d->setInput(0, g, out));
    EXPECT_EQ(in0(y), "S");
    deleteNode(g, y);
    EXPECT_EQ(in0(d), "S");
    EXPECT_EQ(g->getNumInputs(), 0u);
    EXPECT_EQ(errors(), "");
}

// Keeps the names of the nodes whose "deleted" notice it hears, in order.
class DeletionRecorder
{
public:
    DeletionRecorder() : myInterface(this) {}
    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        auto *note = dynamic_cast<OP_Notify *>(msg);
        if (note && note->getType() == OP_NOTIFY_DELETED)
            if (OP_Base *node = OP_Base::lookup(msg->getSender()))
                heard.push_back(node->getName().buffer());
        return nullptr;
    }
    std::vector<std::string> heard;

private:
    MSG_OwnedInterface<DeletionRecorder> myInterface;
};

TEST_F(COPNetworkEdit, DestroyingAGroupDeletesConsumersBeforeTheirInputs)
{
    // Inside g: the split's two outputs feed A and B, which M merges with
    // S; T reads M and is the group's output, read by C outside. U stands
    // alone, H is a group with a child of its own. The consumers are made
    // before what feeds them, so that the newest-first order in which
    // unconnected children go would delete a feeder first.
    auto *g = dynamic_cast<COP_Network *>(project->createChild("group", "g"));
    ASSERT_NE(g, nullptr);
    OP_Node *t = make(g, "filter", "T");
    OP_Node *m = make(g, "filter", "M");
    OP_Node *a = make(g, "filter", "A");
    OP_Node *b = make(g, "filter", "B");
    OP_Node *u = make(g, "filter", "U");
    auto *h = dynamic_cast<COP_Network *>(g->createChild("group", "H"));
    ASSERT_NE(h, nullptr);
    OP_Node *hx = make(h, "source", "HX");
    OP_Node *sp = make(g, "split", "SP");
    OP_Node *s = make(g, "source", "S");
    ASSERT_TRUE(a->setInput(0, sp, 0));
    ASSERT_TRUE(b->setInput(0, sp, 1));
    ASSERT_TRUE(m->setInput(0, a, 0));
    ASSERT_TRUE(m->setInput(1, b, 0));
    ASSERT_TRUE(m->setInput(2, s, 0));
    ASSERT_TRUE(t->setInput(0, m, 0));
    ASSERT_TRUE(t->exportOutput(0, true));
    OP_Node *c = make(project.get(), "filter", "C", g);
    ASSERT_EQ(c->getInput(0), g);

    DeletionRecorder recorder;
    for (OP_Node *node : {t, m, a, b, u, static_cast<OP_Node *>(h), hx, sp, s})
        node->addListener(recorder.getAddress());
    project->removeChild(g);
    delete g;

    const std::vector<std::string> &heard = recorder.heard;
    auto at = [&](const char *name) {
        return std::find(heard.begin(), heard.end(), name) - heard.begin();
    };
    ASSERT_EQ(heard.size(), 9u);
    for (const char *name : {"T", "M", "A", "B", "U", "H", "HX", "SP", "S"})
        EXPECT_EQ(std::count(heard.begin(), heard.end(), name), 1) << name;
    // Each consumer before each node that feeds it.
    const std::pair<const char *, const char *> fed[] = {
        {"T", "M"}, {"M", "A"}, {"M", "B"}, {"M", "S"}, {"A", "SP"}, {"B", "SP"}};
    for (const auto &edge : fed)
        EXPECT_LT(at(edge.first), at(edge.second)) << edge.first << " after " << edge.second;
    EXPECT_EQ(c->getInput(0), nullptr);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPNetworkEdit, CreateWithTheBranchFlag)
{
    for (bool branch : {false, true})
    {
        SCOPED_TRACE(branch);
        project.reset(
            new COP_Network("proj", nullptr, COP_Table::get()->find("group")->getOperator()));
        OP_Node *a = make(project.get(), "source", "A");
        OP_Node *b = make(project.get(), "filter", "B", a);
        OP_Node *c = make(project.get(), "filter", "C", a);
        int before = blocks();
        auto *q = new OP_QueryCreate(MSG_Address(), OP_QUERY_CREATE);
        q->setNodeType("filter");
        q->setNodeName("N");
        q->setOutputNode(a->getAddress());
        q->setOutputIndex(0);
        q->setBranch(branch);
        MSG_Address made = send(project.get(), q);
        OP_Node *n = project->findChild("N");
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(made, n->getAddress());
        EXPECT_EQ(in0(n), "A");
        EXPECT_EQ(in0(b), branch ? "A" : "N");
        EXPECT_EQ(in0(c), branch ? "A" : "N");
        EXPECT_EQ(blocks(), before + 1);
        EXPECT_EQ(lastUndo(), "new node");
        MSG_Undo::get()->undo();
        EXPECT_EQ(project->findChild("N"), nullptr);
        EXPECT_EQ(in0(b), "A");
        EXPECT_EQ(in0(c), "A");
    }

    // With a downstream node: it reads the new node.
    OP_Node *a = project->findChild("A");
    OP_Node *b = project->findChild("B");
    auto *q = new OP_QueryCreate(MSG_Address(), OP_QUERY_CREATE);
    q->setNodeType("filter");
    q->setOutputNode(a->getAddress());
    q->setInputNode(b->getAddress());
    q->setInputIndex(0);
    ASSERT_NE(send(project.get(), q), MSG_Address());
    EXPECT_EQ(in0(b), "filter1");
    EXPECT_EQ(in0(project->findChild("filter1")), "A");
    // A downstream input that is a group input: the export moves to the new
    // node's input 0, and the group input made for it is fed from the
    // upstream output.
    COP_Network *g = dynamic_cast<COP_Network *>(project->createChild("group", "g"));
    OP_Node *inside = make(g, "filter", "D");
    ASSERT_TRUE(inside->exportInput(0, true));
    ASSERT_TRUE(g->setInput(0, a, 0));
    q = new OP_QueryCreate(MSG_Address(), OP_QUERY_CREATE);
    q->setNodeType("filter");
    q->setNodeName("N");
    q->setOutputNode(a->getAddress());
    q->setInputNode(inside->getAddress());
    q->setInputIndex(0);
    ASSERT_NE(send(g, q), MSG_Address());
    OP_Node *n = g->findChild("N");
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(inside->isInputExported(0));
    EXPECT_TRUE(n->isInputExported(0));
    EXPECT_EQ(in0(inside), "N");
    EXPECT_EQ(g->getNumInputs(), 1u);
    EXPECT_EQ(in0(g), "A");
    EXPECT_EQ(in0(n), "A");

    // A downstream group is connected at its border only.
    OP_Node *child = make(g, "filter", "E");
    ASSERT_TRUE(child->exportInput(0, true));
    q = new OP_QueryCreate(MSG_Address(), OP_QUERY_CREATE);
    q->setNodeType("filter");
    q->setNodeName("F");
    q->setOutputNode(a->getAddress());
    q->setInputNode(g->getAddress());
    q->setInputIndex(1);
    ASSERT_NE(send(project.get(), q), MSG_Address());
    EXPECT_EQ(g->getInputNode(1), project->findChild("F"));
    // E reads F through the group's input; nothing joins them directly.
    EXPECT_EQ(in0(child), "F");
    ASSERT_NE(child->getInputSlot(0), nullptr);
    EXPECT_EQ(child->getInputSlot(0)->source, nullptr);

    // An unknown type gets no reply.
    q = new OP_QueryCreate(MSG_Address(), OP_QUERY_CREATE);
    q->setNodeType("nothing");
    EXPECT_EQ(send(project.get(), q), MSG_Address());
    EXPECT_EQ(errors(), "Unknown node type 'nothing'");
}

TEST_F(COPNetworkEdit, CloneAndReplace)
{
    OP_Node *a = make(project.get(), "source", "A");
    OP_Node *blur = make(project.get(), "filter", "blur", a);
    OP_Node *b = make(project.get(), "filter", "B", blur);
    blur->setXY(2.0f, 3.0f);

    auto *q = new OP_QueryClone(MSG_Address(), OP_QUERY_CLONE);
    q->setNode(blur->getAddress());
    ASSERT_NE(send(project.get(), q), MSG_Address());
    OP_Node *copy = project->findChild("blur1");
    ASSERT_NE(copy, nullptr);
    // Asked one unit below blur, where it touches blur: the layout moves it
    // to the nearest free row of that column.
    EXPECT_EQ(copy->getX(), 2.0f);
    EXPECT_GE(std::fabs(copy->getY() - 3.0f), 2.0f);
    EXPECT_EQ(in0(copy), "A");
    EXPECT_EQ(lastUndo(), "clone node");
    // Groups are not cloned.
    OP_Node *g = project->createChild("group", "g");
    q = new OP_QueryClone(MSG_Address(), OP_QUERY_CLONE);
    q->setNode(g->getAddress());
    EXPECT_EQ(send(project.get(), q), MSG_Address());

    // Replace keeps the place and the links.
    auto *r = new OP_QueryReplace(MSG_Address(), OP_QUERY_REPLACE);
    r->setNode(blur->getAddress());
    r->setNodeType("filter");
    r->setNodeName("soft");
    ASSERT_NE(send(project.get(), r), MSG_Address());
    OP_Node *soft = project->findChild("soft");
    ASSERT_NE(soft, nullptr);
    EXPECT_EQ(project->findChild("blur"), nullptr);
    EXPECT_EQ(soft->getX(), 2.0f);
    EXPECT_EQ(soft->getY(), 3.0f);
    EXPECT_EQ(in0(soft), "A");
    EXPECT_EQ(in0(b), "soft");
    EXPECT_EQ(lastUndo(), "node replace");
    MSG_Undo::get()->undo();
    EXPECT_EQ(project->findChild("soft"), nullptr);
    ASSERT_NE(project->findChild("blur"), nullptr);
    EXPECT_EQ(in0(b), "blur");
    EXPECT_EQ(errors(), "");
}

TEST_F(COPNetworkEdit, ExportsRecordTheirInverse)
{
    COP_Network *g = dynamic_cast<COP_Network *>(project->createChild("group", "g"));
    OP_Node *f = make(g, "filter", "f");
    int before = blocks();
    // Index 2 is beyond the inputs: one input is added for it.
    send(g, new OP_ActionExport(MSG_Address(), OP_ACTION_EXPORT_INPUT, f->getAddress(), 0,
                                true));
    EXPECT_EQ(g->getNumInputs(), 1u);
    EXPECT_EQ(blocks(), before + 1);
    EXPECT_EQ(lastUndo(), "export input");
    // The state it already has records nothing.
    send(g, new OP_ActionExport(MSG_Address(), OP_ACTION_EXPORT_INPUT, f->getAddress(), 0,
                                true));
    EXPECT_EQ(blocks(), before + 1);
    send(g, new OP_ActionExport(MSG_Address(), OP_ACTION_EXPORT_OUTPUT, f->getAddress(), 0,
                                true));
    EXPECT_EQ(g->getNumOutputs(), 1u);
    EXPECT_EQ(lastUndo(), "export output");
    send(g, new OP_ActionExport(MSG_Address(), OP_ACTION_EXPORT_OUTPUT, f->getAddress(), 0,
                                true));
    EXPECT_EQ(blocks(), before + 2);

    EXPECT_EQ(errors(), "");
    MSG_Undo::get()->undo();
    EXPECT_EQ(g->getNumOutputs(), 0u);
    EXPECT_EQ(errors(), "");
    MSG_Undo::get()->undo();
    EXPECT_EQ(g->getNumInputs(), 0u);
    EXPECT_FALSE(f->isInputExported(0));
    EXPECT_EQ(errors(), "");
}

namespace {

class COPNetworkGroup : public COPNetworkEdit
{
protected:
    // Groups the named children of the network; the new group.
    COP_Network *group(COP_Network *net, std::initializer_list<OP_Node *> nodes)
    {
        OP_Selection selection;
        for (OP_Node *node : nodes)
            selection.add(node->getAddress());
        MSG_Address made =
            send(net, new COP_QuerySelection(MSG_Address(), COP_Query::CREATE_SUBNET, selection));
        return dynamic_cast<COP_Network *>(OP_Node::lookup(made));
    }
};

} // namespace

TEST_F(COPNetworkGroup, OneNodeOutOfAChain)
{
    OP_Node *a = make(project.get(), "source", "A");
    OP_Node *b = make(project.get(), "filter", "B", a);
    OP_Node *c = make(project.get(), "filter", "C", b);
    OP_Selection ac;
    ac.add(a->getAddress());
    ac.add(c->getAddress());
    EXPECT_FALSE(COP_Network::canGroupSelection(&ac));
    OP_Selection only;
    only.add(b->getAddress());
    EXPECT_TRUE(COP_Network::canGroupSelection(&only));
    EXPECT_TRUE(COP_Network::canGroupSelection(nullptr));

    COP_Network *g = group(project.get(), {b});
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->getName().buffer(), "group1");
    EXPECT_EQ(b->getParent(), g);
    EXPECT_EQ(project->findChild("B"), nullptr);
    EXPECT_EQ(g->getNumInputs(), 1u);
    EXPECT_EQ(g->getNumOutputs(), 1u);
    EXPECT_EQ(in0(g), "A");
    EXPECT_EQ(in0(b), "A");
    EXPECT_EQ(c->getInput(0), g);
    EXPECT_EQ(lastUndo(), "group nodes");

    // Undo explodes it back into A -> B -> C.
    MSG_Undo::get()->undo();
    EXPECT_EQ(project->findChild("group1"), nullptr);
    EXPECT_EQ(project->findChild("B"), b);
    EXPECT_EQ(b->getParent(), project.get());
    EXPECT_EQ(in0(b), "A");
    EXPECT_EQ(in0(c), "B");
    EXPECT_FALSE(b->isInputExported(0));
    EXPECT_FALSE(b->isOutputExported(0));
    // Redo brings the group back as it was, B inside it.
    MSG_Undo::get()->redo();
    auto *again = dynamic_cast<COP_Network *>(project->findChild("group1"));
    ASSERT_NE(again, nullptr);
    OP_Node *inside = again->findChild("B");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(project->findChild("B"), nullptr);
    EXPECT_EQ(c->getInput(0), again);
    EXPECT_EQ(in0(inside), "A");
    EXPECT_EQ(errors(), "");
}

// The last node of a chain grouped alone: the group stands where it stood
// and gives its output, though nothing reads it yet; the undo takes both
// back.
TEST_F(COPNetworkGroup, TheEndOfAChainKeepsItsPlaceAndOutput)
{
    OP_Node *a = make(project.get(), "source", "A");
    OP_Node *b = make(project.get(), "filter", "B", a);
    ASSERT_TRUE(b->setXY(5, 2));
    COP_Network *g = group(project.get(), {b});
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->getX(), 5);
    EXPECT_FLOAT_EQ(g->getY(), 2);
    ASSERT_EQ(g->getNumOutputs(), 1u);
    EXPECT_TRUE(b->isOutputExported(0));
    EXPECT_EQ(in0(g), "A");

    MSG_Undo::get()->undo();
    EXPECT_EQ(b->getParent(), project.get());
    EXPECT_FALSE(b->isOutputExported(0));
    EXPECT_FLOAT_EQ(b->getX(), 5);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPNetworkGroup, SharedSourcesAndConsumers)
{
    // A feeds both inputs of M; M is read by C and D; X feeds Y inside the
    // selection.
    OP_Node *a = make(project.get(), "source", "A");
    OP_Node *m = make(project.get(), "filter", "M", a);
    ASSERT_TRUE(m->setInput(1, a, 0));
    OP_Node *c = make(project.get(), "filter", "C", m);
    OP_Node *d = make(project.get(), "filter", "D", m);
    OP_Node *x = make(project.get(), "source", "X");
    OP_Node *y = make(project.get(), "filter", "Y", x);

    COP_Network *g = group(project.get(), {m, x, y});
    ASSERT_NE(g, nullptr);
    // Two inputs, both fed by A; one output feeding C and D; X -> Y stays
    // inside with no port.
    ASSERT_EQ(g->getNumInputs(), 2u);
    EXPECT_EQ(g->getInputNode(0), a);
    EXPECT_EQ(g->getInputNode(1), a);
    ASSERT_EQ(g->getNumOutputs(), 1u);
    EXPECT_EQ(c->getInput(0), g);
    EXPECT_EQ(d->getInput(0), g);
    EXPECT_EQ(in0(y), "X");
    EXPECT_FALSE(y->isInputExported(0));

    // A node fed through output 1 keeps reading output 1 through the group
    // and after it.
    OP_Node *z = make(project.get(), "split", "Z");
    ASSERT_TRUE(z->ensureOutput(1));
    OP_Node *w = make(project.get(), "filter", "W");
    ASSERT_TRUE(w->setInput(0, z, 1));
    COP_Network *h = group(project.get(), {w});
    ASSERT_NE(h, nullptr);
    unsigned output = 9;
    EXPECT_EQ(h->getInputNode(0, output), z);
    EXPECT_EQ(output, 1u);
    send(project.get(), new COP_ActionNode(MSG_Address(), COP_Action::EXPLODE_SUBNET,
                                           h->getAddress()));
    EXPECT_EQ(w->getInputNode(0, output), z);
    EXPECT_EQ(output, 1u);

    // Explode by message: every node back, wired directly.
    send(project.get(), new COP_ActionNode(MSG_Address(), COP_Action::EXPLODE_SUBNET,
                                           g->getAddress()));
    EXPECT_EQ(project->findChild("group1"), nullptr);
    EXPECT_EQ(m->getInputNode(0), a);
    EXPECT_EQ(m->getInputNode(1), a);
    EXPECT_EQ(in0(c), "M");
    EXPECT_EQ(in0(d), "M");
    // Its undo brings the group back with the same nodes inside.
    EXPECT_EQ(lastUndo(), "un-group nodes");
    MSG_Undo::get()->undo();
    auto *again = dynamic_cast<COP_Network *>(project->findChild("group1"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(project->findChild("M"), nullptr);
    for (const char *name : {"M", "X", "Y"})
        EXPECT_NE(again->findChild(name), nullptr) << name;
    EXPECT_EQ(again->getNumInputs(), 2u);
    EXPECT_EQ(again->getInputNode(0), a);
    EXPECT_EQ(c->getInput(0), again);
    EXPECT_EQ(d->getInput(0), again);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPNetworkGroup, UndoOfUngroupRestoresTheGroupsOwnState)
{
    // S feeds the group "comp" through F's exported input; F's output is
    // the group's output 0, read by C outside; G's output is a second
    // exported output that nothing outside reads.
    OP_Node *s = make(project.get(), "source", "S");
    auto *g = dynamic_cast<COP_Network *>(project->createChild("group", "comp"));
    ASSERT_NE(g, nullptr);
    OP_Node *f = make(g, "filter", "F");
    OP_Node *inner = make(g, "filter", "G", f);
    ASSERT_TRUE(f->exportInput(0, true));
    ASSERT_TRUE(f->exportOutput(0, true));
    ASSERT_TRUE(inner->exportOutput(0, true));
    ASSERT_TRUE(g->setInput(0, s, 0));
    OP_Node *c = make(project.get(), "filter", "C", g);
    g->setXY(3.0f, 4.0f);
    f->setXY(1.0f, 2.0f);
    ASSERT_EQ(g->getNumOutputs(), 2u);
    const std::string grouped = text();

    send(project.get(),
         new COP_ActionNode(MSG_Address(), COP_Action::EXPLODE_SUBNET, g->getAddress()));
    ASSERT_EQ(project->findChild("comp"), nullptr);
    EXPECT_EQ(in0(c), "F");
    const std::string ungrouped = text();

    // Undo: the same project, the group with both outputs, its name and
    // its place, its inputs and readers wired as before.
    MSG_Undo::get()->undo();
    EXPECT_EQ(text(), grouped);
    auto *back = dynamic_cast<COP_Network *>(project->findChild("comp"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getNumOutputs(), 2u);
    EXPECT_EQ(back->getInputNode(0), s);
    EXPECT_EQ(c->getInput(0), back);
    EXPECT_EQ(project->findChild("F"), nullptr);

    // Redo ungroups again; undo once more restores it again.
    MSG_Undo::get()->redo();
    EXPECT_EQ(text(), ungrouped);
    MSG_Undo::get()->undo();
    EXPECT_EQ(text(), grouped);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPNetworkGroup, InsideAGroupWithExportedPorts)
{
    // S outside feeds g's input 0, standing for F's input 0; F's output is
    // g's output 0, read by C outside.
    OP_Node *s = make(project.get(), "source", "S");
    COP_Network *g = dynamic_cast<COP_Network *>(project->createChild("group", "g"));
    OP_Node *f = make(g, "filter", "F");
    ASSERT_TRUE(f->exportInput(0, true));
    ASSERT_TRUE(f->exportOutput(0, true));
    ASSERT_TRUE(g->setInput(0, s, 0));
    OP_Node *c = make(project.get(), "filter", "C", g);

    COP_Network *inner = group(g, {f});
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(f->getParent(), inner);
    EXPECT_EQ(g->getNumInputs(), 1u);
    EXPECT_EQ(g->getNumOutputs(), 1u);
    EXPECT_EQ(in0(f), "S");
    EXPECT_EQ(c->getInput(0), g);
    EXPECT_STREQ(g->getOutputLabel(0), "group1 - F - Output Image");

    // Un-grouping gives F back to g, still fed by S and read by C.
    MSG_Undo::get()->undo();
    EXPECT_EQ(f->getParent(), g);
    EXPECT_EQ(g->getNumInputs(), 1u);
    EXPECT_EQ(g->getNumOutputs(), 1u);
    EXPECT_EQ(in0(f), "S");
    EXPECT_STREQ(g->getOutputLabel(0), "F - Output Image");
    EXPECT_EQ(errors(), "");
}

namespace {

class COPNetworkUnderlay : public COPNetworkEdit
{
protected:
    OP_Underlay *add(const char *text, unsigned color, int stacking = -1)
    {
        auto *q = new OP_QueryAddUnderlay(MSG_Address(), OP_QUERY_ADD_UNDERLAY);
        q->setText(text);
        q->setOffset(1.0f, 2.0f);
        q->setSize(3.0f, 4.0f);
        q->setColorIndex(color);
        if (stacking >= 0)
            q->setStackingIndex(unsigned(stacking));
        return OP_Underlay::lookup(send(project.get(), q));
    }
    std::string order() const
    {
        std::string out;
        for (int k = 0; k < project->getNumUnderlays(); ++k)
            out += (k ? " " : "") + std::string(project->getUnderlay(k)->getName().buffer());
        return out;
    }
    void target(int code, OP_Underlay *u)
    {
        send(project.get(), new OP_ActionTarget(MSG_Address(), code, u->getAddress()));
    }
};

} // namespace

TEST_F(COPNetworkUnderlay, AddRemoveAndRestack)
{
    make(project.get(), "filter", "underlay1");
    OP_Underlay *u2 = add("two", 2);
    OP_Underlay *u3 = add("three", 3);
    ASSERT_TRUE(u2 && u3);
    EXPECT_EQ(order(), "underlay2 underlay3");
    EXPECT_EQ(lastUndo(), "new underlay");
    // A child's name is kept clear of the underlays' names too.
    EXPECT_STREQ(project->createChild("filter", "underlay2")->getName().buffer(), "underlay4");
    EXPECT_EQ(project->findUnderlay("underlay3"), u3);
    EXPECT_EQ(project->findUnderlayByPath("/underlay3"), u3);

    // Index 99 is clamped: on top. Index 1 goes in the middle.
    OP_Underlay *top = add("top", 5, 99);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(order(), "underlay2 underlay3 underlay5");
    OP_Underlay *mid = add("mid", 6, 1);
    EXPECT_EQ(order(), "underlay2 underlay6 underlay3 underlay5");
    target(OP_ACTION_REMOVE_UNDERLAY, top);
    target(OP_ACTION_REMOVE_UNDERLAY, u3);

    // Removing the middle one and undoing puts it back with its values.
    EXPECT_EQ(order(), "underlay2 underlay6");
    target(OP_ACTION_REMOVE_UNDERLAY, u2);
    target(OP_ACTION_REMOVE_UNDERLAY, mid);
    OP_Underlay *a = add("a", 1);
    OP_Underlay *b = add("b", 7);
    OP_Underlay *c = add("c", 1);
    ASSERT_TRUE(a && b && c);
    std::string names = order();
    target(OP_ACTION_REMOVE_UNDERLAY, b);
    EXPECT_EQ(project->getNumUnderlays(), 2);
    EXPECT_EQ(lastUndo(), "remove underlay");
    MSG_Undo::get()->undo();
    EXPECT_EQ(order(), names);
    OP_Underlay *back = project->getUnderlay(1);
    EXPECT_STREQ(back->getText().buffer(), "b");
    EXPECT_EQ(back->getColorIndex(), 7);
    EXPECT_EQ(back->getX(), 1.0f);
    EXPECT_EQ(back->getHeight(), 4.0f);

    // Raising the top one changes and records nothing; lowering it and
    // undoing.
    int before = blocks();
    target(OP_ACTION_RAISE_UNDERLAY, c);
    EXPECT_EQ(blocks(), before);
    target(OP_ACTION_LOWER_UNDERLAY, c);
    EXPECT_EQ(project->getUnderlay(1), c);
    EXPECT_EQ(lastUndo(), "lower underlay");
    MSG_Undo::get()->undo();
    EXPECT_EQ(project->getUnderlay(2), c);
    // A gone address changes and records nothing.
    before = blocks();
    send(project.get(), new OP_ActionTarget(MSG_Address(), OP_ACTION_REMOVE_UNDERLAY,
                                            MSG_Address(987654)));
    EXPECT_EQ(blocks(), before);
    EXPECT_EQ(project->getNumUnderlays(), 3);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPNetworkUnderlay, SetOnlyThePosition)
{
    OP_Underlay *u = add("note", 4);
    auto *set = new OP_ActionSetUnderlay(MSG_Address(), OP_ACTION_SET_UNDERLAY, u->getAddress());
    set->setOffset(10.0f, 20.0f);
    send(project.get(), set);
    EXPECT_EQ(u->getX(), 10.0f);
    EXPECT_EQ(u->getY(), 20.0f);
    EXPECT_STREQ(u->getText().buffer(), "note");
    EXPECT_EQ(u->getWidth(), 3.0f);
    EXPECT_EQ(u->getColorIndex(), 4);
    EXPECT_EQ(lastUndo(), "underlay move");

    // Its undo restores only the position.
    u->setText("edited");
    MSG_Undo::get()->undo();
    EXPECT_EQ(u->getX(), 1.0f);
    EXPECT_EQ(u->getY(), 2.0f);
    EXPECT_STREQ(u->getText().buffer(), "edited");
}

TEST_F(COPNetworkUnderlay, DestroyingAGroupRecordsNothing)
{
    COP_Network *g = dynamic_cast<COP_Network *>(project->createChild("group", "g"));
    make(g, "filter", "inner");
    auto *q = new OP_QueryAddUnderlay(MSG_Address(), OP_QUERY_ADD_UNDERLAY);
    q->setText("inside");
    ASSERT_NE(send(g, q), MSG_Address());
    int before = blocks();
    project->removeChild(g);
    delete g;
    EXPECT_EQ(blocks(), before);
}

TEST_F(COPNetworkGroup, LoopsThroughExportedPortsAreRefused)
{
    // x feeds g's input 0, which c reads through its exported input 0; in
    // the nested case c sits in h inside g, exported through both.
    for (bool nested : {false, true})
    {
        SCOPED_TRACE(nested ? "nested" : "one group");
        project.reset(new COP_Network("proj", nullptr,
                                      COP_Table::get()->find("group")->getOperator()));
        OP_Node *s = make(project.get(), "source", "S");
        OP_Node *x = make(project.get(), "filter", "X", s);
        auto *g = dynamic_cast<COP_Network *>(project->createChild("group", "g"));
        COP_Network *h = nested ? dynamic_cast<COP_Network *>(g->createChild("group", "h")) : g;
        OP_Node *c = make(h, "filter", "C");
        ASSERT_TRUE(c->exportInput(0, true));
        if (nested)
        {
            ASSERT_TRUE(h->exportInput(0, true));
        }
        ASSERT_TRUE(g->setInput(0, x, 0));
        ASSERT_EQ(c->getInput(0), x);
        const std::string before = text();
        const int undoBlocks = blocks();

        EXPECT_FALSE(x->setInput(0, c, 0));
        EXPECT_EQ(errors(), "Input loops are not allowed");
        EXPECT_FALSE(x->setInput(0, g, 0));
        EXPECT_EQ(errors(), "Input loops are not allowed");
        EXPECT_EQ(in0(x), "S");
        EXPECT_EQ(text(), before);
        EXPECT_EQ(blocks(), undoBlocks);
    }
}

TEST_F(COPNetworkGroup, ConnectOnlyBetweenChildrenOfTheGroup)
{
    OP_Node *a = make(project.get(), "source", "a");
    auto *g = dynamic_cast<COP_Network *>(project->createChild("group", "grp"));
    OP_Node *inner = make(g, "filter", "inner");
    OP_Node *b = make(project.get(), "filter", "b");
    const std::string before = text();
    const int undoBlocks = blocks();
    struct Case
    {
        COP_Network *net;
        OP_Node *node;
        OP_Node *source;
        const char *error;
    };
    const Case cases[] = {
        {g, inner, a, "Could not find node /proj/a\n"},
        {project.get(), inner, a, "Could not find node /proj/grp/inner\n"},
        {project.get(), b, inner, "Could not find node /proj/grp/inner\n"},
    };
    for (const Case &c : cases)
    {
        send(c.net, new OP_ActionInputSet(MSG_Address(), OP_ACTION_CONNECT, c.node->getAddress(),
                                          0, c.source->getAddress(), 0));
        EXPECT_EQ(errors(), c.error);
        EXPECT_EQ(text(), before);
        EXPECT_EQ(blocks(), undoBlocks);
    }
    // Between children it connects, one undo step.
    send(project.get(), new OP_ActionInputSet(MSG_Address(), OP_ACTION_CONNECT, b->getAddress(),
                                              0, a->getAddress(), 0));
    EXPECT_EQ(in0(b), "a");
    MSG_Undo::get()->undo();
    EXPECT_EQ(text(), before);
    EXPECT_EQ(errors(), "");
}
