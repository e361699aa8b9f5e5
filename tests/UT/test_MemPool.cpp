#include "UT_MemPool.h"

#include "OS_Thread.h"

#include <gtest/gtest.h>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(MemPool, FreedBlockIsHandedOutNext)
{
    UT_LimitedPool limited(256, "test");
    UT_LockedLimitedPool locked(256, "test");
    UT_FixedPool fixed(40, "test");

    void *a = limited.allocate(48), *b = limited.allocate(48);
    limited.deallocate(a, 48);
    EXPECT_EQ(limited.allocate(41), a);  // same class: 41..48 bytes
    limited.deallocate(b, 48);
    EXPECT_EQ(limited.allocate(48), b);

    a = locked.allocate(100);
    locked.deallocate(a, 100);
    EXPECT_EQ(locked.allocate(100), a);

    a = fixed.allocate();
    b = fixed.allocate();
    EXPECT_NE(a, b);
    fixed.deallocate(b);
    fixed.deallocate(a);
    EXPECT_EQ(fixed.allocate(), a);
    EXPECT_EQ(fixed.allocate(), b);
}

TEST(MemPool, SizeClassesAndHeapAboveTheLimit)
{
    UT_LimitedPool pool(256, "test");
    EXPECT_EQ(pool.getNumClasses(), 33u);
    EXPECT_EQ(UT_LimitedPool(2560, "ui").getNumClasses(), 321u);

    // Nothing is made before the first request of a class.
    for (size_t k = 0; k < pool.getNumClasses(); ++k)
        EXPECT_EQ(pool.getList(k), nullptr);

    struct Case { size_t size, sizeClass; };
    const Case cases[] = {{1, 1}, {8, 1}, {9, 2}, {16, 2}, {255, 32}, {256, 32}};
    for (const Case &c : cases)
    {
        void *p = pool.allocate(c.size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
        const UT_BlockList *list = pool.getList(c.sizeClass);
        ASSERT_NE(list, nullptr) << c.size;
        EXPECT_EQ(list->getBlockSize(), c.sizeClass * 8);
        EXPECT_EQ(list->getNumChunks(), 1u);
        pool.deallocate(p, c.size);
    }
    EXPECT_EQ(pool.getList(3), nullptr);

    // 257 bytes come from the heap and go back to it: no list gains a
    // chunk, and the heap block is usable in full.
    std::vector<void *> big;
    for (int i = 0; i < 100; ++i)
    {
        big.push_back(pool.allocate(257));
        std::memset(big.back(), 0xab, 257);
    }
    EXPECT_EQ(pool.getList(32)->getNumChunks(), 1u);
    for (void *p : big)
        pool.deallocate(p, 257);

    // Null is ignored everywhere.
    pool.deallocate(nullptr, 16);
    pool.deallocate(nullptr, 1000);
    UT_FixedPool fixed(20, "test");
    fixed.deallocate(nullptr);
    UT_LockedLimitedPool locked(64, "test");
    locked.deallocate(nullptr, 8);
}

TEST(MemPool, ChunkCarving)
{
    UT_FixedPool fixed(20, "test");
    EXPECT_EQ(fixed.getBlockSize(), 24u);
    EXPECT_EQ(fixed.getBlocksPerChunk(), 341u);
    std::set<void *> seen;
    for (int i = 0; i < 341; ++i)
        seen.insert(fixed.allocate());
    EXPECT_EQ(seen.size(), 341u);
    EXPECT_EQ(fixed.getNumChunks(), 1u);
    void *more = fixed.allocate();
    EXPECT_EQ(seen.count(more), 0u);
    EXPECT_EQ(fixed.getNumChunks(), 2u);
    // A larger request (a derived class) does not fit a block: heap.
    void *larger = fixed.allocate(size_t(100));
    std::memset(larger, 0, 100);
    fixed.deallocate(larger, 100);
    EXPECT_EQ(fixed.getNumChunks(), 2u);

    struct Case { size_t size, perChunk; };
    for (Case c : {Case{8, 1023}, Case{96, 85}, Case{2560, 3}, Case{8184, 1}})
        EXPECT_EQ(UT_BlockList(c.size, "test").getBlocksPerChunk(), c.perChunk) << c.size;

    // Blocks of one chunk do not overlap.
    UT_BlockList list(96, "test");
    std::vector<char *> blocks;
    for (int i = 0; i < 85; ++i)
    {
        blocks.push_back(static_cast<char *>(list.allocate()));
        std::memset(blocks.back(), i, 96);
    }
    for (int i = 0; i < 85; ++i)
        EXPECT_EQ(blocks[i][0], char(i)) << i;
}

// A class bound to a pool through its allocation operators.
struct Pooled
{
    UT_POOL_ALLOCATION(UTgetMsgPool())
    virtual ~Pooled() = default;
    char data[40];
};

struct BigPooled : Pooled
{
    char more[400];
};

TEST(MemPool, ClassOperatorsAndNamedPools)
{
    Pooled *a = new Pooled;
    delete a;
    Pooled *b = new Pooled;
    EXPECT_EQ(a, b);  // the freed block is reused
    delete b;

    // A derived class above the limit goes to the heap and back, through
    // the base's virtual destructor.
    BigPooled *big = new BigPooled;
    ASSERT_NE(big, nullptr);
    std::memset(big->more, 1, sizeof big->more);
    Pooled *base = big;
    delete base;

    struct Named { const char *name; size_t classes; const char *got; };
    const Named named[] = {
        {"msg_MemPool", 33, UTgetMsgPool().getName()},
        {"pref_MemPool", 51, UTgetPrefPool().getName()},
        {"prm_MemPool", 25, UTgetPrmPool().getName()},
        {"fc_MemPool", 17, UTgetFcPool().getName()},
        {"UI_MemPool", 321, UTgetUIPool().getName()},
        {"LO_MemPool", 33, UTgetLOPool().getName()},
        {"IM_Op_MemPool", 193, UTgetIMOpPool().getName()},
        {"execinstr_MemPool", 14, UTgetExecInstrPool().getName()},
    };
    for (const Named &n : named)
        EXPECT_STREQ(n.got, n.name);
    EXPECT_EQ(UTgetMsgPool().getNumClasses(), 33u);
    EXPECT_EQ(UTgetPrefPool().getNumClasses(), 51u);
    EXPECT_EQ(UTgetUIPool().getNumClasses(), 321u);
    EXPECT_EQ(UTgetIMOpPool().getNumClasses(), 193u);
    EXPECT_EQ(UTgetExecInstrPool().getNumClasses(), 14u);

    struct Img { char bytes[20]; };
    EXPECT_STREQ(UTgetImgPool<Img>().getName(), "img_MemPool");
    EXPECT_EQ(UTgetImgPool<Img>().getBlockSize(), 24u);
    EXPECT_STREQ(UTgetImgMemPool<Img>().getName(), "imgMem_MemPool");
}

// A pool asked for a larger alignment keeps its 8-byte size classes but
// hands out every block, of every class and chunk, at that alignment, and
// the blocks of one chunk still do not overlap.
TEST(MemPool, AlignedPoolBlocks)
{
    UT_LimitedPool pool(2560, "test", 16);
    EXPECT_EQ(pool.getNumClasses(), 321u);
    for (size_t size : {size_t(1), size_t(8), size_t(24), size_t(40), size_t(2552), size_t(2560)})
    {
        std::vector<char *> blocks;
        for (int i = 0; i < 400; ++i)
        {
            char *p = static_cast<char *>(pool.allocate(size));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size << " #" << i;
            std::memset(p, i & 0xff, size);
            blocks.push_back(p);
        }
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(blocks[i][size - 1], char(i & 0xff)) << size;
        for (char *p : blocks)
            pool.deallocate(p, size);
    }
    EXPECT_EQ(pool.getList(3)->getBlockSize(), 32u);
    EXPECT_EQ(pool.getList(3)->getBlocksPerChunk(), (8192u - 16u) / 32u);
    EXPECT_EQ(UTgetUIPool().getAlignment(), alignof(std::max_align_t));
}

// Threads sharing a locked pool never get the same block twice.
void churn(void *data)
{
    UT_LockedLimitedPool *pool = static_cast<UT_LockedLimitedPool *>(data);
    std::vector<uint64_t *> held;
    for (int round = 0; round < 200; ++round)
    {
        for (int i = 0; i < 50; ++i)
        {
            uint64_t *p = static_cast<uint64_t *>(pool->allocate(32));
            p[0] = p[3] = reinterpret_cast<uintptr_t>(p);
            held.push_back(p);
        }
        for (uint64_t *p : held)
        {
            if (p[0] != reinterpret_cast<uintptr_t>(p) || p[3] != p[0])
                ADD_FAILURE() << "block shared between threads";
            pool->deallocate(p, 32);
        }
        held.clear();
    }
}

TEST(MemPool, LockedPoolAcrossThreads)
{
    UT_LockedLimitedPool pool(64, "test");
    std::vector<OS_Thread *> threads;
    for (int i = 0; i < 4; ++i)
        threads.push_back(new OS_Thread(churn, &pool));
    for (OS_Thread *t : threads)
    {
        t->join();
        delete t;
    }
}

} // namespace

