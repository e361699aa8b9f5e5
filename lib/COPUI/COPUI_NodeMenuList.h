#ifndef COPUI_NodeMenuList_h
#define COPUI_NodeMenuList_h

#include "SI_DynMenuList.h"

class COPUI_NodeMenuGroupList;

// The items of one node menu group for a text menu button, read each time
// the menu opens. An empty group shows one "<No Nodes In Group>" item
// without a command; an unknown group offers nothing.
class COPUI_NodeMenuList : public SI_DynMenuList
{
public:
    explicit COPUI_NodeMenuList(const char *groupName);
    ~COPUI_NodeMenuList() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;
    bool isItemEnabled(int index) override;
    CMD_Command *getItemCommand(int index) override;

    COPUI_NodeMenuGroupList *getGroup() const { return myGroup; }

private:
    COPUI_NodeMenuGroupList *myGroup;
};

#endif
