/*
 * Tracks cached images as two vectors of (list, entry) pairs, one for images in memory and one for
 * images with a disk file, and evicts from them to hold the process within its limits. An entry
 * read back from disk has a pair in both vectors; it leaves its list and is deleted when its last
 * pair goes. Each byte counter moves together with its vector. The pressure hook reads the
 * system's figures, trims memory first and the disk after it. The vectors are used under one lock,
 * which a thread must not take twice.
 */
#include "IM_Cache.h"

#include "IM_BlockReuse.h"
#include "IM_CacheEntry.h"
#include "IM_CacheList.h"
#include "IM_Img.h"
#include "OS_BigAlloc.h"
#include "OS_Env.h"
#include "OS_Printf.h"
#include "OS_SysInfo.h"
#include "UT_FrameRange.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

constexpr uint64_t theMegabyte = 1048576;
// Keep-free and maximum never go below this.
constexpr uint64_t theSmallestLimit = 16 * theMegabyte;
constexpr uint64_t theDefaultDiskLimit = 500 * theMegabyte;

// Null before start and after stop; the hook and the static trims then return at once.
std::atomic<IM_Cache *> theCache{nullptr};

// The four limits are in bytes. start writes them before it installs the hook, which reads them
// without the lock.
uint64_t theKeepFree = 0;
uint64_t theMinMemory = 0;
uint64_t theMaxMemory = 0;
uint64_t theDiskLimit = 0;

// Where the memory figures are read from.
std::string theMeminfoPath = "/proc/meminfo";
std::string theStatmPath = "/proc/self/statm";

// Off while cached images are fetched or read back from disk.
std::atomic<bool> theHookOn{true};
// Set on a thread while it holds the cache lock: the hook must not try to
// take the lock again there.
thread_local bool theHoldsLock = false;

// A limit in megabytes from the environment, or the fallback when the
// variable is unset. A value that is not a whole number, is negative or is
// more than the physical memory (when that is known) is refused with a
// message naming the variable, and the fallback is used.
uint64_t
envLimit(const char *name, uint64_t fallback, uint64_t physical)
{
    const char *text = getenv(name);
    if (!text)
        return fallback;
    uint64_t bytes = 0;
    const char *problem = IM_Cache::parseLimit(text, physical, bytes);
    if (!problem)
        return bytes;
    OSprintf("%s=\"%s\" %s: the default is used\n", name, text, problem);
    return fallback;
}

// The disk limit in megabytes from the environment: a negative value
// counts as 0, a value that is not a number as unset.
uint64_t
diskLimit()
{
    OS_Env *env = OS_Env::get();
    int megabytes = 0;
    if (!env || !env->getInt("VONKDISKSPACE", megabytes))
        return theDefaultDiskLimit;
    if (megabytes < 0)
        megabytes = 0;
    // Widened before the product: 4096 megabytes times 1048576 is 2^32, too large for a 32-bit
    // int.
    return uint64_t(megabytes) * theMegabyte;
}

// Free memory (available plus swap free) and the process size, both 0 when
// the figures cannot be read.
void
readFigures(uint64_t &total, uint64_t &freeBytes, uint64_t &swapTotal, uint64_t &processSize)
{
    uint64_t available, swapFree;
    // When the figures cannot be read, the process size of 0 makes memoryPressure arrive at a need
    // of 0, so nothing is evicted.
    if (OSgetMemoryInfo(total, available, swapTotal, swapFree, processSize,
                        theMeminfoPath.c_str(), theStatmPath.c_str()))
        freeBytes = available + swapFree;
    else
        freeBytes = processSize = 0;
}

// The hook stays off while the scope lives.
class HookOff
{
public:
    HookOff() : myWasOn(theHookOn.exchange(false)) {}
    ~HookOff() { theHookOn.store(myWasOn); }

private:
    // The earlier state is put back instead of plain "on": between lock() and unlock() the hook is
    // already off and must stay off after this scope ends.
    bool myWasOn;
};

} // namespace

IM_Cache::IM_Cache()
    : mySwitch(true), myInteractive(true), myFrameStamp(0), myMemoryBytes(0), myDiskBytes(0)
{
}

