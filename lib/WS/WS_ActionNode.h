#ifndef WS_ActionNode_h
#define WS_ActionNode_h

#include "UT_CharString.h"
#include "WS_Action.h"

// A worksheet request that names a node: "ws_action center_on_node
// {blur1}". The name is written between braces as it stands.
class WS_ActionNode : public WS_Action
{
public:
    explicit WS_ActionNode(int subType);
    WS_ActionNode(const MSG_Address &sender, int subType, const char *nodeName);
    ~WS_ActionNode() override;

    void saveToString(UT_CharString &out) const override;
    // Needs the node's name as the second word.
    bool loadFromString(const MSG_WordList &words) override;

    void setNodeName(const char *name) { myNodeName = name ? name : ""; }
    const char *getNodeName() const { return myNodeName.buffer() ? myNodeName.buffer() : ""; }

private:
    UT_CharString myNodeName;
};

#endif
