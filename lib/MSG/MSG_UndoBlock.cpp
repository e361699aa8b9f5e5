/*
 * Holds the reversing messages of one step as owned raw pointers and gives them up from the back,
 * whether to delete or to deliver them.
 */
#include "MSG_UndoBlock.h"

#include "MSG_Message.h"
#include "MSG_Queue.h"
#include "MSG_Router.h"

MSG_UndoBlock &
MSG_UndoBlock::operator=(const MSG_UndoBlock &other)
{
    // The entries stay out of the copy: two blocks owning the same pointers would delete each
    // message twice.
    if (this != &other)
        myName = other.myName;
    return *this;
}

MSG_UndoBlock::~MSG_UndoBlock()
{
    deleteEntries();
}

void
MSG_UndoBlock::deleteEntries()
{
    while (!myEntries.empty())
    {
        delete myEntries.back().msg;
        myEntries.pop_back();
    }
}

void
MSG_UndoBlock::add(MSG_Message *msg, const MSG_Address &target)
{
    if (msg)
        myEntries.push_back({msg, target});
}

bool
MSG_UndoBlock::dropLast(const MSG_Message *msg)
{
    if (!msg || myEntries.empty() || myEntries.back().msg != msg)
        return false;
    delete myEntries.back().msg;
    myEntries.pop_back();
    return true;
}

void
MSG_UndoBlock::replay()
{
    MSG_Queue *queue = MSG_Queue::get();
    MSG_Router *router = queue ? queue->getRouter() : nullptr;
    while (!myEntries.empty())
    {
        // The entry leaves the block before delivery, so the block no longer lists a message whose
        // receiver is running. Messages recorded as A, B, C go out as C, B, A.
        Entry entry = myEntries.back();
        myEntries.pop_back();
        if (router)
        {
            MSG_Message *reply = router->deliver(entry.msg, entry.target);
            // A receiver may answer with the message itself, which is deleted below; deleting it
            // here as well would free it twice.
            if (reply && reply != entry.msg)
                delete reply;
        }
        delete entry.msg;
    }
}