namespace {

// Every block carved so far in the class of size is free again: the
// calling thread gets each of them once without a new chunk.
void expectAllBlocksFree(UT_LockedLimitedPool &pool, size_t size)
{
    const UT_BlockList *list = pool.getList((size + 7) / 8);
    ASSERT_NE(list, nullptr);
    size_t chunks = list->getNumChunks();
    size_t total = chunks * list->getBlocksPerChunk();
    std::set<void *> seen;
    for (size_t i = 0; i < total; ++i)
        seen.insert(pool.allocate(size));
    EXPECT_EQ(seen.size(), total) << pool.getName();
    EXPECT_EQ(list->getNumChunks(), chunks) << pool.getName();
    for (void *block : seen)
        pool.deallocate(block, size);
}

} // namespace

// Blocks allocated on one thread and freed on another, one after the other
// and at the same time, are never handed out twice, and the blocks that the
// threads' caches hold go back to the pool when the threads end.
TEST(MemPool, LockedPoolCrossThreadFreeAndThreadExit)
{
    UT_LockedLimitedPool pool(64, "test");
    const size_t size = 24;
    std::vector<void *> blocks;
    std::thread([&] {
        for (int i = 0; i < 500; ++i)
            blocks.push_back(pool.allocate(size));
    }).join();
    std::thread([&] {
        for (void *block : blocks)
            pool.deallocate(block, size);
    }).join();
    expectAllBlocksFree(pool, size);

    // A producer hands stamped blocks to a consumer, which checks and frees
    // them while the producer goes on allocating.
    std::mutex lock;
    std::deque<uint64_t *> queue;
    std::atomic<bool> done{false};
    std::thread consumer([&] {
        for (;;)
        {
            uint64_t *block = nullptr;
            {
                std::lock_guard<std::mutex> guard(lock);
                if (!queue.empty())
                {
                    block = queue.front();
                    queue.pop_front();
                }
            }
            if (!block)
            {
                if (done.load())
                {
                    std::lock_guard<std::mutex> guard(lock);
                    if (queue.empty())
                        return;
                    continue;
                }
                std::this_thread::yield();
                continue;
            }
            if (block[0] != reinterpret_cast<uintptr_t>(block) || block[2] != block[0])
                ADD_FAILURE() << "block shared between threads";
            pool.deallocate(block, size);
        }
    });
    std::thread producer([&] {
        for (int i = 0; i < 20000; ++i)
        {
            uint64_t *block = static_cast<uint64_t *>(pool.allocate(size));
            block[0] = block[2] = reinterpret_cast<uintptr_t>(block);
            std::lock_guard<std::mutex> guard(lock);
            queue.push_back(block);
        }
        done.store(true);
    });
    producer.join();
    consumer.join();
    expectAllBlocksFree(pool, size);
}

