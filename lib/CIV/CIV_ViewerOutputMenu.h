#ifndef CIV_ViewerOutputMenu_h
#define CIV_ViewerOutputMenu_h

#include "MSG_Address.h"
#include "SI_DynMenuList.h"
#include "UT_CharString.h"

class IV_State;

// The viewer sources of one node as a menu: its inputs, then its outputs,
// then its extra viewer outputs, by their labels. A node that went (or
// none) gives the single item "<No Node>".
class CIV_ViewerOutputMenu : public SI_DynMenuList
{
public:
    explicit CIV_ViewerOutputMenu(IV_State *state);
    ~CIV_ViewerOutputMenu() override;

    void setNode(const MSG_Address &node) { myNode = node; }
    const MSG_Address &getNode() const { return myNode; }

    int getNumItems() override;
    const char *getItemLabel(int index) override;

private:
    MSG_Address myNode;
    UT_CharString myLabel;
};

#endif
