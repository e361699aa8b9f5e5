// Containers bound to a node: binding, a node deleted while shown, the
// environment closing, and the network's kind test.

#include "COPUI_Environment.h"
#include "COPUI_Network.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "MSG_Queue.h"
#include "OP_Action.h"
#include "OP_ActionTarget.h"
#include "PJ_Project.h"

#include <memory>
#include <vector>

namespace {

// Notes every call of setNode, as a panel would see the node go.
class TEST_NodePanel : public COPUI_Node
{
public:
    explicit TEST_NodePanel(COPUI_Environment *env) : COPUI_Node(env, nullptr, nullptr, 0, 0) {}
    bool setNode(OP_Node *node) override
    {
        calls.push_back(node);
        return COPUI_Node::setNode(node);
    }
    std::vector<OP_Node *> calls;
};

class COPUINode : public COPUI_Fixture
{
};

TEST_F(COPUINode, FollowsItsNodeAndEnvironment)
{
    auto env = std::make_unique<COPUI_Environment>(newProject().c_str());
    PJ_Project *p = env->getProject();
    OP_Node *a = p->getNetwork()->createChild("plate", "a");
    OP_Node *b = p->getNetwork()->createChild("plate", "b");
    TEST_NodePanel panel(env.get());
    EXPECT_TRUE(env->hasListener(panel.getAddress()));
    EXPECT_EQ(panel.getProject(), p);

    EXPECT_TRUE(panel.setNode(a));
    EXPECT_FALSE(panel.setNode(a));
    EXPECT_TRUE(panel.setNode(b));
    // One entry each: leaving a once left it entirely.
    EXPECT_FALSE(a->hasListener(panel.getAddress()));
    EXPECT_TRUE(b->hasListener(panel.getAddress()));

    // The node deleted while shown: the panel sees it go once.
    panel.calls.clear();
    OP_ActionTarget remove(MSG_Address(), OP_ACTION_DELETE, b->getAddress());
    remove.addTarget(p->getNetwork()->getAddress());
    MSG_Queue::sendToTargets(&remove);
    dispatch();
    EXPECT_EQ(p->getNetwork()->findChild("b"), nullptr);
    EXPECT_EQ(panel.getNode(), nullptr);
    EXPECT_EQ(panel.calls, std::vector<OP_Node *>{nullptr});

    // The environment closing takes node and environment away for good
    // (the project goes first, so the panel hears its node deleted, then
    // the close).
    panel.setNode(a);
    panel.calls.clear();
    env.reset();
    EXPECT_EQ(panel.getEnvironment(), nullptr);
    EXPECT_EQ(panel.getProject(), nullptr);
    EXPECT_EQ(panel.getNode(), nullptr);
    EXPECT_EQ(panel.calls, (std::vector<OP_Node *>{nullptr, nullptr}));
}

TEST_F(COPUINode, NetworkOnlyForGroups)
{
    COPUI_Environment env(newProject().c_str());
    PJ_Project *p = env.getProject();
    COPUI_Network network(&env, nullptr, nullptr, 10, 10);
    EXPECT_EQ(network.getNetwork(), nullptr);
    network.setNode(p->getNetwork()->createChild("plate", "a"));
    EXPECT_EQ(network.getNetwork(), nullptr);
    network.setNode(p->getNetwork());
    EXPECT_EQ(network.getNetwork(), p->getNetwork());
}

} // namespace
