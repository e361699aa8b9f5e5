#ifndef OP_ActionUndo_h
#define OP_ActionUndo_h

#include "OP_Action.h"
#include "UT_StrStream.h"

#include <vector>

// "delete_undo": the inverse of a node deletion, recorded by the node before
// it goes and applied by its network. It holds the node as the node writes
// itself for undo, and every address that reached the node (its aliases,
// then its own), so that older undo records reach the recreated node. Only
// the node text is part of the text form:
//     op_action delete_undo {...node text...}
class OP_ActionUndo : public OP_Action
{
public:
    explicit OP_ActionUndo(int code);
    OP_ActionUndo(const MSG_Address &sender, int code);
    ~OP_ActionUndo() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and the node text, which is appended to the
    // stream; the addresses stay as they are.
    bool loadFromString(const MSG_WordList &words) override;

    UT_StrStream &getNodeText() { return myNodeText; }
    const UT_StrStream &getNodeText() const { return myNodeText; }
    void setNodeText(const char *text) { myNodeText.setString(text); }
    const std::vector<MSG_Address> &getAddresses() const { return myAddresses; }
    void setAddresses(const std::vector<MSG_Address> &addresses) { myAddresses = addresses; }

private:
    UT_StrStream myNodeText;
    std::vector<MSG_Address> myAddresses;
};

#endif