IM_Cache::~IM_Cache()
{
    takeLock();
    // Going from the last pair down, erasing moves no other pair. An entry that also has a disk
    // pair survives this loop and is deleted by the next one, together with its file.
    while (!myMemoryPairs.empty())
        evictWithoutDisk(myMemoryPairs.size() - 1);
    while (!myDiskPairs.empty())
        removeFromDisk(myDiskPairs.size() - 1);
    // The mutex is a member, so it must be released before the members are destroyed.
    releaseLock();
}

// While a cache exists, a further call changes neither the paths nor the limits and still returns
// true.
bool
IM_Cache::start(const char *meminfoPath, const char *statmPath)
{
    if (theCache.load())
        return true;
    theMeminfoPath = meminfoPath ? meminfoPath : "";
    theStatmPath = statmPath ? statmPath : "";

    uint64_t total, freeBytes, swapTotal, processSize;
    readFigures(total, freeBytes, swapTotal, processSize);

    Limits limits = defaultLimits(total, swapTotal);
    // Only the keep-free and maximum figures are raised to 16 megabytes. VONKMAXMEM=4 thus gives
    // 16 megabytes, while VONKMINMEM=0 stays 0 and removes the lower bound.
    theKeepFree = std::max(envLimit("VONKKEEPFREE", limits.keepFree, total), theSmallestLimit);
    theMinMemory = envLimit("VONKMINMEM", limits.minimum, total);
    theMaxMemory = std::max(envLimit("VONKMAXMEM", limits.maximum, total), theSmallestLimit);
    theDiskLimit = diskLimit();

    IM_Cache *cache = new IM_Cache;
    theHookOn.store(true);
    theCache.store(cache);
    // Installed last: from here on a large allocation on any thread may use the paths, the limits
    // and the cache set above.
    OSsetBigAllocHook(&IM_Cache::memoryPressure);
    return true;
}

void
IM_Cache::stop()
{
    // The hook and the pointer go before the cache does, so that a call starting later finds no
    // cache instead of one being deleted.
    OSsetBigAllocHook(nullptr);
    IM_Cache *cache = theCache.exchange(nullptr);
    if (!cache)
        return;
    // The destructor takes the lock, under which the stamps are kept.
    delete cache;
    IM_CacheList::clearStamps();
}

IM_Cache *
IM_Cache::get()
{
    return theCache.load();
}

// With 16 GB of memory and no swap this keeps 2 GB free, evicts nothing below a process size of 8
// GB and aims to stay under 12 GB. With 4 GB of swap the part to keep free becomes 4 GB.
IM_Cache::Limits
IM_Cache::defaultLimits(uint64_t total, uint64_t swapTotal)
{
    Limits limits;
    // Without swap, the swap total would leave nothing free when the
    // kernel runs out of memory: eviction must start well before that.
    limits.keepFree = std::max(swapTotal, total / 8);
    limits.minimum = total / 2;
    limits.maximum = total / 4 * 3;
    return limits;
}

// The whole text must be one number, with white space allowed around it. "1.5" stops at the point
// and "08" at the 8, which is no octal digit, so both are refused, as is an empty text. After a
// refusal bytes is 0.
const char *
IM_Cache::parseLimit(const char *text, uint64_t physical, uint64_t &bytes)
{
    bytes = 0;
    const char *p = text;
    while (isspace((unsigned char)*p))
        ++p;
    // Tested by hand because strtoull accepts a minus sign and wraps the value to a huge positive
    // one.
    if (*p == '-')
        return "is negative";
    if (!isdigit((unsigned char)*p) && *p != '+')
        return "is not a number";
    // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE would
    // otherwise be taken for this call's.
    errno = 0;
    char *end = nullptr;
    unsigned long long megabytes = strtoull(p, &end, 0);
    if (end == p)
        return "is not a number";
    while (isspace((unsigned char)*end))
        ++end;
    if (*end != '\0')
        return "is not a number";
    // The division test comes before the product, which could otherwise wrap round and pass as a
    // small size. With 8192 megabytes of memory, 8192 is accepted and 8193 refused.
    if (errno == ERANGE || megabytes > UINT64_MAX / theMegabyte ||
        (physical != 0 && megabytes * theMegabyte > physical))
        return "is beyond the physical memory";
    bytes = uint64_t(megabytes) * theMegabyte;
    return nullptr;
}

uint64_t IM_Cache::getKeepFree() { return theKeepFree; }
uint64_t IM_Cache::getMinMemory() { return theMinMemory; }
uint64_t IM_Cache::getMaxMemory() { return theMaxMemory; }
uint64_t IM_Cache::getDiskLimit() { return theDiskLimit; }

