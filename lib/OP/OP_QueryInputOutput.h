#ifndef OP_QueryInputOutput_h
#define OP_QueryInputOutput_h

#include "MSG_Address.h"
#include "OP_Query.h"

class OP_ReturnNodeInputOutput;

// "addoutput": asks a network to add an output to a node at an index
// (all bits set by default):
//     op_query addoutput 12 0
class OP_QueryInputOutput : public OP_Query
{
public:
    // The reply: the output added.
    using Reply = OP_ReturnNodeInputOutput;

    explicit OP_QueryInputOutput(int code);
    OP_QueryInputOutput(const MSG_Address &sender, int code);
    OP_QueryInputOutput(int code, const MSG_Address &node, unsigned index);
    ~OP_QueryInputOutput() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, the node and the index.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getNode() const { return myNode; }
    void setNode(const MSG_Address &node) { myNode = node; }
    unsigned getIndex() const { return myIndex; }
    void setIndex(unsigned index) { myIndex = index; }

private:
    MSG_Address myNode;
    unsigned myIndex;
};

#endif
