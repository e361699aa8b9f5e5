#ifndef OP_ReturnNodeInputOutput_h
#define OP_ReturnNodeInputOutput_h

#include "OP_Return.h"

// "node_input" and "node_output": the index of the input or output that a
// query added:
//     op_return node_input 3
class OP_ReturnNodeInputOutput : public OP_Return
{
public:
    // Index 0.
    explicit OP_ReturnNodeInputOutput(int code);
    OP_ReturnNodeInputOutput(int code, unsigned index);
    OP_ReturnNodeInputOutput(const MSG_Address &sender, int code, unsigned index);
    ~OP_ReturnNodeInputOutput() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and an unsigned index.
    bool loadFromString(const MSG_WordList &words) override;

    unsigned getIndex() const { return myIndex; }
    void setIndex(unsigned index) { myIndex = index; }

private:
    unsigned myIndex;
};

#endif
