/*
 * Implements a small network that owns its children and edits their wiring on request. Messages
 * enter at handleMessage: actions go to applyAction, queries insert a port and answer with its
 * index, and export notifications update the port tables before the base class sees them. Nodes
 * are named in messages by address and resolved at the moment of use. Two lists are kept in step:
 * myChildren owns every child, while myNodes holds plain pointers to those that are also OP_Node.
 * The state() text shows the resulting wiring.
 */
#include "OP_TestNetwork.h"

#include "OP_ActionExport.h"
#include "OP_ActionInputOutput.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionRename.h"
#include "OP_ActionUndo.h"
#include "OP_CreatorTable.h"
#include "OP_NotifyInputOutput.h"
#include "OP_QueryInputOutput.h"
#include "OP_QueryInputSet.h"
#include "OP_ReturnNodeInputOutput.h"
#include "UT_StrStream.h"

#include <algorithm>

// Gives null both for an address that finds nothing and for an object without the connection
// layer. Callers skip the request when the node itself is null, but hand a null source on to
// setInput or insertInput as it is.
static OP_Connections *
opNode(const MSG_Address &address)
{
    return dynamic_cast<OP_Connections *>(OP_Base::lookup(address));
}

OP_TestNetwork::OP_TestNetwork(const char *name, OP_Node *parent, OP_Operator *op)
    : OP_Node(name, parent, op)
{
}

OP_TestNetwork::~OP_TestNetwork()
{
    // Children go while both lists are still alive, last one first. Each pass shortens myChildren,
    // because destroyChild erases the entry it finds, so the loop ends.
    while (!myChildren.empty())
        destroyChild(myChildren.back().get());
}

OP_Connections *
OP_TestNetwork::createChild(const char *name, OP_Operator *op)
{
    return addChild(new OP_Connections(name, this, op));
}

// Takes ownership, so the caller must not delete the child afterwards. The network registers its
// own address as a listener, which lets the child's export notifications reach trackExport. A
// child with only the connection layer fails the cast below and stays out of myNodes, so findChild
// and the child iterators do not see it.
OP_Connections *
OP_TestNetwork::addChild(OP_Connections *child)
{
    child->setParent(this);
    child->addListener(getAddress());
    myChildren.emplace_back(child);
    if (auto *node = dynamic_cast<OP_Node *>(child))
        myNodes.push_back(node);
    return child;
}

OP_Node *
OP_TestNetwork::createChild(const char *typeName, const char *nodeName)
{
    // Without a creator table no node can be made by type name, and the result is null.
    OP_Node *node = myTable ? myTable->createNode(typeName, this, nodeName) : nullptr;
    if (node)
        addChild(node);
    return node;
}

void
OP_TestNetwork::removeChild(OP_Node *node)
{
    myNodes.erase(std::remove(myNodes.begin(), myNodes.end(), node), myNodes.end());
    for (auto it = myChildren.begin(); it != myChildren.end(); ++it)
        if (it->get() == node)
        {
            // Ownership is given up before the entry is erased; otherwise the unique_ptr would
            // delete the node, which is still used below and by the caller.
            it->release();
            myChildren.erase(it);
            break;
        }
    node->removeListener(getAddress());
}

OP_Node *
OP_TestNetwork::findChild(const char *name) const
{
    for (OP_Node *node : myNodes)
        if (name && node->getName().compare(name) == 0)
            return node;
    return nullptr;
}

void
OP_TestNetwork::destroyChild(OP_Connections *child)
{
    for (auto it = myChildren.begin(); it != myChildren.end(); ++it)
        if (it->get() == child)
        {
            // The child is moved out and taken off both lists before it is deleted, so anything
            // its destructor sets off finds a network that no longer contains it. Erasing
            // invalidates the iterator, hence the return right after.
            std::unique_ptr<OP_Connections> gone = std::move(*it);
            myChildren.erase(it);
            myNodes.erase(std::remove(myNodes.begin(), myNodes.end(), gone.get()),
                          myNodes.end());
            gone.reset();
            return;
        }
}

