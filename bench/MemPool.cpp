#include "UT_MemPool.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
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
