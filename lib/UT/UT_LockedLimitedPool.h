#ifndef UT_LockedLimitedPool_h
#define UT_LockedLimitedPool_h

#include "OS_Mutex.h"
#include "UT_LimitedPool.h"

#include <vector>

// A limited pool for objects that several threads create and destroy.
//
// Every thread keeps a small cache of free blocks per size class of each
// such pool it uses, so that most allocations and releases take no lock:
// a thread's empty cache takes a batch of blocks from the shared lists
// under the pool's mutex, and a full one gives half of its blocks back.
// Blocks are interchangeable within a size class, so a block may be freed
// on any thread; it joins that thread's cache. When a thread ends, its
// caches go back to their pools; the caches of a pool destroyed earlier
// are dropped unread (its chunks are gone). Requests above the limit go to
// the heap without the lock.
class UT_LockedLimitedPool
{
public:
    UT_LockedLimitedPool(size_t limit, const char *name);
    virtual ~UT_LockedLimitedPool();

    UT_LockedLimitedPool(const UT_LockedLimitedPool &) = delete;
    UT_LockedLimitedPool &operator=(const UT_LockedLimitedPool &) = delete;

    void *allocate(size_t size);
    void deallocate(void *block, size_t size);

    const char *getName() const { return myPool.getName(); }
    size_t getNumClasses() const { return myPool.getNumClasses(); }
    // Not locked: for tests and accounting while no other thread uses it.
    // Blocks cached by threads count as allocated in it.
    const UT_BlockList *getList(size_t sizeClass) const { return myPool.getList(sizeClass); }

private:
    friend struct UT_PoolCache;

    // Moves blocks of the class into an empty cache list (linked through
    // their first words): a chain that a cache gave back when there is
    // one, else up to count blocks of the shared list, carving a new chunk
    // only when not one is free. The number moved.
    size_t takeBlocks(size_t sizeClass, size_t count, void *&head);
    // Takes back a chain of count blocks (null-terminated) of a cache list:
    // kept whole for the next cache that runs dry when there is room, else
    // put on the shared list block by block.
    void returnChain(size_t sizeClass, void *head, size_t count);

    struct Chain
    {
        void *head;
        size_t count;
    };
    static constexpr size_t MAX_CHAINS = 8;

    OS_Mutex myLock;
    UT_LimitedPool myPool;
    // Per class, up to MAX_CHAINS chains given back by caches, and their
    // number; guarded by myLock. Handing a whole chain from one thread's
    // cache to another's takes the lock for a moment only.
    std::vector<Chain> myChains;
    std::vector<unsigned char> myNumChains;
    // Tells this pool from one made later at the same address.
    unsigned long myId;
    // The list of live pools (guarded by its own lock).
    UT_LockedLimitedPool *myNextLive = nullptr;
    UT_LockedLimitedPool *myPrevLive = nullptr;
};

#endif
