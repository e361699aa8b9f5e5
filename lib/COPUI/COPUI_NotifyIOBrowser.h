#ifndef COPUI_NotifyIOBrowser_h
#define COPUI_NotifyIOBrowser_h

#include "COPUI_Notify.h"

class OP_Node;

// An input's or output's toggle was switched in an input/output browser:
// the node, whether an input is meant, and its index from 0. It has no
// keyword and no text.
class COPUI_NotifyIOBrowser : public COPUI_Notify
{
public:
    COPUI_NotifyIOBrowser(const MSG_Address &source, OP_Node *node, bool input, int index);
    ~COPUI_NotifyIOBrowser() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    OP_Node *getNode() const { return myNode; }
    void setNode(OP_Node *node) { myNode = node; }
    bool isInput() const { return myInput; }
    void setInput(bool input) { myInput = input; }
    int getIndex() const { return myIndex; }
    void setIndex(int index) { myIndex = index; }

private:
    OP_Node *myNode;
    bool myInput;
    int myIndex;
};

#endif
