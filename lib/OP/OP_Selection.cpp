/*
 * Works on the shared address set and finds selections through the queue's router.
 */
#include "OP_Selection.h"

#include "MSG_Queue.h"
#include "MSG_Router.h"
#include "OP_Node.h"

bool
OP_Selection::toggle(const MSG_Address &address)
{
    if (remove(address))
        return false;
    add(address);
    return true;
}

OP_Node *
OP_Selection::getFirstNode() const
{
    // Addresses without a node are passed over: if 4 is gone and 9 lives, the node of 9 is
    // returned.
    for (const MSG_Address &address : myAddresses)
        if (OP_Node *node = OP_Node::lookup(address))
            return node;
    return nullptr;
}

OP_Selection *
OP_Selection::lookup(const MSG_Address &address)
{
    MSG_Queue *queue = MSG_Queue::get();
    if (address.isNull() || !queue || !queue->getRouter())
        return nullptr;
    auto *iface = dynamic_cast<MSG_OwnedInterface<OP_Selection> *>(
        queue->getRouter()->findInterface(address));
    return iface ? iface->getOwner() : nullptr;
}
