#ifndef COP_ActionNode_h
#define COP_ActionNode_h

#include "COP_Action.h"

// "explodesubnet": dissolve the named child group into the receiving
// network:
//     cop_action explodesubnet 42
class COP_ActionNode : public COP_Action
{
public:
    // An empty node address.
    explicit COP_ActionNode(int code);
    COP_ActionNode(const MSG_Address &sender, int code, const MSG_Address &node);
    ~COP_ActionNode() override;

    // The sub-type name, a blank and the node's address text.
    void saveToString(UT_CharString &out) const override;
    // Exactly the sub-type and an address that resolves.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getNode() const { return myNode; }
    void setNode(const MSG_Address &node) { myNode = node; }

    static MSG_Message *make(int code) { return new COP_ActionNode(code); }

private:
    MSG_Address myNode;
};

#endif
