#ifndef OP_QueryInputSet_h
#define OP_QueryInputSet_h

#include "MSG_Address.h"
#include "OP_Query.h"

class OP_ReturnNodeInputOutput;

// "addinput": asks a network to add an input to a node at an index,
// connected from an output of a source node. Both indices default to all
// bits set:
//     op_query addinput 12 14 0 1
class OP_QueryInputSet : public OP_Query
{
public:
    // The reply: the input added.
    using Reply = OP_ReturnNodeInputOutput;

    explicit OP_QueryInputSet(int code);
    OP_QueryInputSet(const MSG_Address &sender, int code);
    OP_QueryInputSet(int code, const MSG_Address &node, unsigned input,
                     const MSG_Address &source, unsigned output);
    OP_QueryInputSet(const MSG_Address &sender, int code, const MSG_Address &node,
                     unsigned input, const MSG_Address &source, unsigned output);
    ~OP_QueryInputSet() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, node, source, input index and output index.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getNode() const { return myNode; }
    void setNode(const MSG_Address &node) { myNode = node; }
    const MSG_Address &getSource() const { return mySource; }
    void setSource(const MSG_Address &node) { mySource = node; }
    unsigned getInput() const { return myInput; }
    void setInput(unsigned index) { myInput = index; }
    unsigned getOutput() const { return myOutput; }
    void setOutput(unsigned index) { myOutput = index; }

private:
    MSG_Address myNode;
    MSG_Address mySource;
    unsigned myInput;
    unsigned myOutput;
};

#endif