// A thread that uses more pools than its cache has places for, and that
// outlives some of them (a new pool may take a destroyed one's address),
// never touches a destroyed pool's blocks and gives every live pool its
// blocks back.
TEST(MemPool, LockedPoolsDestroyedBeforeTheirThreadEnds)
{
    const int count = 12;
    const size_t size = 40;
    std::vector<std::unique_ptr<UT_LockedLimitedPool>> pools;
    for (int i = 0; i < count; ++i)
        pools.push_back(std::make_unique<UT_LockedLimitedPool>(64, "test"));
    auto use = [&] {
        for (int round = 0; round < 3; ++round)
            for (auto &pool : pools)
            {
                void *a = pool->allocate(size), *b = pool->allocate(size);
                std::memset(a, 1, size);
                pool->deallocate(b, size);
                pool->deallocate(a, size);
            }
    };
    std::mutex lock;
    std::condition_variable changed;
    int stage = 0;
    auto waitFor = [&](int s) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return stage >= s; });
    };
    auto advance = [&] {
        std::lock_guard<std::mutex> guard(lock);
        ++stage;
        changed.notify_all();
    };
    std::thread user([&] {
        use();
        advance();      // stage 1: the pools are in this thread's cache
        waitFor(2);
        use();
    });
    waitFor(1);
    for (int i = 0; i < count; i += 2)
    {
        pools[i].reset();
        pools[i] = std::make_unique<UT_LockedLimitedPool>(64, "test");
    }
    advance();
    user.join();
    for (auto &pool : pools)
        expectAllBlocksFree(*pool, size);
}
