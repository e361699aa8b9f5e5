/*
 * Stamps each request with the sender, replaces any targets it had with the one given, and then
 * picks a route: an installed recorder, else the message queue, or the node itself when the caller
 * holds one. The recorder is tested first, so while one is set no request gets as far as a queue
 * or a node. Ownership follows the call and not the route: a posted message is given up by its
 * caller, while a sent or queried one stays with the caller.
 */
#include "COPUI_Request.h"

#include "COPUI_RequestRecorder.h"
#include "MSG_Queue.h"
#include "OP_Action.h"
#include "OP_ActionBloc.h"
#include "OP_Node.h"

namespace {
// One recorder serves every COPUI_Request, whichever editor made it.
COPUI_RequestRecorder *theRecorder = nullptr;
}

void
COPUI_Request::setRecorder(COPUI_RequestRecorder *recorder)
{
    theRecorder = recorder;
}

COPUI_RequestRecorder *
COPUI_Request::getRecorder()
{
    return theRecorder;
}

void
COPUI_Request::post(MSG_Message *msg, const MSG_Address &target) const
{
    if (!msg)
        return;
    msg->setSender(mySender);
    msg->clearTargets();
    msg->addTarget(target);
    // Each branch takes charge of the message: the recorder deletes a posted one, the queue owns
    // it, and with no queue it is deleted here. The caller must not touch it after this call.
    if (theRecorder)
        theRecorder->record(COPUI_RequestRecorder::POST, msg, target);
    else if (MSG_Queue::get())
        MSG_Queue::postToTargets(msg);
    else
        delete msg;
}

void
COPUI_Request::send(MSG_Message &msg, const MSG_Address &target) const
{
    msg.setSender(mySender);
    msg.clearTargets();
    msg.addTarget(target);
    if (theRecorder)
        theRecorder->record(COPUI_RequestRecorder::SEND, &msg, target);
    else if (MSG_Queue::get())
        MSG_Queue::sendToTargets(&msg);
}

void
COPUI_Request::send(MSG_Message &msg, OP_Node &node) const
{
    msg.setSender(mySender);
    msg.clearTargets();
    msg.addTarget(node.getAddress());
    if (theRecorder)
    {
        theRecorder->record(COPUI_RequestRecorder::SEND, &msg, node.getAddress());
        return;
    }
    // A reply nobody asked for is deleted, as a send by address does.
    MSG_Message *reply = node.handleMessage(&msg);
    // A handler may hand back the very message it was given, which belongs to the caller and must
    // not be deleted here.
    if (reply && reply != &msg)
        delete reply;
}

MSG_Message *
COPUI_Request::query(MSG_Message &msg, const MSG_Address &target) const
{
    msg.setSender(mySender);
    msg.clearTargets();
    msg.addTarget(target);
    if (theRecorder)
    {
        theRecorder->record(COPUI_RequestRecorder::QUERY, &msg, target);
        return theRecorder->reply(msg);
    }
    if (!MSG_Queue::get())
        return nullptr;
    return MSG_Queue::queryFirstTarget(&msg);
}

void
COPUI_Request::beginBloc(const MSG_Address &node, int blocType, const char *label) const
{
    OP_ActionBloc bloc(mySender, OP_ACTION_BEGIN_BLOC, blocType, label);
    send(bloc, node);
}

void
COPUI_Request::endBloc(const MSG_Address &node, int blocType) const
{
    OP_ActionBloc bloc(mySender, OP_ACTION_END_BLOC, blocType, nullptr);
    send(bloc, node);
}
