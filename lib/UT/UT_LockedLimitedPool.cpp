#include "UT_LockedLimitedPool.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

// The live pools, so that a thread's cache can tell whether the pool of
// its blocks still exists. Constant-initialised, so that it is there for
// every pool whatever the order of static construction and destruction.
std::mutex theLiveLock;
UT_LockedLimitedPool *theLivePools = nullptr;
std::atomic<unsigned long> theNextId{1};

struct Link
{
    Link *next;
};

size_t classOf(size_t size)
{
    return ((size ? size : 1) + 7) / 8;
}

// The blocks a thread keeps of one class: about 32 KiB, between 8 and 256.
// It takes and gives back half of that at a time.
size_t cacheLimit(size_t sizeClass)
{
    size_t n = 32768 / (sizeClass * 8);
    return n < 8 ? 8 : n > 256 ? 256 : n;
}

} // namespace

// The free blocks one thread keeps: per pool it uses (up to NUM_SLOTS at a
// time), one list per size class, linked through the blocks' first words.
struct UT_PoolCache
{
    struct Bin
    {
        void *head = nullptr;
        size_t count = 0;
    };
    struct Slot
    {
        unsigned long id = 0;       // 0: free
        UT_LockedLimitedPool *pool = nullptr;
        Bin *bins = nullptr;
        size_t numBins = 0;
    };
    static constexpr int NUM_SLOTS = 8;

    ~UT_PoolCache()
    {
        for (Slot &slot : slots)
            release(slot);
    }

    // The slot of the pool, made when there is none (a full cache gives up
    // its oldest slot); null when no memory could be had for it.
    Slot *find(UT_LockedLimitedPool *pool)
    {
        for (Slot &slot : slots)
            if (slot.id == pool->myId)
                return &slot;
        Slot *free = nullptr;
        for (Slot &slot : slots)
            if (!slot.id)
            {
                free = &slot;
                break;
            }
        if (!free)
        {
            free = &slots[nextVictim];
            nextVictim = (nextVictim + 1) % NUM_SLOTS;
            release(*free);
        }
        free->bins = new (std::nothrow) Bin[pool->getNumClasses()];
        if (!free->bins)
            return nullptr;
        free->id = pool->myId;
        free->pool = pool;
        free->numBins = pool->getNumClasses();
        return free;
    }

    // Gives the slot's blocks back to its pool when the pool still exists
    // (the live list's lock keeps it from going meanwhile), drops them
    // unread when it does not, and empties the slot.
    static void release(Slot &slot)
    {
        if (!slot.id)
            return;
        {
            std::lock_guard<std::mutex> live(theLiveLock);
            bool alive = false;
            for (UT_LockedLimitedPool *p = theLivePools; p && !alive; p = p->myNextLive)
                alive = p == slot.pool && p->myId == slot.id;
            if (alive)
                for (size_t k = 0; k < slot.numBins; ++k)
                    slot.pool->returnChain(k, slot.bins[k].head, slot.bins[k].count);
        }
        delete[] slot.bins;
        slot = Slot();
    }

    Slot slots[NUM_SLOTS];
    int nextVictim = 0;
};

namespace {

// The calling thread's cache, made on first use. The owner object returns
// it when the thread ends; a pool used after that (by a later thread-local
// destructor) takes the lock for every block.
thread_local UT_PoolCache *theCache = nullptr;
thread_local bool theCacheGone = false;

struct CacheOwner
{
    ~CacheOwner()
    {
        UT_PoolCache *cache = theCache;
        theCache = nullptr;
        theCacheGone = true;
        delete cache;
    }
    void arm() { armed = true; }
    bool armed = false;
};
thread_local CacheOwner theCacheOwner;

UT_PoolCache *getCache()
{
    UT_PoolCache *cache = theCache;
    if (cache || theCacheGone)
        return cache;
    cache = new (std::nothrow) UT_PoolCache;
    if (!cache)
        return nullptr;
    theCacheOwner.arm();    // registers the owner's destructor
    theCache = cache;
    return cache;
}

} // namespace

