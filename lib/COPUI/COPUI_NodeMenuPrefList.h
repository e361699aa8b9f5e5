#ifndef COPUI_NodeMenuPrefList_h
#define COPUI_NodeMenuPrefList_h

#include "COPUI_NodeMenuOperatorList.h"

class PREF_Group;

// A group of node types read from one preference group: its numbered items
// name the types, "Icon" and "IconPath" give the group's icon.
class COPUI_NodeMenuPrefList : public COPUI_NodeMenuOperatorList
{
public:
    explicit COPUI_NodeMenuPrefList(const char *name);
    ~COPUI_NodeMenuPrefList() override;

    // Replaces the items by those of the group, in the natural order of
    // the item names (the group is sorted so in place). Empty and "NULL"
    // values are skipped; the icon changes only when the group gives one.
    void load(PREF_Group &group);
};

#endif
