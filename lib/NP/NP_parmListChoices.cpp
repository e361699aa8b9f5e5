/*
 * Presents the entries of a parameter list as menu items, reading the list on each call and
 * keeping no copy, so the list must stay alive while the menu is used.
 */
#include "NP_parmListChoices.h"

#include "PRM_Decl.h"
#include "PRM_List.h"

NP_parmListChoices::NP_parmListChoices(PRM_List *list) : myList(list)
{
}

NP_parmListChoices::~NP_parmListChoices() = default;

int
NP_parmListChoices::getNumItems()
{
    return myList ? int(myList->getNumParms()) : 0;
}

const char *
NP_parmListChoices::getItemLabel(int index)
{
    PRM_Base *entry = myList && index >= 0 ? myList->getParm(unsigned(index)) : nullptr;
    if (!entry || !entry->getDecl())
        return "";
    const PRM_Decl *decl = entry->getDecl();
    return decl->getLabel().length() ? decl->getLabel().buffer() : decl->getName().buffer();
}
