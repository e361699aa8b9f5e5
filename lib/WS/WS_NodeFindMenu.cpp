/*
 * Fills two parallel lists on construction, the labels shown and the names used for searching, and
 * answers lookups from them. The menu's integer value indexes both, so they must keep the same
 * length and order.
 */
#include "WS_NodeFindMenu.h"

#include "COPUI_NodeMenuGroup.h"
#include "COPUI_NodeMenuGroupList.h"
#include "COP_Table.h"
#include "OP_Creator.h"
#include "OP_Operator.h"

WS_NodeFindMenu::WS_NodeFindMenu(int kind)
{
    switch (kind)
    {
    case SEARCH_TYPE:
        myLabels = {"Node Name", "Node Type", "Node Category", "Node Status"};
        break;
    case NODE_TYPE:
        // Without a table the menu simply has no items.
        if (COP_Table *table = COP_Table::get())
            for (const UT_CharString &name : table->getTypeNames())
            {
                const char *type = name.buffer() ? name.buffer() : "";
                OP_Creator *creator = table->find(type);
                OP_Operator *op = creator ? creator->getOperator() : nullptr;
                // Without an operator or a label the type name is shown instead, so each type in
                // the table still gets an item.
                const char *label = op && op->getLabel().buffer() ? op->getLabel().buffer() : type;
                myLabels.emplace_back(label);
                myNames.emplace_back(type);
            }
        break;
    case CATEGORY:
        if (COPUI_NodeMenuGroup *groups = COPUI_NodeMenuGroup::get())
            for (int i = 0; i < groups->getNumGroups(); ++i)
                if (COPUI_NodeMenuGroupList *group = groups->getGroup(i))
                    myLabels.emplace_back(group->getName());
        break;
    default:
        myLabels = {"Animated", "Pinned", "Cloned", "In Error State", "In Warning State"};
        break;
    }
    // Only the node types fill in names of their own; for the other kinds the label serves as the
    // name.
    if (myNames.empty())
        myNames = myLabels;
}

WS_NodeFindMenu::~WS_NodeFindMenu() = default;

int
WS_NodeFindMenu::getNumItems()
{
    return int(myLabels.size());
}

const char *
WS_NodeFindMenu::getItemLabel(int index)
{
    if (index < 0 || size_t(index) >= myLabels.size())
        return nullptr;
    // The pointer stays good as long as the menu, because the lists do not change after
    // construction.
    return myLabels[size_t(index)].c_str();
}

const char *
WS_NodeFindMenu::getItemName(int index) const
{
    if (index < 0 || size_t(index) >= myNames.size())
        return nullptr;
    return myNames[size_t(index)].c_str();
}

const char *
WS_NodeFindMenu::getChosenName()
{
    return getItemName(getInt());
}
