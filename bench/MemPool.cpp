#include "UT_MemPool.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Small objects are made and destroyed in bursts (messages, parameters,
// instructions): allocate a batch of blocks of one size, then release them.
template <class Alloc, class Free>
static void churn(benchmark::State &state, Alloc alloc, Free release)
{
    const size_t size = size_t(state.range(0));
    const int batch = 256;
    std::vector<void *> blocks(batch);
    for (auto _ : state)
    {
        for (int i = 0; i < batch; ++i)
            blocks[i] = alloc(size);
        benchmark::DoNotOptimize(blocks.data());
        for (int i = batch; i-- > 0;)
            release(blocks[i], size);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}

static void BM_LimitedPool(benchmark::State &state)
{
    UT_LimitedPool pool(256, "bench");
    churn(state, [&](size_t n) { return pool.allocate(n); },
          [&](void *p, size_t n) { pool.deallocate(p, n); });
}
BENCHMARK(BM_LimitedPool)->Arg(24)->Arg(200);

static void BM_LockedLimitedPool(benchmark::State &state)
{
    UT_LockedLimitedPool pool(256, "bench");
    churn(state, [&](size_t n) { return pool.allocate(n); },
          [&](void *p, size_t n) { pool.deallocate(p, n); });
}
BENCHMARK(BM_LockedLimitedPool)->Arg(24)->Arg(200);

static void BM_Malloc(benchmark::State &state)
{
    churn(state, [](size_t n) { return std::malloc(n); },
          [](void *p, size_t) { std::free(p); });
}
BENCHMARK(BM_Malloc)->Arg(24)->Arg(200);

// --- The locked pool beside malloc, in one run ------------------------------
// The counter "ratio" is the locked pool's processor time over malloc's:
// below 1 the pool is faster.

namespace {

// The processor time of f, over all threads of the process: on a busy
// machine the wall-clock time mostly measures the other programs.
double cpuNow()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <class F>
double seconds(F f)
{
    double start = cpuNow();
    f();
    return cpuNow() - start;
}

// Bursts on one thread, as churn above.
template <class Alloc, class Free>
void bursts(size_t size, int rounds, Alloc alloc, Free release)
{
    const int batch = 256;
    void *blocks[batch];
    for (int r = 0; r < rounds; ++r)
    {
        for (int i = 0; i < batch; ++i)
            blocks[i] = alloc(size);
        benchmark::DoNotOptimize(blocks);
        for (int i = batch; i-- > 0;)
            release(blocks[i], size);
    }
}

// One thread allocates batches of blocks (as threads post messages), the
// other frees them (as the main loop does once it has handled them).
template <class Alloc, class Free>
void handOver(size_t size, int rounds, Alloc alloc, Free release)
{
    const size_t batch = 256;
    std::mutex lock;
    std::condition_variable ready;
    std::deque<std::vector<void *>> queue;
    std::thread consumer([&] {
        for (int r = 0; r < rounds; ++r)
        {
            std::vector<void *> blocks;
            {
                std::unique_lock<std::mutex> guard(lock);
                ready.wait(guard, [&] { return !queue.empty(); });
                blocks.swap(queue.front());
                queue.pop_front();
            }
            for (void *block : blocks)
                release(block, size);
        }
    });
    for (int r = 0; r < rounds; ++r)
    {
        std::vector<void *> blocks(batch);
        for (void *&block : blocks)
            block = alloc(size);
        std::lock_guard<std::mutex> guard(lock);
        queue.push_back(std::move(blocks));
        ready.notify_one();
    }
    consumer.join();
}

template <class Run>
void poolVsMalloc(benchmark::State &state, Run run)
{
    const size_t size = size_t(state.range(0));
    UT_LockedLimitedPool &pool = UTgetMsgPool();
    auto poolAlloc = [&](size_t n) { return pool.allocate(n); };
    auto poolFree = [&](void *p, size_t n) { pool.deallocate(p, n); };
    auto heapAlloc = [](size_t n) { return std::malloc(n); };
    auto heapFree = [](void *p, size_t) { std::free(p); };
    double poolTime = 0, heapTime = 0;
    for (auto _ : state)
    {
        poolTime += seconds([&] { run(size, poolAlloc, poolFree); });
        heapTime += seconds([&] { run(size, heapAlloc, heapFree); });
    }
    state.counters["ratio"] = poolTime / heapTime;
}

} // namespace

static void BM_MsgPoolVsMalloc(benchmark::State &state)
{
    poolVsMalloc(state, [](size_t size, auto alloc, auto release) {
        bursts(size, 200, alloc, release);
    });
}
BENCHMARK(BM_MsgPoolVsMalloc)->Arg(24)->Arg(200)->Unit(benchmark::kMillisecond);

static void BM_MsgPoolVsMallocCrossThread(benchmark::State &state)
{
    poolVsMalloc(state, [](size_t size, auto alloc, auto release) {
        handOver(size, 200, alloc, release);
    });
}
BENCHMARK(BM_MsgPoolVsMallocCrossThread)->Arg(24)->Arg(200)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
