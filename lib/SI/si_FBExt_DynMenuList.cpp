/*
 * Presents an extension list as menu rows, index for index; without a list the menu has no rows
 * and its labels are null.
 */
#include "si_FBExt_DynMenuList.h"

#include "SI_FB_ExtensionList.h"

si_FBExt_DynMenuList::si_FBExt_DynMenuList(SI_FB_ExtensionList *extensions)
    : myExtensions(extensions)
{
}

si_FBExt_DynMenuList::~si_FBExt_DynMenuList() = default;

int
si_FBExt_DynMenuList::getNumItems()
{
    return myExtensions ? myExtensions->getNumExtensions() : 0;
}

const char *
si_FBExt_DynMenuList::getItemLabel(int index)
{
    return myExtensions ? myExtensions->getLabel(index) : nullptr;
}
