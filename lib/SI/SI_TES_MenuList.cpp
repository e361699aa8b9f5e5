/*
 * Keeps distinct strings in one sorted vector, so a menu index is a position in byte order and
 * shifts when an earlier text is inserted.
 */
#include "SI_TES_MenuList.h"

#include <algorithm>

SI_TES_MenuList::SI_TES_MenuList() = default;

SI_TES_MenuList::~SI_TES_MenuList() = default;

int
SI_TES_MenuList::getNumItems()
{
    return int(myItems.size());
}

const char *
SI_TES_MenuList::getItemLabel(int index)
{
    if (index < 0 || index >= int(myItems.size()))
        return nullptr;
    // Points into the stored string, so a later addItem() can leave it dangling.
    return myItems[size_t(index)].c_str();
}

void
SI_TES_MenuList::addItem(const char *text)
{
    if (!text || !*text)
        return;
    // std::string compares its bytes as unsigned characters.
    std::string item(text);
    // With "a" and "c" held, "b" stops at "c" and goes in before it; a second "b" stops at itself
    // and is dropped.
    auto at = std::lower_bound(myItems.begin(), myItems.end(), item);
    if (at == myItems.end() || *at != item)
        myItems.insert(at, item);
}
