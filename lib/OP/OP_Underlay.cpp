/*
 * Resolves an address to its underlay through the queue's router; an interface of another kind
 * fails the cast and gives null.
 */
#include "OP_Underlay.h"

#include "MSG_Queue.h"
#include "MSG_Router.h"

OP_Underlay *
OP_Underlay::lookup(const MSG_Address &address)
{
    MSG_Queue *queue = MSG_Queue::get();
    if (address.isNull() || !queue || !queue->getRouter())
        return nullptr;
    auto *iface = dynamic_cast<MSG_OwnedInterface<OP_Underlay> *>(
        queue->getRouter()->findInterface(address));
    return iface ? iface->getOwner() : nullptr;
}
