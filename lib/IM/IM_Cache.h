#ifndef IM_Cache_h
#define IM_Cache_h

#include "IM_Context.h"
#include "IM_Region.h"
#include "OS_Mutex.h"

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

class IM_CacheEntry;
class IM_CacheList;
class IM_Img;
class UT_Frame;
class UT_FrameRange;

// The image cache: keeps computed images, grouped in the cache lists of
// their owners, and keeps the process within the memory limits of the
// environment (in megabytes):
//
//   VONKKEEPFREE   memory and swap to leave free      (default: the swap
//                                                      total or an eighth
//                                                      of the memory, the
//                                                      larger)
//   VONKMINMEM     process size below which nothing   (default: half the
//                  is evicted                          total memory)
//   VONKMAXMEM     process size to stay under          (default: three
//                                                      quarters of the
//                                                      total memory)
//   VONKDISKSPACE  room for entries moved to disk     (default: 500)
//
// The first three must be whole numbers from 0 to the physical memory; any
// other value is refused with a message and the default used instead.
//
// Before every large allocation of the program the memory-pressure hook
// works out how much must go, gives back the freed pixel blocks kept for
// reuse (IM_BlockReuse) first and then evicts entries, lowest list priority
// first, then by a score of size, cost, list share and age; evicted entries
// move to private files in the per-process temporary directory as long as
// the disk limit allows.
//
// Threads: one lock guards the cache, the lists' entries and generations
// and the use stamps. The hook runs on any allocating thread; it does
// nothing on a thread that holds the cache lock (so that an allocation in
// IM_CacheList::changed cannot deadlock) and nothing while it is switched
// off (while cached images are fetched or read back from disk).
class IM_Cache
{
public:
    // Reads the memory figures and the limits, creates the cache and
    // installs the hook. The figures come from the given files, which
    // tests replace; the hook reads the same files later.
    static bool start(const char *meminfoPath = "/proc/meminfo",
                      const char *statmPath = "/proc/self/statm");
    // Removes the hook and deletes the cache with every entry and file.
    static void stop();
    static IM_Cache *get();

    // The cache takes the entry over in every case: it is deleted when the
    // list is null, the entry is empty, the list obeys the switch while the
    // cache is switched off, or the list's generation is not the given one.
    bool add(IM_CacheList *list, int generation, IM_CacheEntry *entry);

    // Append shared copies of the images of the list's entries whose
    // context equals the given one (the second form: whose window also
    // overlaps the region), reading entries back from disk as needed.
    // Callers hold the cache lock (lock() and unlock()).
    void fetch(IM_CacheList *list, const IM_Context &context, std::vector<IM_Img *> &out);
    void fetchOverlapping(IM_CacheList *list, const IM_Context &context,
                          const IM_Region &region, std::vector<IM_Img *> &out,
                          const char *label);

    // The contexts of the list's entries that are in memory.
    void getContexts(IM_CacheList *list, std::vector<IM_Context> &out);

    void removeEntry(IM_CacheEntry *entry);
    // Raises the list's generation first, so that results still being
    // computed for it are refused, then removes all its entries.
    void removeList(IM_CacheList *list);
    // Marks the range's frames stale for results still being computed
    // (IM_CacheList::dropFrames), then removes the list's entries whose
    // frame lies in the range.
    void removeFrames(IM_CacheList *list, const UT_FrameRange &range);

    int getGeneration(IM_CacheList *list);

    // Takes the cache lock and switches the hook off; unlock releases the
    // lock, switches the hook on and runs it once.
    void lock();
    void unlock();

    // Lowers the list's count; at 0 removes its entries (when there is a
    // cache) and deletes it. Null is ignored.
    static void releaseList(IM_CacheList *list);

    // Evicts entries from memory (to disk where possible) until the given
    // number of bytes is freed or nothing is left.
    static void trimMemory(uint64_t bytes);
    // Removes disk entries until the disk bytes plus the extra bytes fit
    // the disk limit.
    static void trimDisk(uint64_t extra);
    // Removes disk entries until the given number of bytes is gone.
    void trimDiskBy(uint64_t bytes);