// The result tells whether the action type is handled here, not whether anything changed: a
// connect request whose node cannot be resolved is dropped and still gives true.
bool
OP_TestNetwork::applyAction(MSG_Message *msg)
{
    // The cast is unchecked because handleMessage calls this only after a dynamic_cast to
    // OP_Action has succeeded.
    auto *action = static_cast<OP_Action *>(msg);
    switch (action->getType())
    {
    case OP_ACTION_CONNECT:
        if (auto *a = dynamic_cast<OP_ActionInputSet *>(msg))
            if (OP_Connections *node = opNode(a->getNode()))
                node->setInput(unsigned(a->getInput()), opNode(a->getSource()),
                               unsigned(a->getOutput()));
        break;
    case OP_ACTION_REMOVE_INPUT:
    case OP_ACTION_REMOVE_OUTPUT:
        if (auto *a = dynamic_cast<OP_ActionInputOutput *>(msg))
            if (OP_Connections *node = opNode(a->getNode()))
            {
                if (action->getType() == OP_ACTION_REMOVE_INPUT)
                    node->removeInput(unsigned(a->getIndex()));
                else
                    node->removeOutput(unsigned(a->getIndex()));
            }
        break;
    case OP_ACTION_EXPORT_INPUT:
        if (auto *a = dynamic_cast<OP_ActionExport *>(msg))
            if (OP_Connections *node = opNode(a->getNode()))
                exportChildInput(node, *a);
        break;
    case OP_ACTION_EXPORT_OUTPUT:
        if (auto *a = dynamic_cast<OP_ActionExport *>(msg))
            if (OP_Connections *node = opNode(a->getNode()))
                exportChildOutput(node, *a);
        break;
    case OP_ACTION_DELETE_UNDO:
        // A later record replaces an earlier one that was not taken, and null text is stored as an
        // empty string.
        if (auto *a = dynamic_cast<OP_ActionUndo *>(msg))
            myDeleteUndo = a->getNodeText().getString() ? a->getNodeText().getString() : "";
        break;
    case OP_ACTION_RENAME:
        if (auto *a = dynamic_cast<OP_ActionRename *>(msg))
            if (OP_Connections *node = opNode(a->getNode()))
                node->setName(a->getNewName().buffer());
        break;
    default:
        return false;
    }
    return true;
}

MSG_Message *
OP_TestNetwork::handleMessage(MSG_Message *msg)
{
    // An action of an unhandled type falls through and ends up with the base class.
    if (dynamic_cast<OP_Action *>(msg) && applyAction(msg))
        return nullptr;
    if (auto *q = dynamic_cast<OP_QueryInputSet *>(msg))
    {
        OP_Connections *node = opNode(q->getNode());
        // A null reply covers both a refused insertion and a query of another type.
        if (node && q->getType() == OP_QUERY_ADD_INPUT &&
            node->insertInput(q->getInput(), opNode(q->getSource()), q->getOutput()))
            return new OP_ReturnNodeInputOutput(getAddress(), OP_RETURN_NODE_INPUT,
                                                q->getInput());
        return nullptr;
    }
    if (auto *q = dynamic_cast<OP_QueryInputOutput *>(msg))
    {
        OP_Connections *node = opNode(q->getNode());
        if (node && q->getType() == OP_QUERY_ADD_OUTPUT && node->insertOutput(q->getIndex()))
            return new OP_ReturnNodeInputOutput(getAddress(), OP_RETURN_NODE_OUTPUT,
                                                q->getIndex());
        return nullptr;
    }
    // Tracking does not consume the notification; the base class still receives it.
    if (auto *note = dynamic_cast<OP_NotifyInputOutput *>(msg))
        trackExport(opNode(note->getTarget()), *note);
    return OP_Connections::handleMessage(msg);
}

// Each child ends with "; ". One whose first output feeds b and c, and whose second is exported
// without consumers, ends in "->[b c] []*; " after its name and input list.
std::string
OP_TestNetwork::state(bool sorted) const
{
    UT_StrStream os;
    for (const auto &child : myChildren)
    {
        os << child->getName() << "(";
        child->saveInputList(0, os);
        os << ")";
        for (unsigned k = 0; k < child->getNumOutputs(); ++k)
        {
            os << (k ? " " : " ->");
            os << "[";
            std::vector<std::string> names;
            for (const OP_Connections *consumer : *child->getOutputList(k))
                names.push_back(consumer->getName().buffer());
            // Sorting makes the text independent of the order in which consumers were connected.
            if (sorted)
                std::sort(names.begin(), names.end());
            for (size_t n = 0; n < names.size(); ++n)
            {
                os << (n ? " " : "");
                os << names[n].c_str();
            }
            os << (child->isOutputExported(k) ? "]*" : "]");
        }
        os << "; ";
    }
    return os.getString() ? os.getString() : "";
}

// The network owns the node returned; the pointer is for use only while it remains a child.
OP_TestNode *
OPaddTestNode(OP_TestNetwork *net, const char *name, OP_Operator *op)
{
    auto *node = new OP_TestNode(name, net, op);
    net->addChild(node);
    return node;
}
