#ifndef OP_QueryClone_h
#define OP_QueryClone_h

#include "MSG_Address.h"
#include "OP_Query.h"
#include "UT_CharString.h"

class OP_ReturnTarget;

// "clone": asks a network to clone a node under a name (empty takes the
// cloned node's name), optionally placed:
//     op_query clone {12} {copy} location 4 5
class OP_QueryClone : public OP_Query
{
public:
    // The reply: the address of the clone made.
    using Reply = OP_ReturnTarget;

    explicit OP_QueryClone(int code);
    OP_QueryClone(const MSG_Address &sender, int code);
    ~OP_QueryClone() override;

    void saveToString(UT_CharString &out) const override;
    // The keyword, the node, the name, then "location" options.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getNode() const { return myNode; }
    void setNode(const MSG_Address &node) { myNode = node; }
    const UT_CharString &getNodeName() const { return myNodeName; }
    void setNodeName(const char *name) { myNodeName = name; }
    float getX() const { return myX; }
    float getY() const { return myY; }
    // Sets both and marks the location present.
    void setLocation(float x, float y);
    bool hasLocation() const { return myHasLocation; }

private:
    MSG_Address myNode;
    UT_CharString myNodeName;
    float myX;
    float myY;
    bool myHasLocation;
};

#endif
