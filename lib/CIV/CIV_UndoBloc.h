#ifndef CIV_UndoBloc_h
#define CIV_UndoBloc_h

#include "MSG_Address.h"
#include "UT_CharString.h"
#include "UT_MemPool.h"

class MSG_Message;
class OP_Node;

// One open undo bloc on a node: made, it sends or posts "beginbloc" of the
// type with the label; gone, it sends or posts the matching "endbloc" the
// same way, so a begin is never left without its end nor ended the other
// way (a posted end behind a sent begin would close the bloc before the
// edits queued inside it). Without a node nothing is sent either way.
// A bloc on a node its editor holds goes to that node at once, both ways;
// the editor closes it before it lets the node go.
// Handles open one at every step of a continuous drag, so blocs come from
// the message pool, like the requests they send, and not from the heap.
class CIV_UndoBloc
{
public:
    UT_POOL_ALLOCATION(UTgetMsgPool())

    CIV_UndoBloc(const MSG_Address &sender, const MSG_Address &node, int blocType, bool sendNow,
                 const char *label);
    CIV_UndoBloc(const MSG_Address &sender, OP_Node &held, int blocType, const char *label);
    ~CIV_UndoBloc();

    CIV_UndoBloc(const CIV_UndoBloc &) = delete;
    CIV_UndoBloc &operator=(const CIV_UndoBloc &) = delete;

    int getBlocType() const { return myBlocType; }
    bool isSentNow() const { return mySendNow; }
    const MSG_Address &getNode() const { return myNode; }

    // Sends or posts one request to the node, as the blocs do; with a held
    // node it goes to that node at once. Nothing for a null request.
    static void deliver(const MSG_Address &sender, const MSG_Address &node, MSG_Message *msg,
                        bool sendNow);
    static void deliver(const MSG_Address &sender, OP_Node *held, const MSG_Address &node,
                        MSG_Message *msg, bool sendNow);
    // The same to the node an overlay shows; with no node the request is
    // deleted unsent.
    static void deliver(const MSG_Address &sender, OP_Node *held, OP_Node *node, MSG_Message *msg,
                        bool sendNow);

private:
    MSG_Address mySender;
    MSG_Address myNode;
    OP_Node *myHeld = nullptr;
    int myBlocType;
    bool mySendNow;
};

#endif