    // The hook of the large-block allocator: makes room before bytes are
    // allocated.
    static void memoryPressure(uint64_t bytes);

    // While the switch is off, lists that obey it get no new entries.
    void setSwitch(bool on) { mySwitch = on; }
    bool getSwitch() const { return mySwitch; }
    // Whether the cache serves an interactive session; true until a batch
    // program clears it before loading anything.
    void setInteractive(bool interactive) { myInteractive = interactive; }
    bool isInteractive() const { return myInteractive; }

    // A batch render's frames (only while the interactive flag is
    // cleared): beginFrame notes where the frame's uses of the cache start;
    // endFrame, once every result of the frame is stored, removes the
    // entries that no later frame of the render can use: those computed for
    // the frame itself, and those of earlier frames that the frame did not
    // use either. Entries of later frames stay (a look-ahead made them),
    // and so do earlier ones that the frame used (a still image, a held
    // frame), and go when a frame leaves them unused.
    void beginFrame();
    void endFrame(const UT_Frame &frame);

    uint64_t getMemoryBytes() const { return myMemoryBytes.load(std::memory_order_relaxed); }
    uint64_t getDiskBytes() const { return myDiskBytes.load(std::memory_order_relaxed); }
    int getNumMemoryEntries();
    int getNumDiskEntries();

    // The limits that apply when the environment sets none, for the given
    // memory figures in bytes.
    struct Limits
    {
        uint64_t keepFree = 0;
        uint64_t minimum = 0;
        uint64_t maximum = 0;
    };
    static Limits defaultLimits(uint64_t total, uint64_t swapTotal);
    // Reads a limit in megabytes (decimal, or octal or hexadecimal by its
    // prefix) into bytes. Null on success, else why the text is refused:
    // not a whole number, negative, or more than the physical memory (not
    // checked when that is 0, unknown).
    static const char *parseLimit(const char *text, uint64_t physical, uint64_t &bytes);

    // The limits in bytes, as start read them.
    static uint64_t getKeepFree();
    static uint64_t getMinMemory();
    static uint64_t getMaxMemory();
    static uint64_t getDiskLimit();

    // True when the first pair is to be evicted before the second.
    static bool lessEvictable(const IM_CacheList *listA, const IM_CacheEntry *entryA,
                              const IM_CacheList *listB, const IM_CacheEntry *entryB);

private:
    typedef std::pair<IM_CacheList *, IM_CacheEntry *> Pair;

    IM_Cache();
    ~IM_Cache();
    IM_Cache(const IM_Cache &) = delete;
    IM_Cache &operator=(const IM_Cache &) = delete;

    void takeLock();
    void releaseLock();

    void fetchMatching(IM_CacheList *list, const IM_Context &context, const IM_Region *region,
                       std::vector<IM_Img *> &out, const char *label);
    static size_t findVictim(const std::vector<Pair> &pairs);
    bool evictToDisk(size_t memoryIndex);
    void evictWithoutDisk(size_t memoryIndex);
    void removeFromDisk(size_t diskIndex);
    // Removes the entries of a list that match, telling the list once.
    template <typename Match> void removeMatching(IM_CacheList *list, Match match);
    void trimDiskLocked(uint64_t amount);
    void trimMemoryLocked(uint64_t amount);
    static bool hasPair(const std::vector<Pair> &pairs, const IM_CacheEntry *entry);

    bool mySwitch;
    bool myInteractive;
    // The stamp counter at the start of the current batch frame.
    uint64_t myFrameStamp;
    std::vector<Pair> myMemoryPairs;
    std::vector<Pair> myDiskPairs;
    OS_Mutex myLock;
    // Read without the lock by the disk trim's first test.
    std::atomic<uint64_t> myMemoryBytes;
    std::atomic<uint64_t> myDiskBytes;
};

#endif
