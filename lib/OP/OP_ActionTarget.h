#ifndef OP_ActionTarget_h
#define OP_ActionTarget_h

#include "OP_Action.h"

// An action about one node or underlay named by its address: "delete",
// "disable", "enable", "nodeshareparms", "removeunderlay", "lowerunderlay"
// and "raiseunderlay":
//     op_action delete 12
class OP_ActionTarget : public OP_Action
{
public:
    // Address 0.
    explicit OP_ActionTarget(int code);
    OP_ActionTarget(const MSG_Address &sender, int code, const MSG_Address &node);
    ~OP_ActionTarget() override;

    void saveToString(UT_CharString &out) const override;
    // Exactly the keyword and an address that resolves.
    bool loadFromString(const MSG_WordList &words) override;

    const MSG_Address &getNode() const { return myNode; }
    void setNode(const MSG_Address &node) { myNode = node; }

protected:
    // Reads the address from word 1, reporting a failure.
    bool readNode(const MSG_WordReader &in);

private:
    MSG_Address myNode;
};

#endif
