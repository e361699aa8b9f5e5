#ifndef OP_ActionInputOutput_h
#define OP_ActionInputOutput_h

#include "OP_Action.h"

// "removeinput" and "removeoutput": an input or output of the node at an
// address. The index is written unsigned (-1 reads "4294967295"):
//     op_action removeoutput 12 2
class OP_ActionInputOutput : public OP_Action
{
public:
    // Address 0, index -1.
    explicit OP_ActionInputOutput(int code);
    OP_ActionInputOutput(const MSG_Address &sender, int code);
    OP_ActionInputOutput(int code, const MSG_Address &node, int index);
    OP_ActionInputOutput(const MSG_Address &sender, int code, const MSG_Address &node,
                         int index);
    ~OP_ActionInputOutput() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, an address and an index; further words are
    // ignored.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getNode() const { return myNode; }
    void setNode(const MSG_Address &node) { myNode = node; }
    int getIndex() const { return myIndex; }
    void setIndex(int index) { myIndex = index; }

protected:
    // Reads the address from word 1 and, when it resolves, the index from
    // word 2; reports the first failure.
    bool readNodeAndIndex(const MSG_WordReader &in);

private:
    MSG_Address myNode;
    int myIndex;
};

#endif
