#ifndef OP_ActionInputSet_h
#define OP_ActionInputSet_h

#include "OP_Action.h"

// "connect": sets an input of a node to an output of a source node (source
// 0 leaves the input unconnected). Indices are written unsigned, so -1
// reads "4294967295":
//     op_action connect 12 14 0 1
class OP_ActionInputSet : public OP_Action
{
public:
    // Addresses 0, indices -1.
    explicit OP_ActionInputSet(int code);
    OP_ActionInputSet(const MSG_Address &sender, int code);
    OP_ActionInputSet(int code, const MSG_Address &node, int input, const MSG_Address &source,
                      int output);
    OP_ActionInputSet(const MSG_Address &sender, int code, const MSG_Address &node, int input,
                      const MSG_Address &source, int output);
    ~OP_ActionInputSet() override;

    // The keyword, node, source, input index, output index.
    void saveToString(UT_CharString &out) const override;
    // Exactly those five words; the first that does not parse fails.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getNode() const { return myNode; }
    void setNode(const MSG_Address &node) { myNode = node; }
    const MSG_Address &getSource() const { return mySource; }
    void setSource(const MSG_Address &source) { mySource = source; }
    int getInput() const { return myInput; }
    void setInput(int input) { myInput = input; }
    int getOutput() const { return myOutput; }
    void setOutput(int output) { myOutput = output; }

private:
    MSG_Address myNode;
    MSG_Address mySource;
    int myInput;
    int myOutput;
};

#endif
