#ifndef WS_ExprLink_h
#define WS_ExprLink_h

#include "WS_BaseLink.h"

class OP_Node;
class OP_Notify;
template <class Owner>
class MSG_Handlers;
class WS_Node;

// The link from a tile whose parameter expressions refer to another node
// to that node's tile, in the animated colour with an arrowhead at the
// referenced end. A node inside a group is linked through the group's
// tile; a reference that resolves to nothing shows as a short stub below
// the dependent tile.
class WS_ExprLink : public WS_BaseLink
{
public:
    // Listens to the referenced node while it holds it.
    WS_ExprLink(WS_Node *dependent, OP_Node *referenced);
    ~WS_ExprLink() override;

    // The referenced node's deletion and display changes update the
    // dependent tile's links.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    void layout() override;
    void draw(RE_Render &r) override;

    WS_Node *getDependent() const { return myDependent; }
    OP_Node *getReferenced() const { return myReferenced; }
    // The node the link ends at: the referenced node, or its first
    // ancestor that lies beside the dependent node; null when none.
    OP_Node *getOtherEnd() const;
    // The segment and box from the two nodes' rectangles; true when the
    // box changed.
    bool updateGeometry();
    const WS_WireRoute::Segment &getSegment() const { return mySegment; }
    bool hasOtherEnd() const { return myHasOtherEnd; }

private:
    static const MSG_Handlers<WS_ExprLink> theHandlers;
    // True for a notice of the referenced node.
    bool fromReferenced(const OP_Notify &note) const;
    void onDeleted(const OP_Notify &note);
    void onDisplayChanged(const OP_Notify &note);

    WS_Node *myDependent;
    OP_Node *myReferenced;
    WS_WireRoute::Segment mySegment{{0, 0}, {0, 0}, 0};
    bool myHasOtherEnd = false;
};

#endif
