#ifndef IM_CacheList_h
#define IM_CacheList_h

#include "UT_CharString.h"
#include "UT_FrameRange.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class IM_CacheEntry;
class IM_CacheNote;

// The cache entries of one owner (a node, a viewer, a thumbnail maker).
// The owner holds the list by reference count and ends with
// IM_Cache::releaseList; the cache itself holds no reference. Entries and
// the generation are changed under the cache lock.
//
// The generation moves on whenever the owner's results become stale; a
// result computed for an older generation is refused, unless only some
// frames became stale since (dropFrames) and the result is of none of them.
//
// The use stamps of all lists are process-wide: a counter and the stamps
// of the entries (one each, taken when the entry is added and renewed when
// it is fetched), from which the age of an entry is measured.
// They too are used under the cache lock.
class IM_CacheList
{
public:
    explicit IM_CacheList(const char *name);
    virtual ~IM_CacheList();

    IM_CacheList(const IM_CacheList &) = delete;
    IM_CacheList &operator=(const IM_CacheList &) = delete;

    // Called under the cache lock whenever the cache adds or removes
    // entries of the list. Empty here.
    virtual void changed();

    int incRef() { return myRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The new count; the holder that gets 0 hands the list to
    // IM_Cache::releaseList, which lowers the count itself.
    int decRef() { return myRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1; }
    int getRefCount() const { return myRefCount.load(std::memory_order_relaxed); }

    // Appends the entry when the generation is the list's own, or an older
    // one since which only frames other than the entry's were dropped: the
    // entry gets the current stamp, which is recorded. False otherwise (the
    // entry is not taken).
    bool add(int generation, IM_CacheEntry *entry);
    // Takes the entry out of the list and forgets its stamp; an entry that
    // is not in the list is ignored.
    void remove(IM_CacheEntry *entry);

    int getGeneration() const { return myGeneration; }
    // Every result of the list is stale: results of older generations are
    // refused.
    void newGeneration();
    // The frames of the range are stale: results of older generations are
    // refused for those frames only.
    void dropFrames(const UT_FrameRange &range);

    // The sum of the entries' data sizes.
    uint64_t getSize() const { return mySize; }
    int getNumEntries() const { return int(myEntries.size()); }
    IM_CacheEntry *getEntry(int i) const { return myEntries[size_t(i)]; }
    const std::vector<IM_CacheEntry *> &getEntries() const { return myEntries; }

    void setPriority(int priority) { myPriority = priority; }
    int getPriority() const { return myPriority; }
    void setWeight(int weight) { myWeight = weight; }
    int getWeight() const { return myWeight; }
    void setObeysSwitch(bool obeys) { myObeysSwitch = obeys; }
    bool getObeysSwitch() const { return myObeysSwitch; }
    const char *getName() const { return myName.buffer(); }

    // The note its users keep with the list (null for none); replacing it
    // lets the old one go once no reader holds it. Any thread; a lock of
    // its own guards it.
    void setNote(std::shared_ptr<IM_CacheNote> note);
    std::shared_ptr<IM_CacheNote> getNote() const;

    // Where a stamp lies between the smallest and the largest recorded
    // stamp, 0 to 1; not a number while they are equal.
    static long double getAge(uint64_t stamp);
    // A use of the entry (a fetch): its stamp becomes the counter's current
    // value, which replaces its old stamp among the recorded ones, so that
    // there is one recorded stamp per entry and a used entry becomes young.
    static void recordUse(IM_CacheEntry *entry);
    // The value the next stamp gets.
    static uint64_t getStampCounter();
    // The number of recorded stamps.
    static size_t getNumStamps();
    // Advances the counter by one.
    static void advanceStamp();
    // Forgets every recorded stamp (the cache's stop).
    static void clearStamps();

private:
    bool myObeysSwitch;
    std::vector<IM_CacheEntry *> myEntries;
    uint64_t mySize;
    int myWeight;
    int myPriority;
    UT_CharString myName;
    std::atomic<int> myRefCount;
    int myGeneration;
    // Results of generations before this one are refused whatever their
    // frame.
    int myWholeSince;
    // The frames dropped since, each with the generation it began, oldest
    // first; a few are kept, and forgetting one moves myWholeSince on.
    struct Dropped
    {
        int generation;
        UT_FrameRange range;
    };
    std::vector<Dropped> myDropped;
    mutable std::mutex myNoteLock;
    std::shared_ptr<IM_CacheNote> myNote;
};

#endif
