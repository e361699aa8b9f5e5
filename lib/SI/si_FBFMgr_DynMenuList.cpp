/*
 * Copies the file managers' names and labels into pairs at construction and serves them as menu
 * rows. The pairs are not refreshed afterwards, so row indices stay stable for the life of the
 * menu.
 */
#include "si_FBFMgr_DynMenuList.h"

#include "PI_PluginFM.h"
#include "PI_PluginMgr.h"

si_FBFMgr_DynMenuList::si_FBFMgr_DynMenuList(bool builtInOnly)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return;
    // With builtInOnly the menu holds one row, or none if that manager is not found.
    if (!builtInOnly)
        mgr->getFileManagerEntries(myEntries);
    else if (PI_PluginFM *builtIn = mgr->findFileManager("filemanager"))
        myEntries.emplace_back(UT_CharString(builtIn->getName()),
                               UT_CharString(builtIn->getLabel()));
}

si_FBFMgr_DynMenuList::~si_FBFMgr_DynMenuList() = default;

int
si_FBFMgr_DynMenuList::getNumItems()
{
    return int(myEntries.size());
}

const char *
si_FBFMgr_DynMenuList::getItemLabel(int index)
{
    if (index < 0 || size_t(index) >= myEntries.size())
        return nullptr;
    const UT_CharString &label = myEntries[size_t(index)].second;
    // Null is kept for an index out of range; a row without label text answers an empty string.
    return label.buffer() ? label.buffer() : "";
}

const char *
si_FBFMgr_DynMenuList::getItemName(int index) const
{
    if (index < 0 || size_t(index) >= myEntries.size())
        return nullptr;
    const UT_CharString &name = myEntries[size_t(index)].first;
    return name.buffer() ? name.buffer() : "";
}

bool
si_FBFMgr_DynMenuList::findItem(const char *name, int &index) const
{
    // A null name is searched as empty text. The first match wins, and index is left untouched
    // when nothing matches.
    for (size_t i = 0; i < myEntries.size(); ++i)
        if (myEntries[i].first.compare(name ? name : "") == 0)
        {
            index = int(i);
            return true;
        }
    return false;
}
