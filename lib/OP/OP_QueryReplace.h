#ifndef OP_QueryReplace_h
#define OP_QueryReplace_h

#include "MSG_Address.h"
#include "OP_Query.h"
#include "UT_CharString.h"

class OP_ReturnTarget;

// "replace": asks a network to replace a node by a new node of a type,
// optionally named (empty lets the network choose). Node, type and name are
// written in braces, the name only when there is one:
//     op_query replace {12} {blur} {soft}
class OP_QueryReplace : public OP_Query
{
public:
    // The reply: the address of the node made in the old one's place.
    using Reply = OP_ReturnTarget;

    explicit OP_QueryReplace(int code);
    OP_QueryReplace(const MSG_Address &sender, int code);
    ~OP_QueryReplace() override;

    void saveToString(UT_CharString &out) const override;
    // The keyword, the node and the type; the name when there are exactly
    // four words. Further words are ignored.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getNode() const { return myNode; }
    void setNode(const MSG_Address &node) { myNode = node; }
    const UT_CharString &getNodeName() const { return myNodeName; }
    void setNodeName(const char *name) { myNodeName = name; }
    const UT_CharString &getNodeType() const { return myNodeType; }
    void setNodeType(const char *type) { myNodeType = type; }

private:
    MSG_Address myNode;
    UT_CharString myNodeName;
    UT_CharString myNodeType;
};

#endif
