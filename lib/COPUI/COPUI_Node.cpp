/*
 * Ties a container to one node and one environment by listening to both, so that neither pointer
 * is kept once its object announces its end. Each change of node goes through bind, which keeps
 * the listener registration in step with the pointer.
 */
#include "COPUI_Node.h"

#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "OP_Notify.h"

using COPUI_NodeHandlers = MSG_Handlers<COPUI_Node>;

const COPUI_NodeHandlers COPUI_Node::theHandlers = {
    COPUI_NodeHandlers::on<&COPUI_Node::onEnvironmentClose>(COPUI_Notify::getTable(),
                                                           COPUI_Notify::ENVIRONMENT_CLOSE),
    COPUI_NodeHandlers::on<&COPUI_Node::onNodeDeleted>(OP_Notify::getTable(), OP_NOTIFY_DELETED),
};

COPUI_Node::COPUI_Node(COPUI_Environment *environment, UI_Layout *layout, LO_Look *look,
                       int width, int height)
    : UI_Container(layout, look, width, height), myEnvironment(environment)
{
    if (myEnvironment)
        myEnvironment->addListener(getAddress());
}

COPUI_Node::~COPUI_Node()
{
    // The destructor uses bind because a virtual setNode would no longer reach a subclass here.
    bind(nullptr);
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
}

bool
COPUI_Node::setNode(OP_Node *node)
{
    return bind(node);
}

bool
COPUI_Node::bind(OP_Node *node)
{
    if (node == myNode)
        return false;
    // The old node must be left before the pointer is overwritten, or it would keep this address
    // as a listener.
    if (myNode)
        myNode->removeListener(getAddress());
    myNode = node;
    if (myNode)
        myNode->addListener(getAddress());
    return true;
}

PJ_Project *
COPUI_Node::getProject() const
{
    return myEnvironment ? myEnvironment->getProject() : nullptr;
}

MSG_Message *
COPUI_Node::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Container::handleMessage(msg); });
}

void
COPUI_Node::onEnvironmentClose(const COPUI_Notify &)
{
    // The node goes first, while getProject still works for an override of setNode. Clearing the
    // environment afterwards keeps the destructor from using it.
    setNode(nullptr);
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    myEnvironment = nullptr;
}

void
COPUI_Node::onNodeDeleted(const OP_Notify &)
{
    setNode(nullptr);
}
