/*
 * Turns one preference group into a menu group: load() walks the values and takes each, by its
 * item name, as an icon text or as a node type to look up.
 */
#include "COPUI_NodeMenuPrefList.h"

#include "PREF_Group.h"
#include "PREF_Value.h"
#include "UT_String.h"

#include <cstring>

COPUI_NodeMenuPrefList::COPUI_NodeMenuPrefList(const char *name)
    : COPUI_NodeMenuOperatorList(name)
{
}

COPUI_NodeMenuPrefList::~COPUI_NodeMenuPrefList() = default;

void
COPUI_NodeMenuPrefList::load(PREF_Group &group)
{
    clear();
    group.sortItems(&UTcompareNatural);
    // Both icon texts are held back until the loop ends, because setIcon() needs them together.
    UT_CharString icon;
    UT_CharString iconPath;
    for (auto it = group.childBegin(); it != group.childEnd(); ++it)
    {
        const PREF_Value *value = dynamic_cast<const PREF_Value *>(*it);
        if (!value)
            continue;
        UT_CharString text;
        value->getString(text);
        const char *t = text.buffer() ? text.buffer() : "";
        if (std::strcmp(t, "NULL") == 0)
            continue;
        const char *name = value->getName();
        if (std::strcmp(name, "Icon") == 0)
            icon = t;
        else if (std::strcmp(name, "IconPath") == 0)
            iconPath = t;
        else if (*t)
            // Only ever a key into the image-node table.
            addOperatorByName(t);
    }
    // setIcon() replaces both texts, so a group that gives only one of them blanks the other.
    if (!icon.isEmpty() || !iconPath.isEmpty())
        setIcon(icon.buffer(), iconPath.buffer());
}
