/*
 * Gives menu items their defaults and looks up the chosen label.
 */
#include "SI_DynMenuList.h"

SI_DynMenuList::SI_DynMenuList() : UI_Value(0)
{
}

SI_DynMenuList::~SI_DynMenuList() = default;

bool
SI_DynMenuList::isItemEnabled(int)
{
    return true;
}

CMD_Command *
SI_DynMenuList::getItemCommand(int)
{
    return nullptr;
}

const char *
SI_DynMenuList::getChosenLabel()
{
    int count = getNumItems();
    // As unsigned, -1 becomes huge, so one comparison rejects negatives too.
    unsigned index = unsigned(getInt());
    if (count <= 0 || index >= unsigned(count))
        return nullptr;
    return getItemLabel(int(index));
}
