// The top network of a file group's project: kept out of the node-type
// table, and its exported inputs resolved through the owning file group.

#include "COP_TestNodes.h"

#include "COP_Network.h"
#include "COP_Table.h"
#include "EXEC_Notify.h"
#include "MSG_Queue.h"
#include "OP_Notify.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OP_TestRecorder.h"
#include "PJ_Network.h"
#include "PJ_SubNetwork.h"

#include <memory>

namespace {

OP_Node *
makeSource(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_TestSource(name, parent, op);
}

OP_Node *
makeFilter(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new COP_TestFilter(name, parent, op);
}

// An owner that answers execution notifications with a reply of its own
// and counts what reaches it.
class ReplyingGroup : public PJ_Network
{
public:
    using PJ_Network::PJ_Network;
    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        ++seen;
        if (dynamic_cast<EXEC_Notify *>(msg))
            return new EXEC_Notify(EXEC_Notify::ALLDONE);
        return PJ_Network::handleMessage(msg);
    }
    int seen = 0;
};

class PJSubNetwork : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        COP_Table *table = COP_Table::get();
        ASSERT_NE(table, nullptr);
        table->add(new OP_Creator(&makeSource,
                                  new OP_Operator("source", "Source", nullptr, nullptr, "", 0,
                                                  0, 1, 1, 0),
                                  nullptr));
        table->add(new OP_Creator(&makeFilter,
                                  new OP_Operator("filter", "Filter", nullptr, nullptr, "", 1,
                                                  1, 1, 1, 0),
                                  nullptr));
        PJ_Network::registerType();
        PJ_SubNetwork::start();
    }
    void TearDown() override
    {
        PJ_SubNetwork::stop();
        COP_Fixture::TearDown();
    }
};

TEST_F(PJSubNetwork, KeptOutOfTheTypeTable)
{
    COP_Table *table = COP_Table::get();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->find("filesubgroup"), nullptr);

    std::unique_ptr<PJ_SubNetwork> sub(PJ_SubNetwork::createNetwork("groupproject1"));
    ASSERT_NE(sub, nullptr);
    EXPECT_STREQ(sub->getOperator()->getName().buffer(), "filesubgroup");
    EXPECT_EQ(sub->getOperator()->getFlags(), 5u);
    EXPECT_EQ(sub->getParent(), nullptr);
    EXPECT_EQ(sub->getOwner(), nullptr);

    // A group cannot make one by name either; after stop none is made.
    COP_Network group("g", nullptr, table->find("group")->getOperator());
    EXPECT_EQ(group.createChild("filesubgroup", "x"), nullptr);
    sub.reset();
    PJ_SubNetwork::stop();
    EXPECT_EQ(PJ_SubNetwork::createNetwork("groupproject2"), nullptr);
    errors();
}

TEST_F(PJSubNetwork, ExportedInputsResolveThroughTheOwner)
{
    COP_Network project("project1", nullptr, COP_Table::get()->find("group")->getOperator());
    OP_Node *src = project.createChild("source", "src");
    auto *fg = dynamic_cast<PJ_Network *>(project.createChild("filegroup", "fg"));
    ASSERT_TRUE(src && fg);

    // The loaded network: a filter whose input 0 leads out of it.
    std::unique_ptr<PJ_SubNetwork> sub(PJ_SubNetwork::createNetwork("groupproject1"));
    ASSERT_NE(sub, nullptr);
    OP_Node *a = sub->createChild("filter", "a");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->exportInput(0, true));
    ASSERT_EQ(sub->getNumInputs(), 1u);

    // Without an owner the exported input leads nowhere.
    EXPECT_EQ(sub->getInput(0), nullptr);
    EXPECT_EQ(a->getInput(0), nullptr);

    // The owning group shows the network's input as its own port 0.
    fg->adoptChild(sub.get());
    ASSERT_TRUE(sub->exportInput(0, true));
    if (fg->getNumInputs() == 0)
        fg->updateExportedInput(sub.get(), 0);
    ASSERT_EQ(fg->getNumInputs(), 1u);
    ASSERT_TRUE(fg->setInput(0, src, 0));

    sub->setOwner(fg);
    EXPECT_EQ(sub->getOwner(), fg);
    EXPECT_EQ(sub->getInput(0), src);
    EXPECT_EQ(a->getInput(0), src);
    EXPECT_EQ(sub->getInput(1), nullptr);

    // An input that is not exported is the plain connection.
    ASSERT_TRUE(sub->exportInput(0, false));
    EXPECT_EQ(sub->getInput(0), nullptr);

    sub->setOwner(nullptr);
    ASSERT_TRUE(fg->releaseChild(sub.get()));
    sub.reset();
    errors();
}

TEST_F(PJSubNetwork, OutcomesGoOnToTheOwner)
{
    ReplyingGroup owner("fg", nullptr, COP_Table::get()->find("filegroup")->getOperator());
    std::unique_ptr<PJ_SubNetwork> sub(PJ_SubNetwork::createNetwork("groupproject1"));
    ASSERT_NE(sub, nullptr);

    EXEC_Notify done(EXEC_Notify::ALLDONE);
    EXPECT_EQ(sub->handleMessage(&done), nullptr);

    sub->setOwner(&owner);
    std::unique_ptr<MSG_Message> reply(sub->handleMessage(&done));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(owner.seen, 1);
    EXPECT_NE(dynamic_cast<EXEC_Notify *>(reply.get()), nullptr);

    // Other messages stay with the network.
    OP_Notify changed(OP_NOTIFY_CHANGED);
    reply.reset(sub->handleMessage(&changed));
    EXPECT_EQ(owner.seen, 1);
    errors();
}

TEST_F(PJSubNetwork, CooksInsideCountInTheOwnersCookingState)
{
    // The progress of a layer, or of the network itself, is not handed to
    // the file group; the file group's cook-state listeners hear it as the
    // group's own.
    ReplyingGroup owner("fg", nullptr, COP_Table::get()->find("filegroup")->getOperator());
    std::unique_ptr<PJ_SubNetwork> sub(PJ_SubNetwork::createNetwork("groupproject1"));
    ASSERT_NE(sub, nullptr);
    OP_Node *layer = sub->createChild("filter", "a");
    ASSERT_NE(layer, nullptr);
    sub->setOwner(&owner);
    OP_TestRecorder shower;
    owner.addCookStateListener(shower.getAddress());
    const struct
    {
        OP_Node *heardBy;
        int type;
        const char *shown;
    } cases[] = {
        {layer, EXEC_Notify::EXECBEGIN, "exec_begin"},
        {sub.get(), EXEC_Notify::EXECBEGIN, "exec_begin"},
        {layer, EXEC_Notify::EXECEND, "exec_end"},
        {sub.get(), EXEC_Notify::EXECEND, "exec_end"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.heardBy->getName().buffer());
        EXEC_Notify note(c.type);
        EXPECT_EQ(c.heardBy->handleMessage(&note), nullptr);
        MSG_Queue::get()->dispatch(0);
        EXPECT_EQ(shower.take(), c.shown);
    }
    EXPECT_EQ(owner.seen, 0);
    owner.removeCookStateListener(shower.getAddress());
    errors();
}

} // namespace