UT_LockedLimitedPool::UT_LockedLimitedPool(size_t limit, const char *name)
    : myPool(limit, name), myId(theNextId.fetch_add(1, std::memory_order_relaxed))
{
    myChains.resize(myPool.getNumClasses() * MAX_CHAINS);
    myNumChains.assign(myPool.getNumClasses(), 0);
    std::lock_guard<std::mutex> live(theLiveLock);
    myNextLive = theLivePools;
    if (theLivePools)
        theLivePools->myPrevLive = this;
    theLivePools = this;
}

UT_LockedLimitedPool::~UT_LockedLimitedPool()
{
    std::lock_guard<std::mutex> live(theLiveLock);
    if (myPrevLive)
        myPrevLive->myNextLive = myNextLive;
    else
        theLivePools = myNextLive;
    if (myNextLive)
        myNextLive->myPrevLive = myPrevLive;
}

size_t UT_LockedLimitedPool::takeBlocks(size_t sizeClass, size_t count, void *&head)
{
    size_t taken = 0;
    myLock.lock();
    if (unsigned char &chains = myNumChains[sizeClass])
    {
        Chain chain = myChains[sizeClass * MAX_CHAINS + --chains];
        myLock.unlock();
        head = chain.head;
        return chain.count;
    }
    for (; taken < count; ++taken)
    {
        // A new chunk only for the first block: a cache takes what is free
        // rather than carve blocks it may not need.
        const UT_BlockList *list = myPool.getList(sizeClass);
        if (taken > 0 && (!list || !list->hasFreeBlocks()))
            break;
        Link *block = static_cast<Link *>(myPool.allocate(sizeClass * 8));
        if (!block)
            break;
        block->next = static_cast<Link *>(head);
        head = block;
    }
    myLock.unlock();
    return taken;
}

void UT_LockedLimitedPool::returnChain(size_t sizeClass, void *head, size_t count)
{
    if (!head)
        return;
    myLock.lock();
    unsigned char &chains = myNumChains[sizeClass];
    if (chains < MAX_CHAINS)
    {
        myChains[sizeClass * MAX_CHAINS + chains++] = Chain{head, count};
        myLock.unlock();
        return;
    }
    for (Link *block = static_cast<Link *>(head); block;)
    {
        Link *next = block->next;
        myPool.deallocate(block, sizeClass * 8);
        block = next;
    }
    myLock.unlock();
}

void *UT_LockedLimitedPool::allocate(size_t size)
{
    size_t k = classOf(size);
    if (k >= myPool.getNumClasses())
        return ::operator new(size, std::nothrow);
    UT_PoolCache *cache = getCache();
    UT_PoolCache::Slot *slot = cache ? cache->find(this) : nullptr;
    if (!slot)
    {
        myLock.lock();
        void *block = myPool.allocate(size);
        myLock.unlock();
        return block;
    }
    UT_PoolCache::Bin &bin = slot->bins[k];
    if (!bin.head)
        bin.count = takeBlocks(k, cacheLimit(k) / 2, bin.head);
    Link *block = static_cast<Link *>(bin.head);
    if (!block)
        return nullptr;
    bin.head = block->next;
    --bin.count;
    return block;
}

void UT_LockedLimitedPool::deallocate(void *block, size_t size)
{
    if (!block)
        return;
    size_t k = classOf(size);
    if (k >= myPool.getNumClasses())
    {
        ::operator delete(block);
        return;
    }
    UT_PoolCache *cache = getCache();
    UT_PoolCache::Slot *slot = cache ? cache->find(this) : nullptr;
    if (!slot)
    {
        myLock.lock();
        myPool.deallocate(block, size);
        myLock.unlock();
        return;
    }
    UT_PoolCache::Bin &bin = slot->bins[k];
    Link *link = static_cast<Link *>(block);
    link->next = static_cast<Link *>(bin.head);
    bin.head = link;
    size_t limit = cacheLimit(k);
    if (++bin.count > limit)
    {
        // The newest half stays; the rest is cut off as one chain.
        Link *last = link;
        for (size_t i = 1; i < limit / 2; ++i)
            last = last->next;
        size_t give = bin.count - limit / 2;
        Link *chain = last->next;
        last->next = nullptr;
        bin.count -= give;
        returnChain(k, chain, give);
    }
}
