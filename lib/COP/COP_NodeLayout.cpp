/*
 * Queues nodes by message address, looks them up again only when they are taken off, and sends
 * moves as messages from the layout's own address.
 */
#include "COP_NodeLayout.h"

#include "OP_Action.h"
#include "OP_ActionXY.h"
#include "OP_Node.h"

#include <algorithm>

COP_NodeLayout::COP_NodeLayout() : myInterface(this)
{
}

COP_NodeLayout::~COP_NodeLayout()
{
    myInterface.clearOwner();
}

void
COP_NodeLayout::queueNode(OP_Node *node, bool resolveOnly)
{
    if (!node)
        return;
    const MSG_Address &address = node->getAddress();
    auto same = [&](const std::pair<MSG_Address, bool> &entry) {
        return entry.first == address;
    };
    // Only the address is compared, so a repeated request keeps the first entry's position and its
    // resolveOnly, even if the new flag differs.
    if (std::find_if(myQueue.begin(), myQueue.end(), same) == myQueue.end())
        myQueue.emplace_back(address, resolveOnly);
}

bool
COP_NodeLayout::nextQueuedNode(OP_Node *&node, bool &resolveOnly)
{
    while (!myQueue.empty())
    {
        // A copy, since pop_front destroys the element.
        std::pair<MSG_Address, bool> entry = myQueue.front();
        myQueue.pop_front();
        if (OP_Node *found = OP_Node::lookup(entry.first))
        {
            node = found;
            resolveOnly = entry.second;
            return true;
        }
    }
    // Both output arguments are still as the caller left them.
    return false;
}

void
COP_NodeLayout::moveNode(OP_Node *node, float x, float y)
{
    if (!node)
        return;
    OP_ActionXY move(getAddress(), OP_ACTION_NODE_MOVE, x, y);
    myInterface.sendMessage(&move, node->getAddress());
}
