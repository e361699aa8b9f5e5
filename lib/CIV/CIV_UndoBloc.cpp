/*
 * Sends an undo begin when built and its end when destroyed, both by way of the static deliver
 * overloads, which lead to the last one. There a held node gets the request directly whatever
 * sendNow says; otherwise sendNow chooses between sending to the address and posting.
 */
#include "CIV_UndoBloc.h"

#include "COPUI_Request.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "OP_Node.h"

#include <memory>

CIV_UndoBloc::CIV_UndoBloc(const MSG_Address &sender, const MSG_Address &node, int blocType,
                           bool sendNow, const char *label)
    : mySender(sender), myNode(node), myBlocType(blocType), mySendNow(sendNow)
{
    if (!myNode.isNull())
        deliver(mySender, myNode, new OP_ActionBloc(mySender, OP_ACTION_BEGIN_BLOC, blocType, label),
                mySendNow);
}

CIV_UndoBloc::CIV_UndoBloc(const MSG_Address &sender, OP_Node &held, int blocType,
                           const char *label)
    : mySender(sender), myNode(held.getAddress()), myHeld(&held), myBlocType(blocType),
      mySendNow(true)
{
    deliver(mySender, myHeld, myNode,
            new OP_ActionBloc(mySender, OP_ACTION_BEGIN_BLOC, blocType, label), true);
}

CIV_UndoBloc::~CIV_UndoBloc()
{
    if (!myNode.isNull())
        deliver(mySender, myHeld, myNode,
                new OP_ActionBloc(mySender, OP_ACTION_END_BLOC, myBlocType, nullptr), mySendNow);
}

void
CIV_UndoBloc::deliver(const MSG_Address &sender, const MSG_Address &node, MSG_Message *msg,
                      bool sendNow)
{
    deliver(sender, nullptr, node, msg, sendNow);
}

void
CIV_UndoBloc::deliver(const MSG_Address &sender, OP_Node *held, OP_Node *node, MSG_Message *msg,
                      bool sendNow)
{
    if (!node)
    {
        // The caller gave up the request by passing it, so it has to be freed on this path too.
        delete msg;
        return;
    }
    deliver(sender, held, node->getAddress(), msg, sendNow);
}

void
CIV_UndoBloc::deliver(const MSG_Address &sender, OP_Node *held, const MSG_Address &node,
                      MSG_Message *msg, bool sendNow)
{
    if (!msg)
        return;
    COPUI_Request request(sender);
    if (held)
    {
        // The request is sent by reference and stays owned here, so it is deleted on leaving the
        // block; a posted one is passed on as a pointer and is not deleted here.
        std::unique_ptr<MSG_Message> owned(msg);
        request.send(*owned, *held);
    }
    else if (sendNow)
    {
        std::unique_ptr<MSG_Message> owned(msg);
        request.send(*owned, node);
    }
    else
        request.post(msg, node);
}
