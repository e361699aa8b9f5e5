#ifndef COP_NodeLayout_h
#define COP_NodeLayout_h

#include "MSG_OwnedInterface.h"

#include <deque>
#include <utility>

class MSG_Message;
class OP_Node;

// Places the nodes of a group network on the worksheet by itself, and
// keeps the queue of nodes waiting to be placed while a batch of changes
// is open. It moves nodes only by sending them "nodemove".
class COP_NodeLayout
{
public:
    COP_NodeLayout();
    virtual ~COP_NodeLayout();

    COP_NodeLayout(const COP_NodeLayout &) = delete;
    COP_NodeLayout &operator=(const COP_NodeLayout &) = delete;

    // Every child of the network, from scratch.
    virtual void layoutAll(OP_Node *network) = 0;
    // One node of the network; nothing for null arguments.
    virtual void placeNode(OP_Node *network, OP_Node *node) = 0;
    // Moves a placed node off any node it touches.
    virtual void resolveOverlap(OP_Node *network, OP_Node *node) = 0;
    // Brackets placements of the network's nodes between which nothing
    // else moves, adds or removes a node, so that the layout may keep what
    // it read of the network from one placement to the next. Nothing by
    // default.
    virtual void beginBatch() {}
    virtual void endBatch() {}

    // Appends the node unless it is queued already.
    void queueNode(OP_Node *node, bool resolveOnly);
    // The front entry, taken off the queue; false when empty. A node that
    // was destroyed while queued is skipped.
    bool nextQueuedNode(OP_Node *&node, bool &resolveOnly);
    // Sends the node "nodemove" (x, y) at once.
    void moveNode(OP_Node *node, float x, float y);

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }
    // Handles nothing.
    MSG_Message *handleMessage(MSG_Message *) { return nullptr; }

private:
    // The nodes by address, so that one destroyed meanwhile is not used.
    std::deque<std::pair<MSG_Address, bool>> myQueue;
    MSG_OwnedInterface<COP_NodeLayout> myInterface;
};

#endif