// The flag is set once the lock is held and cleared before it is released, so a large allocation
// made in between on this thread skips the hook instead of waiting for its own lock.
void
IM_Cache::takeLock()
{
    myLock.lock();
    theHoldsLock = true;
}

void
IM_Cache::releaseLock()
{
    theHoldsLock = false;
    myLock.unlock();
}

// Unlike takeLock, this also switches the hook off for all threads, not just for this one.
void
IM_Cache::lock()
{
    takeLock();
    theHookOn.store(false);
}

// The order matters: memoryPressure returns at once on a thread holding the lock or with the hook
// off, so both are undone first. The call with 0 bytes then catches up on evictions skipped in the
// meantime.
void
IM_Cache::unlock()
{
    releaseLock();
    theHookOn.store(true);
    memoryPressure(0);
}

int
IM_Cache::getNumMemoryEntries()
{
    takeLock();
    int n = int(myMemoryPairs.size());
    releaseLock();
    return n;
}

int
IM_Cache::getNumDiskEntries()
{
    takeLock();
    int n = int(myDiskPairs.size());
    releaseLock();
    return n;
}

// After false the entry has been deleted, and after true another thread may evict it as soon as
// the lock is released, so the caller must not use the pointer again. No limit is checked here:
// making room is left to the pressure hook.
bool
IM_Cache::add(IM_CacheList *list, int generation, IM_CacheEntry *entry)
{
    if (!entry)
        return false;
    uint64_t size = entry->getDataSize();
    if (!list || size == 0)
    {
        delete entry;
        return false;
    }
    takeLock();
    bool added = false;
    if ((!list->getObeysSwitch() || mySwitch) && list->add(generation, entry))
    {
        myMemoryPairs.emplace_back(list, entry);
        myMemoryBytes.fetch_add(size, std::memory_order_relaxed);
        list->changed();
        added = true;
    }
    else
        delete entry;
    releaseLock();
    return added;
}

void
IM_Cache::fetch(IM_CacheList *list, const IM_Context &context, std::vector<IM_Img *> &out)
{
    fetchMatching(list, context, nullptr, out, "cache get image");
}

void
IM_Cache::fetchOverlapping(IM_CacheList *list, const IM_Context &context,
                           const IM_Region &region, std::vector<IM_Img *> &out,
                           const char *label)
{
    fetchMatching(list, context, &region, out, label);
}

// Both fetches end here; a null region means no test of the window. An entry whose file cannot be
// read back is passed over, and the images already in out are kept.
void
IM_Cache::fetchMatching(IM_CacheList *list, const IM_Context &context, const IM_Region *region,
                        std::vector<IM_Img *> &out, const char *label)
{
    if (!list)
        return;
    bool found = false;
    bool readBack = false;
    for (IM_CacheEntry *entry : list->getEntries())
    {
        if (!(entry->getContext() == context))
            continue;
        if (region && !entry->getDesc().getWindow().overlaps(*region))
            continue;
        if (!entry->isInMemory())
        {
            bool read;
            {
                HookOff off;
                read = entry->readFromDisk();
            }
            if (read)
            {
                // It stays among the disk pairs too.
                myMemoryPairs.emplace_back(list, entry);
                myMemoryBytes.fetch_add(entry->getDataSize(), std::memory_order_relaxed);
                readBack = true;
            }
        }
        if (entry->isInMemory())
        {
            if (IM_Img *image = entry->getImage(label))
            {
                out.push_back(image);
                IM_CacheList::recordUse(entry);
                found = true;
            }
        }
    }
    // The counter moves once for the whole fetch, after the last use is recorded, and not at all
    // when nothing was found.
    if (found)
        IM_CacheList::advanceStamp();
    if (region && readBack)
        list->changed();
}

void
IM_Cache::getContexts(IM_CacheList *list, std::vector<IM_Context> &out)
{
    if (!list)
        return;
    takeLock();
    for (IM_CacheEntry *entry : list->getEntries())
        if (entry->isInMemory())
            out.push_back(entry->getContext());
    releaseLock();
}

int
IM_Cache::getGeneration(IM_CacheList *list)
{
    if (!list)
        return 0;
    takeLock();
    int generation = list->getGeneration();
    releaseLock();
    return generation;
}

