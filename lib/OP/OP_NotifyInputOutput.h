#ifndef OP_NotifyInputOutput_h
#define OP_NotifyInputOutput_h

#include "OP_NotifyTarget.h"

// An input or output of a node was added, changed, removed or exported
// ("inputadded" to "outputexported"):
//     op_notify inputchanged 12 0
class OP_NotifyInputOutput : public OP_NotifyTarget
{
public:
    // Address 0, index 0.
    explicit OP_NotifyInputOutput(int code);
    OP_NotifyInputOutput(const MSG_Address &sender, int code, const MSG_Address &target,
                         unsigned index);
    ~OP_NotifyInputOutput() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword, the address and an unsigned index.
    bool loadFromString(const MSG_WordList &words) override;

    unsigned getIndex() const { return myIndex; }
    void setIndex(unsigned index) { myIndex = index; }

private:
    unsigned myIndex;
};

#endif
