#ifndef OP_ActionRename_h
#define OP_ActionRename_h

#include "OP_Action.h"
#include "UT_CharString.h"

// "rename": gives the node at an address a new name. The name is written in
// braces, and a blank follows it at the end of the text:
//     op_action rename 12 {new name}
class OP_ActionRename : public OP_Action
{
public:
    explicit OP_ActionRename(int code);
    OP_ActionRename(const MSG_Address &sender, int code, const MSG_Address &node,
                    const char *newName);
    ~OP_ActionRename() override;

    void saveToString(UT_CharString &out) const override;
    // At least the keyword, an address that resolves and the new name.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getNode() const { return myNode; }
    void setNode(const MSG_Address &node) { myNode = node; }
    const UT_CharString &getNewName() const { return myNewName; }
    void setNewName(const char *name) { myNewName = name; }

private:
    MSG_Address myNode;
    UT_CharString myNewName;
};

#endif