// Priority decides alone when it differs. Otherwise a score below 0 sends the first pair out
// first. Size 50 against 100 gives -0.25 and cost 3 against 2 gives +0.375; with equal shares and
// ages the sum is 0.125, so the first does not go before the second. The differences are relative
// to the second pair, so swapping the pairs does not just change the sign.
bool
IM_Cache::lessEvictable(const IM_CacheList *listA, const IM_CacheEntry *entryA,
                        const IM_CacheList *listB, const IM_CacheEntry *entryB)
{
    if (listA->getPriority() != listB->getPriority())
        return listA->getPriority() < listB->getPriority();

    // Each term is a relative difference; one whose divisor is 0 says
    // nothing and counts as 0.
    float score = 0.0f;
    uint64_t sizeA = entryA->getDataSize(), sizeB = entryB->getDataSize();
    if (sizeB != 0)
        score += 0.5f * ((float(sizeA) - float(sizeB)) / float(sizeB));
    float costA = entryA->getCost(), costB = entryB->getCost();
    if (costB != 0.0f)
        score += 0.75f * ((costA - costB) / costB);
    // Size per weight is compared by cross-multiplying, which avoids dividing by a weight. Size 6
    // with weight 2 against size 4 with weight 1 gives 6 and 8, a term of 0.25 * -0.25.
    int64_t shareA = int64_t(listA->getSize()) * listB->getWeight();
    int64_t shareB = int64_t(listB->getSize()) * listA->getWeight();
    if (shareB != 0)
        score += 0.25f * (float(shareA - shareB) / float(shareB));
    // With a single recorded stamp the ages are not numbers, and so is
    // the score: it does not compare below 0.
    score += 1.0f * float(IM_CacheList::getAge(entryA->getStamp()) -
                          IM_CacheList::getAge(entryB->getStamp()));
    return score < 0.0f;
}

// A single pass that keeps the earliest pair on a tie. For an empty vector it still returns 0, so
// callers must test for that first.
size_t
IM_Cache::findVictim(const std::vector<Pair> &pairs)
{
    size_t victim = 0;
    for (size_t i = 1; i < pairs.size(); ++i)
        if (lessEvictable(pairs[i].first, pairs[i].second,
                          pairs[victim].first, pairs[victim].second))
            victim = i;
    return victim;
}

// Returns what dropFromMemory reports, which trimMemoryLocked uses to tell whether memory was
// really gained. The entry may be deleted on return, so whatever is needed from it must be read
// before the call.
bool
IM_Cache::evictToDisk(size_t memoryIndex)
{
    Pair pair = myMemoryPairs[memoryIndex];
    myMemoryPairs.erase(myMemoryPairs.begin() + long(memoryIndex));
    IM_CacheEntry *entry = pair.second;
    uint64_t size = entry->getDataSize();
    myMemoryBytes.fetch_sub(size, std::memory_order_relaxed);

    // An entry read back earlier still has its file and its disk pair: writing again or adding a
    // second pair would count its bytes twice.
    if (entry->isOnDisk())
        return entry->dropFromMemory();

    // The file is written first, while the pixels are still there to write.
    bool written = entry->writeToDisk();
    bool freed = entry->dropFromMemory();
    if (written)
    {
        myDiskPairs.push_back(pair);
        myDiskBytes.fetch_add(size, std::memory_order_relaxed);
    }
    else
    {
        // With neither pixels nor a file the entry would have no pair left and could never be
        // evicted, so it is deleted here.
        entry->removeDiskFile();
        pair.first->remove(entry);
        delete entry;
    }
    return freed;
}

void
IM_Cache::evictWithoutDisk(size_t memoryIndex)
{
    Pair pair = myMemoryPairs[memoryIndex];
    myMemoryPairs.erase(myMemoryPairs.begin() + long(memoryIndex));
    IM_CacheEntry *entry = pair.second;
    myMemoryBytes.fetch_sub(entry->getDataSize(), std::memory_order_relaxed);
    entry->dropFromMemory();
    // An entry that still has a disk pair goes with that pair.
    if (!hasPair(myDiskPairs, entry))
    {
        pair.first->remove(entry);
        delete entry;
    }
}

bool
IM_Cache::hasPair(const std::vector<Pair> &pairs, const IM_CacheEntry *entry)
{
    for (const Pair &pair : pairs)
        if (pair.second == entry)
            return true;
    return false;
}

