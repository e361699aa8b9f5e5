/*
 * Records which slaves depend on a key, or on a name that has no key yet, and calls them when the
 * key changes. The sets live in mySets, while myKeys, myNames and mySlaves hold plain pointers to
 * them, so set addresses must stay stable. bindName moves a waiting set from its name to a key and
 * notifies; unbindKey moves it back. A slave must go through removeSlave before it is destroyed,
 * because notify calls it through the stored pointer.
 */
#include "UT_DependencyMgr.h"

#include <algorithm>
#include <vector>

namespace {
UT_DependencyMgr *theMgr = nullptr;
}

bool
UT_DependencyMgr::start()
{
    if (!theMgr)
        theMgr = new UT_DependencyMgr;
    return theMgr != nullptr;
}

UT_DependencyMgr *
UT_DependencyMgr::get()
{
    // Null before start and after stop.
    return theMgr;
}

void
UT_DependencyMgr::stop()
{
    delete theMgr;
    theMgr = nullptr;
}

UT_DependencyMgr::SlaveSet *
UT_DependencyMgr::findOrAdd(SlaveSet *found)
{
    if (found)
        return found;
    mySets.emplace_back();
    return &mySets.back();
}

void
UT_DependencyMgr::addPair(Slave *slave, SlaveSet *set)
{
    set->insert(slave);
    // The set ignores a repeated slave by itself, but the slave index accepts equal pairs, so they
    // are filtered out here.
    auto range = mySlaves.equal_range(slave);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == set)
            return;
    mySlaves.emplace(slave, set);
}

void
UT_DependencyMgr::addDependency(Slave *slave, Key key)
{
    if (!slave)
        return;
    auto it = myKeys.find(key);
    SlaveSet *set = findOrAdd(it == myKeys.end() ? nullptr : it->second);
    if (it == myKeys.end())
        myKeys.emplace(key, set);
    addPair(slave, set);
}

void
UT_DependencyMgr::addDependency(Slave *slave, const char *name)
{
    if (!slave || !name)
        return;
    UT_CharString key(name);
    auto it = myNames.find(key);
    SlaveSet *set = findOrAdd(it == myNames.end() ? nullptr : it->second);
    if (it == myNames.end())
        myNames.emplace(std::move(key), set);
    addPair(slave, set);
}

void
UT_DependencyMgr::forget(SlaveSet *set)
{
    // Drops each index entry that points to the set; it has to run before the set itself is
    // erased.
    for (auto it = myKeys.begin(); it != myKeys.end();)
        it = it->second == set ? myKeys.erase(it) : std::next(it);
    for (auto it = myNames.begin(); it != myNames.end();)
        it = it->second == set ? myNames.erase(it) : std::next(it);
    for (auto it = mySlaves.begin(); it != mySlaves.end();)
        it = it->second == set ? mySlaves.erase(it) : std::next(it);
}

void
UT_DependencyMgr::removeSlave(Slave *slave)
{
    // Take the slave's pairs out of the slave index as they are collected,
    // so that a slave that is bound and unbound many times leaves nothing
    // behind.
    std::vector<SlaveSet *> sets;
    auto range = mySlaves.equal_range(slave);
    for (auto it = range.first; it != range.second; ++it)
        sets.push_back(it->second);
    mySlaves.erase(range.first, range.second);

    std::vector<SlaveSet *> empty;
    for (SlaveSet *set : sets)
    {
        if (set->empty())
            continue;
        set->erase(slave);
        if (set->empty())
        {
            forget(set);
            empty.push_back(set);
        }
    }
    for (auto it = mySets.begin(); it != mySets.end();)
    {
        // Only sets emptied by this call are erased, and their index entries are already gone.
        if (it->empty()
            && std::find(empty.begin(), empty.end(), &*it) != empty.end())
            it = mySets.erase(it);
        else
            ++it;
    }
}

void
UT_DependencyMgr::bindName(Key key, const char *name)
{
    if (name)
    {
        auto it = myNames.find(UT_CharString(name));
        if (it != myNames.end())
        {
            myKeys[key] = it->second;
            myNames.erase(it);
        }
    }
    // Runs even when no name was given or nobody was waiting for it.
    notify(key);
}

void
UT_DependencyMgr::unbindKey(Key key, const char *name)
{
    auto it = myKeys.find(key);
    if (it == myKeys.end() || !name)
        return;
    myNames[UT_CharString(name)] = it->second;
    myKeys.erase(it);
}

void
UT_DependencyMgr::notify(Key key)
{
    // A handler that notifies the same key again returns here, so circular dependencies end.
    if (!myNotifying.insert(key).second)
        return;
    auto it = myKeys.find(key);
    if (it != myKeys.end())
    {
        // Walk a snapshot: a handler that rebinds references or deletes a
        // slave while the walk runs must not invalidate it. A slave that
        // left the key's set in the meantime is not called.
        std::vector<Slave *> slaves(it->second->begin(), it->second->end());
        for (Slave *slave : slaves)
        {
            // Looked up afresh for each slave, since the previous handler may have unbound the key
            // or changed its set.
            auto now = myKeys.find(key);
            if (now == myKeys.end())
                break;
            if (now->second->count(slave))
                slave->dependencyChanged();
        }
    }
    myNotifying.erase(key);
}

void
UT_DependencyMgr::getSlaves(Key key, SlaveSet &out) const
{
    // An unknown key leaves out as the caller passed it.
    auto it = myKeys.find(key);
    if (it != myKeys.end())
        out = *it->second;
}
