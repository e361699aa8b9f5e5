/*
 * Keeps a single registry behind a file-local owning pointer; the static functions replace, free
 * or hand it out, and the lookups compare creator addresses one by one.
 */
#include "DOCK_ChildCreatorList.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<DOCK_ChildCreatorList> theList;

} // namespace

void
DOCK_ChildCreatorList::start()
{
    theList = std::make_unique<DOCK_ChildCreatorList>();
}

void
DOCK_ChildCreatorList::stop()
{
    theList.reset();
}

DOCK_ChildCreatorList &
DOCK_ChildCreatorList::get()
{
    // The reference is good until the next start() or stop(), so it is not to be kept across them.
    if (!theList)
        start();
    return *theList;
}

bool
DOCK_ChildCreatorList::isStarted()
{
    return theList != nullptr;
}

void
DOCK_ChildCreatorList::append(DOCK_ChildCreator *creator, int numCommands)
{
    myEntries.push_back({creator, numCommands});
}

const DOCK_ChildCreatorList::Entry *
DOCK_ChildCreatorList::find(const DOCK_ChildCreator *creator) const
{
    auto it = std::find_if(myEntries.begin(), myEntries.end(),
                           [creator](const Entry &e) { return e.creator == creator; });
    // The result points into the vector, so a later append() or remove() can invalidate it.
    return it == myEntries.end() ? nullptr : &*it;
}

void
DOCK_ChildCreatorList::remove(const DOCK_ChildCreator *creator)
{
    auto it = std::find_if(myEntries.begin(), myEntries.end(),
                           [creator](const Entry &e) { return e.creator == creator; });
    if (it != myEntries.end())
        myEntries.erase(it);
}

DOCK_ChildCreator *
DOCK_ChildCreatorList::at(int index) const
{
    // With two entries, 0 and 1 give a creator, while -1 and 2 give null.
    return index >= 0 && size_t(index) < myEntries.size() ? myEntries[size_t(index)].creator
                                                          : nullptr;
}