// Takes away the file and its bytes; an entry that also has a memory pair lives on until that pair
// goes.
void
IM_Cache::removeFromDisk(size_t diskIndex)
{
    Pair pair = myDiskPairs[diskIndex];
    myDiskPairs.erase(myDiskPairs.begin() + long(diskIndex));
    IM_CacheEntry *entry = pair.second;
    myDiskBytes.fetch_sub(entry->getDataSize(), std::memory_order_relaxed);
    entry->removeDiskFile();
    if (!hasPair(myMemoryPairs, entry))
    {
        pair.first->remove(entry);
        delete entry;
    }
}

template <typename Match>
void
IM_Cache::removeMatching(IM_CacheList *list, Match match)
{
    bool removed = false;
    // Walking backwards lets a pair be erased without skipping the one after it. An entry with
    // pairs in both vectors loses one in each loop and is deleted in the second.
    for (size_t i = myMemoryPairs.size(); i-- > 0;)
    {
        if (myMemoryPairs[i].first == list && match(myMemoryPairs[i].second))
        {
            evictWithoutDisk(i);
            removed = true;
        }
    }
    for (size_t i = myDiskPairs.size(); i-- > 0;)
    {
        if (myDiskPairs[i].first == list && match(myDiskPairs[i].second))
        {
            removeFromDisk(i);
            removed = true;
        }
    }
    if (removed)
        list->changed();
}

void
IM_Cache::removeEntry(IM_CacheEntry *entry)
{
    if (!entry)
        return;
    takeLock();
    for (size_t i = 0; i < myMemoryPairs.size(); ++i)
    {
        if (myMemoryPairs[i].second == entry)
        {
            IM_CacheList *list = myMemoryPairs[i].first;
            evictWithoutDisk(i);
            list->changed();
            break;
        }
    }
    // This loop compares addresses only, because the first one may already have deleted the entry.
    // In that case it had no disk pair and nothing matches here.
    for (size_t i = 0; i < myDiskPairs.size(); ++i)
    {
        if (myDiskPairs[i].second == entry)
        {
            IM_CacheList *list = myDiskPairs[i].first;
            removeFromDisk(i);
            list->changed();
            break;
        }
    }
    releaseLock();
}

void
IM_Cache::removeList(IM_CacheList *list)
{
    if (!list)
        return;
    takeLock();
    // Raised under the same lock as the removal, so no result of the old generation can be added
    // between the two.
    list->newGeneration();
    removeMatching(list, [](const IM_CacheEntry *) { return true; });
    releaseLock();
}

void
IM_Cache::removeFrames(IM_CacheList *list, const UT_FrameRange &range)
{
    if (!list)
        return;
    takeLock();
    // A result of a frame of the range still being computed from what the
    // node was before is refused when it is added.
    list->dropFrames(range);
    removeMatching(list, [&range](const IM_CacheEntry *entry) {
        return range.contains(entry->getContext().getFrame());
    });
    releaseLock();
}

void
IM_Cache::beginFrame()
{
    if (myInteractive)
        return;
    takeLock();
    myFrameStamp = IM_CacheList::getStampCounter();
    releaseLock();
}

void
IM_Cache::endFrame(const UT_Frame &frame)
{
    if (myInteractive)
        return;
    takeLock();
    const uint64_t since = myFrameStamp;
    // With a noted stamp of 40 and frame 5 finished, an entry of frame 5 goes whatever its stamp,
    // one of frame 3 goes with stamp 38 but stays with 41, and one of frame 6 stays.
    auto finished = [&frame, since](const IM_CacheEntry *entry) {
        const int order = entry->getContext().getFrame().compare(frame);
        return order == 0 || (order < 0 && entry->getStamp() < since);
    };
    std::vector<IM_CacheList *> told;
    // Collects each list once and before its pair is erased, so that it is told of the change a
    // single time, after both loops.
    auto tell = [&told](IM_CacheList *list) {
        if (std::find(told.begin(), told.end(), list) == told.end())
            told.push_back(list);
    };
    for (size_t i = myMemoryPairs.size(); i-- > 0;)
    {
        if (finished(myMemoryPairs[i].second))
        {
            tell(myMemoryPairs[i].first);
            evictWithoutDisk(i);
        }
    }
    for (size_t i = myDiskPairs.size(); i-- > 0;)
    {
        if (finished(myDiskPairs[i].second))
        {
            tell(myDiskPairs[i].first);
            removeFromDisk(i);
        }
    }
    for (IM_CacheList *list : told)
        list->changed();
    releaseLock();
}

