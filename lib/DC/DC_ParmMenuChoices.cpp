/*
 * Keeps a menu's items as a copy of the list its declaration's choices return. getNumItems makes
 * the copy afresh on each call, while the label and token look-ups use the last copy and make one
 * only when there is none.
 */
#include "DC_ParmMenuChoices.h"

#include "PRM_DeclChoices.h"

#include <cstring>

DC_ParmMenuChoices::DC_ParmMenuChoices(const PRM_DeclChoices *choices) : myChoices(choices) {}

DC_ParmMenuChoices::~DC_ParmMenuChoices() = default;

void
DC_ParmMenuChoices::build()
{
    myItems.clear();
    const PRM_NameList *items = myChoices ? myChoices->getItems(&getAddress(), nullptr) : nullptr;
    if (items)
        myItems = *items;
    // Set even when no list came back, so an empty menu is not rebuilt by each look-up.
    myBuilt = true;
}

int
DC_ParmMenuChoices::getNumItems()
{
    if (!myChoices)
        return 0;
    build();
    return int(myItems.size());
}

const PRM_NameList &
DC_ParmMenuChoices::getItems()
{
    if (!myBuilt)
        build();
    return myItems;
}

void
DC_ParmMenuChoices::clearItems()
{
    myItems.clear();
    myBuilt = false;
}

const char *
DC_ParmMenuChoices::getItemLabel(int index)
{
    const PRM_NameList &items = getItems();
    if (index < 0 || size_t(index) >= items.size())
        return nullptr;
    const PRM_Name &item = items[size_t(index)];
    // An item without a label shows its name. The text belongs to the stored copy and lasts only
    // until that is rebuilt or cleared.
    return item.getLabel().isEmpty() ? item.getName().buffer() : item.getLabel().buffer();
}

const char *
DC_ParmMenuChoices::getItemToken(int index)
{
    const PRM_NameList &items = getItems();
    if (index < 0 || size_t(index) >= items.size())
        return nullptr;
    return items[size_t(index)].getName().buffer();
}

int
DC_ParmMenuChoices::findToken(const char *token)
{
    const PRM_NameList &items = getItems();
    // The first of several equal tokens wins, and a null token matches nothing.
    for (size_t i = 0; token && i < items.size(); ++i)
        if (items[i].getName().buffer() && std::strcmp(items[i].getName().buffer(), token) == 0)
            return int(i);
    return -1;
}
