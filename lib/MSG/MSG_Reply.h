#ifndef MSG_Reply_h
#define MSG_Reply_h

#include "MSG_Message.h"

#include <memory>
#include <typeinfo>

// A query's reply as the class the query answers with, so that a caller
// reads the answer through its own type:
//
//     auto target = MSG_Reply::as<OP_ReturnTarget>(interface.queryMessage(&create, to));
//     OP_Node *node = target ? OP_Node::lookup(target->getAddress()) : nullptr;
//
// The reply is taken over: it comes back owned as its class, and is deleted
// when there is none or it is of another class (the receiver did not answer
// as asked), which gives null.
class MSG_Reply
{
public:
    template <class Reply>
    static std::unique_ptr<Reply> as(MSG_Message *reply)
    {
        std::unique_ptr<MSG_Message> owned(reply);
        if (!owned)
            return nullptr;
        // The common case, exactly the class, costs no walk of the hierarchy.
        const MSG_Message &message = *owned;
        Reply *typed = typeid(message) == typeid(Reply) ? static_cast<Reply *>(owned.get())
                                                        : dynamic_cast<Reply *>(owned.get());
        if (!typed)
            return nullptr;
        owned.release();
        return std::unique_ptr<Reply>(typed);
    }
};

#endif