// The entries go before the list does, since their pairs hold a pointer to it. removeList takes
// the lock itself, so the caller must not hold it.
void
IM_Cache::releaseList(IM_CacheList *list)
{
    if (!list || list->decRef() > 0)
        return;
    if (IM_Cache *cache = get())
        cache->removeList(list);
    delete list;
}

// Asking for more than is cached empties the memory pairs. With 100 bytes cached and 30 wanted the
// target is 70. If a victim of 20 frees nothing because its pixels are shared, the counter falls
// to 80 and the target to 50, so 30 are still to go. Each round erases one pair, which ends the
// loop.
void
IM_Cache::trimMemoryLocked(uint64_t amount)
{
    uint64_t bytes = getMemoryBytes();
    amount = std::min(amount, bytes);
    uint64_t target = bytes - amount;
    while (getMemoryBytes() > target && !myMemoryPairs.empty())
    {
        size_t victim = findVictim(myMemoryPairs);
        // The list is told and the size read before the eviction, which erases the pair and may
        // delete the entry.
        myMemoryPairs[victim].first->changed();
        uint64_t size = myMemoryPairs[victim].second->getDataSize();
        // Pixels another image still shares are not freed: further
        // entries must go instead.
        if (!evictToDisk(victim))
            target = target > size ? target - size : 0;
    }
}

void
IM_Cache::trimMemory(uint64_t bytes)
{
    IM_Cache *cache = get();
    if (!cache)
        return;
    cache->takeLock();
    cache->trimMemoryLocked(bytes);
    cache->releaseLock();
}

// Counts file bytes only: a victim that is also in memory loses its file but keeps its pixels.
void
IM_Cache::trimDiskLocked(uint64_t amount)
{
    uint64_t bytes = getDiskBytes();
    amount = std::min(amount, bytes);
    uint64_t target = bytes - amount;
    while (getDiskBytes() > target && !myDiskPairs.empty())
    {
        size_t victim = findVictim(myDiskPairs);
        myDiskPairs[victim].first->changed();
        removeFromDisk(victim);
    }
}

void
IM_Cache::trimDisk(uint64_t extra)
{
    IM_Cache *cache = get();
    if (!cache || cache->getDiskBytes() + extra <= theDiskLimit)
        return;
    cache->takeLock();
    // Worked out again under the lock, as another thread may have changed the disk bytes since the
    // first test.
    uint64_t wanted = cache->getDiskBytes() + extra;
    if (wanted > theDiskLimit)
        cache->trimDiskLocked(wanted - theDiskLimit);
    cache->releaseLock();
}

void
IM_Cache::trimDiskBy(uint64_t bytes)
{
    takeLock();
    trimDiskLocked(bytes);
    releaseLock();
}

void
IM_Cache::memoryPressure(uint64_t bytes)
{
    if (theHoldsLock || !theHookOn.load() || !get())
        return;

    uint64_t total, freeBytes, swapTotal, processSize;
    readFigures(total, freeBytes, swapTotal, processSize);

    // The coming allocation is counted as already taken, and the result stops at 0 instead of
    // wrapping round.
    freeBytes = freeBytes > bytes ? freeBytes - bytes : 0;
    uint64_t need = 0;
    // Never more than the process size, so the subtractions below cannot go under 0.
    if (freeBytes < theKeepFree)
        need = std::min(theKeepFree - freeBytes, processSize);
    // The minimum cancels the whole need instead of reducing it. With a minimum of 4000 megabytes
    // and 300 needed, a process of 4200 evicts nothing, since 3900 would be left, while one of
    // 5000 evicts 300.
    if (processSize - need < theMinMemory)
        need = 0;
    // Tested last, so the maximum overrides the minimum: with a maximum of 6000, a process of 7000
    // must give up 1000 even if only 300 were needed for free memory.
    if (processSize - need > theMaxMemory)
        need = processSize - theMaxMemory;
    if (need != 0)
    {
        // Freed blocks kept for reuse go first: they hold no results.
        const uint64_t released = IM_BlockReuse::release(need);
        if (released < need)
        {
            // trimDisk follows because evictToDisk adds files without looking at the disk limit.
            trimMemory(need - released);
            trimDisk(0);
            // The blocks the eviction freed went to the reuse list: they
            // must go back to the system.
            IM_BlockReuse::releaseAll();
        }
    }
}
