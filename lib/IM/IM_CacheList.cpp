/*
 * Keeps one owner's cache entries with their total data size, and judges whether a finished result
 * is still current enough to join them. Dropping frames or starting a new generation moves the
 * generation on, and add compares a result's generation and frame with those records. The use
 * stamps come from one counter and one multiset shared by all lists. Neither has a lock here, so
 * callers must hold the cache lock; only the note has its own mutex.
 */
#include "IM_CacheList.h"

#include "IM_CacheEntry.h"
#include "IM_CacheNote.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

uint64_t theStampCounter = 0;

// One stamp per entry of every list: entries fetched together share a
// value, hence a multiset.
std::multiset<uint64_t> &
theStamps()
{
    static std::multiset<uint64_t> stamps;
    return stamps;
}

void
forgetStamp(uint64_t stamp)
{
    // Erasing through the iterator removes a single copy. Erasing by value would also drop the
    // stamps of other entries that share it.
    auto it = theStamps().find(stamp);
    if (it != theStamps().end())
        theStamps().erase(it);
}

} // namespace

IM_CacheList::IM_CacheList(const char *name)
    : myObeysSwitch(false),
      mySize(0),
      myWeight(1),
      myPriority(1),
      myName(name),
      myRefCount(1),
      myGeneration(1),
      myWholeSince(1)
{
}

IM_CacheList::~IM_CacheList() = default;

void
IM_CacheList::changed()
{
}

void
IM_CacheList::newGeneration()
{
    ++myGeneration;
    myWholeSince = myGeneration;
    myDropped.clear();
}

void
IM_CacheList::dropFrames(const UT_FrameRange &range)
{
    ++myGeneration;
    // A handful covers the edits made while one result is computed.
    const size_t theMostDropped = 16;
    if (myDropped.size() == theMostDropped)
    {
        // Once the oldest range is forgotten, results older than its generation can't be checked
        // against it, so they are refused whole. If the forgotten drop began generation 5, a
        // result of generation 4 is refused while one of 5 still passes.
        myWholeSince = myDropped.front().generation;
        myDropped.erase(myDropped.begin());
    }
    myDropped.push_back({myGeneration, range});
}

bool
IM_CacheList::add(int generation, IM_CacheEntry *entry)
{
    if (!entry || generation > myGeneration || generation < myWholeSince)
        return false;
    for (const Dropped &dropped : myDropped)
        if (dropped.generation > generation &&
            dropped.range.contains(entry->getContext().getFrame()))
            return false;
    theStamps().insert(theStampCounter);
    entry->setStamp(theStampCounter);
    ++theStampCounter;
    myEntries.push_back(entry);
    mySize += entry->getDataSize();
    return true;
}

void
IM_CacheList::remove(IM_CacheEntry *entry)
{
    auto it = std::find(myEntries.begin(), myEntries.end(), entry);
    if (it == myEntries.end())
        return;
    forgetStamp(entry->getStamp());
    uint64_t size = entry->getDataSize();
    // The floor at 0 keeps the unsigned total from wrapping.
    mySize = mySize > size ? mySize - size : 0;
    myEntries.erase(it);
}

long double
IM_CacheList::getAge(uint64_t stamp)
{
    const std::multiset<uint64_t> &stamps = theStamps();
    if (stamps.empty())
        return std::numeric_limits<long double>::quiet_NaN();
    long double smallest = (long double)(*stamps.begin());
    long double largest = (long double)(*stamps.rbegin());
    // With recorded stamps from 10 to 30, a stamp of 20 gives 0.5 and the newest gives 1.
    return ((long double)(stamp) - smallest) / (largest - smallest);
}

void
IM_CacheList::recordUse(IM_CacheEntry *entry)
{
    forgetStamp(entry->getStamp());
    // The counter does not move here, so entries fetched before the next add or advanceStamp share
    // one stamp.
    entry->setStamp(theStampCounter);
    theStamps().insert(theStampCounter);
}

uint64_t
IM_CacheList::getStampCounter()
{
    return theStampCounter;
}

size_t
IM_CacheList::getNumStamps()
{
    return theStamps().size();
}

void
IM_CacheList::advanceStamp()
{
    ++theStampCounter;
}

void
IM_CacheList::clearStamps()
{
    theStamps().clear();
}

void
IM_CacheList::setNote(std::shared_ptr<IM_CacheNote> note)
{
    std::shared_ptr<IM_CacheNote> old;
    {
        std::lock_guard<std::mutex> hold(myNoteLock);
        old.swap(myNote);
        myNote = std::move(note);
    }
    // The old note goes outside the lock: it may hold other lists' notes.
}

std::shared_ptr<IM_CacheNote>
IM_CacheList::getNote() const
{
    std::lock_guard<std::mutex> hold(myNoteLock);
    return myNote;
}
