#ifndef COPUI_NotifyParmBrowser_h
#define COPUI_NotifyParmBrowser_h

#include "COPUI_Notify.h"

class OP_Node;

// A parameter's toggle was switched in a parameter browser: the node and
// the parameter's address. It has no text of its own.
class COPUI_NotifyParmBrowser : public COPUI_Notify
{
public:
    COPUI_NotifyParmBrowser(const MSG_Address &source, OP_Node *node, const MSG_Address &parm);
    ~COPUI_NotifyParmBrowser() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    OP_Node *getNode() const { return myNode; }
    void setNode(OP_Node *node) { myNode = node; }
    const MSG_Address &getParm() const { return myParm; }
    void setParm(const MSG_Address &parm) { myParm = parm; }

private:
    OP_Node *myNode;
    MSG_Address myParm;
};

#endif
