#ifndef OP_NotifyReplace_h
#define OP_NotifyReplace_h

#include "OP_NotifyTarget.h"

// "replace": a node (the target) is replaced by a new node (the
// replacement):
//     op_notify replace 12 15
class OP_NotifyReplace : public OP_NotifyTarget
{
public:
    // Both addresses 0.
    explicit OP_NotifyReplace(int code);
    OP_NotifyReplace(const MSG_Address &sender, int code, const MSG_Address &target,
                     const MSG_Address &replacement);
    ~OP_NotifyReplace() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and two addresses that resolve.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getReplacement() const { return myReplacement; }
    void setReplacement(const MSG_Address &node) { myReplacement = node; }

private:
    MSG_Address myReplacement;
};

#endif
