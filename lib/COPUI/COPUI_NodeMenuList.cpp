/*
 * Feeds a text menu from one catalogue group. The group is looked up once at construction and its
 * items are read on each call, so a reloaded list shows up without a new object.
 */
#include "COPUI_NodeMenuList.h"

#include "COPUI_NodeMenuGroup.h"
#include "COPUI_NodeMenuGroupList.h"

COPUI_NodeMenuList::COPUI_NodeMenuList(const char *groupName)
    : myGroup(COPUI_NodeMenuGroup::get() ? COPUI_NodeMenuGroup::get()->findGroup(groupName)
                                         : nullptr)
{
}

COPUI_NodeMenuList::~COPUI_NodeMenuList() = default;

int
COPUI_NodeMenuList::getNumItems()
{
    if (!myGroup)
        return 0;
    const int count = myGroup->getNumItems();
    // An empty group still reports one item, which makes the menu ask for index 0 and get the
    // placeholder label.
    return count > 0 ? count : 1;
}

const char *
COPUI_NodeMenuList::getItemLabel(int index)
{
    if (!myGroup)
        return nullptr;
    if (index >= myGroup->getNumItems())
        return "<No Nodes In Group>";
    return myGroup->getItemLabel(index);
}

bool
COPUI_NodeMenuList::isItemEnabled(int)
{
    return true;
}

CMD_Command *
COPUI_NodeMenuList::getItemCommand(int index)
{
    if (!myGroup || index >= myGroup->getNumItems())
        return nullptr;
    return myGroup->getItemCommand(index);
}
