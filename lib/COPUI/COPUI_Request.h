#ifndef COPUI_Request_h
#define COPUI_Request_h

#include "MSG_Address.h"
#include "MSG_Reply.h"

#include <memory>

class COPUI_RequestRecorder;
class MSG_Message;
class OP_Node;

// The one road by which node editors talk to nodes: post (queued, the queue
// owns the message), send (at once, the caller keeps it) and query (at once
// to one target, the caller owns the reply), each stamped with the editor's
// address as sender. An editor that holds its node sends to the node
// itself: delivered at once, with no address lookup and no queue, so the
// change is made inside whatever bloc the editor has open on it. Tests swap
// in a recorder that takes every request in order instead of delivering it.
class COPUI_Request
{
public:
    explicit COPUI_Request(const MSG_Address &sender) : mySender(sender) {}

    const MSG_Address &getSender() const { return mySender; }

    void post(MSG_Message *msg, const MSG_Address &target) const;
    void send(MSG_Message &msg, const MSG_Address &target) const;
    void send(MSG_Message &msg, OP_Node &node) const;
    MSG_Message *query(MSG_Message &msg, const MSG_Address &target) const;
    // A query whose class declares its reply (Query::Reply) gets it back as
    // that class: null for none or one of another class.
    template <class Query>
    std::unique_ptr<typename Query::Reply> query(Query &msg, const MSG_Address &target) const
    {
        MSG_Message &sent = msg;
        return MSG_Reply::as<typename Query::Reply>(query(sent, target));
    }

    // Opens and closes an undo bloc of the type on the node (sent at once).
    void beginBloc(const MSG_Address &node, int blocType, const char *label = nullptr) const;
    void endBloc(const MSG_Address &node, int blocType) const;

    // Null restores delivery. The recorder is not owned.
    static void setRecorder(COPUI_RequestRecorder *recorder);
    static COPUI_RequestRecorder *getRecorder();

private:
    MSG_Address mySender;
};

#endif
