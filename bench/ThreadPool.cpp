#include "UT_ThreadPool.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct EmptyJob : UT_MultiThreaded
{
    bool doWork(int) override { return true; }
};

// Sums a buffer of 32-bit words, one band per worker.
struct SumJob : UT_MultiThreaded
{
    UT_ThreadPool *pool = nullptr;
    const uint32_t *words = nullptr;
    int count = 0;
    uint64_t partial[64] = {};

    bool doWork(int threadIndex) override
    {
        int start, n;
        pool->divideCount(threadIndex, count, start, n);
        const uint32_t *p = words + start;
        uint64_t sum = 0;
        for (int i = 0; i < n; ++i)
            sum += p[i];
        partial[threadIndex * 8 % 64] = sum;  // one cache line per thread
        return true;
    }
};

const size_t BUFFER_BYTES = size_t(256) << 20;

uint32_t *makeBuffer()
{
    uint32_t *b = static_cast<uint32_t *>(std::aligned_alloc(64, BUFFER_BYTES));
    for (size_t i = 0; i < BUFFER_BYTES / 4; ++i)
        b[i] = uint32_t(i);
    return b;
}

} // namespace

// The cost of one job that does nothing: two barrier crossings of all
// workers and the caller.
static void BM_EmptyJob(benchmark::State &state)
{
    UT_ThreadPool pool;
    pool.start(int(state.range(0)));
    EmptyJob job;
    for (auto _ : state)
        benchmark::DoNotOptimize(pool.run(&job));
}
BENCHMARK(BM_EmptyJob)->Arg(1)->Arg(4)->Arg(15)->UseRealTime();

// A memory-bound band job over 256 MiB on 15 workers ...
static void BM_BandSum15(benchmark::State &state)
{
    uint32_t *buffer = makeBuffer();
    UT_ThreadPool pool;
    pool.start(15);
    SumJob job;
    job.pool = &pool;
    job.words = buffer;
    job.count = int(BUFFER_BYTES / 4);
    for (auto _ : state)
    {
        pool.run(&job);
        benchmark::DoNotOptimize(job.partial);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BUFFER_BYTES));
    std::free(buffer);
}
BENCHMARK(BM_BandSum15)->Unit(benchmark::kMillisecond)->UseRealTime();

// ... against one memcpy of the same bytes on one thread.
static void BM_Memcpy(benchmark::State &state)
{
    uint32_t *buffer = makeBuffer();
    uint32_t *copy = makeBuffer();
    for (auto _ : state)
    {
        std::memcpy(copy, buffer, BUFFER_BYTES);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BUFFER_BYTES));
    std::free(buffer);
    std::free(copy);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
