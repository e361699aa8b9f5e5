/*
 * Keeps the old-to-new name pairs of a load in a sorted map, to be read by position or applied to
 * a text.
 */
#include "PRM_LoadFixups.h"

void
PRM_LoadFixups::addRename(const char *oldName, const char *newName)
{
    myRenames[UT_CharString(oldName)] = UT_CharString(newName);
}

void
PRM_LoadFixups::getRename(unsigned index, UT_CharString &oldName,
                          UT_CharString &newName) const
{
    if (index >= myRenames.size())
        return;
    auto it = myRenames.begin();
    // Map iterators move one step at a time, so index 3 walks three entries from the first.
    std::advance(it, index);
    oldName.append(it->first.buffer());
    newName.append(it->second.buffer());
}

void
PRM_LoadFixups::applyRename(UT_CharString &text) const
{
    auto it = myRenames.find(text);
    if (it != myRenames.end())
        text = it->second;
}
