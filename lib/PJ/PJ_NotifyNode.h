#ifndef PJ_NotifyNode_h
#define PJ_NotifyNode_h

#include "PJ_Notify.h"

// A render-list notification naming one image output node.
class PJ_NotifyNode : public PJ_Notify
{
public:
    explicit PJ_NotifyNode(int code);
    PJ_NotifyNode(const MSG_Address &sender, int code, const MSG_Address &node);
    ~PJ_NotifyNode() override;

    // Writes nothing and reads nothing.
    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;
    PJ_Notify *clone() const override;

    const MSG_Address &getNodeAddress() const { return myNode; }
    void setNodeAddress(const MSG_Address &node) { myNode = node; }

private:
    MSG_Address myNode;
};

#endif
