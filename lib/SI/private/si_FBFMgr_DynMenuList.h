#ifndef si_FBFMgr_DynMenuList_h
#define si_FBFMgr_DynMenuList_h

#include "PI_Table.h"
#include "SI_DynMenuList.h"

// The file browser's file-manager menu: every registered file manager by
// its label, sorted by name and label, or only the built-in "filemanager".
// The entries are taken once, when the menu is made.
class si_FBFMgr_DynMenuList : public SI_DynMenuList
{
public:
    explicit si_FBFMgr_DynMenuList(bool builtInOnly);
    ~si_FBFMgr_DynMenuList() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;

    // Null out of range.
    const char *getItemName(int index) const;
    // The first entry of that name.
    bool findItem(const char *name, int &index) const;

private:
    PI_Table::EntryList myEntries;
};

#endif
