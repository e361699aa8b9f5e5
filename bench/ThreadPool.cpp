#include "UT_ThreadPool.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <time.h>
#include <vector>

namespace {

// The pool size the image engine uses on this machine: one thread per core.
const int ALL_THREADS = 15;

struct EmptyJob : UT_MultiThreaded
{
    bool doWork(int) override { return true; }
};

// One partial sum per thread, each on a cache line of its own, so that no
// two threads write the same line.
struct alignas(64) Slot
{
    uint64_t sum;
};

// Sums a buffer of 32-bit words, one band per thread.
struct SumJob : UT_MultiThreaded
{
    UT_ThreadPool *pool = nullptr;
    const uint32_t *words = nullptr;
    int count = 0;
    std::unique_ptr<Slot[]> partial;

    SumJob(UT_ThreadPool &p, const uint32_t *w, int n)
        : pool(&p), words(w), count(n), partial(new Slot[size_t(p.getNumThreads())])
    {
    }
    bool doWork(int threadIndex) override
    {
        int start, n;
        pool->divideCount(threadIndex, count, start, n);
        const uint32_t *p = words + start;
        uint64_t sum = 0;
        for (int i = 0; i < n; ++i)
            sum += p[i];
        partial[threadIndex].sum = sum;
        return true;
    }
    uint64_t total() const
    {
        uint64_t t = 0;
        for (int i = 0; i < pool->getNumThreads(); ++i)
            t += partial[i].sum;
        return t;
    }
};

// Copies the same words in the same bands: the yardstick of a memory-bound
// job on this pool.
struct CopyJob : UT_MultiThreaded
{
    UT_ThreadPool *pool = nullptr;
    const uint32_t *from = nullptr;
    uint32_t *to = nullptr;
    int count = 0;

    bool doWork(int threadIndex) override
    {
        int start, n;
        pool->divideCount(threadIndex, count, start, n);
        std::memcpy(to + start, from + start, size_t(n) * sizeof(uint32_t));
        return true;
    }
};

const size_t BUFFER_BYTES = size_t(256) << 20;
const int BUFFER_WORDS = int(BUFFER_BYTES / sizeof(uint32_t));

uint32_t *makeBuffer()
{
    uint32_t *b = static_cast<uint32_t *>(std::aligned_alloc(64, BUFFER_BYTES));
    for (size_t i = 0; i < BUFFER_BYTES / 4; ++i)
        b[i] = uint32_t(i);
    return b;
}

double seconds(std::chrono::steady_clock::time_point from)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

} // namespace

// The cost of one job that does nothing on a pool of 1 (the caller alone),
// 2 (the caller and one worker), 4 and all threads:
// releasing the workers and waiting for the last of them.
static void BM_EmptyJob(benchmark::State &state)
{
    UT_ThreadPool pool;
    pool.start(int(state.range(0)));
    EmptyJob job;
    for (auto _ : state)
        benchmark::DoNotOptimize(pool.run(&job));
}
BENCHMARK(BM_EmptyJob)->Arg(1)->Arg(2)->Arg(4)->Arg(ALL_THREADS)->UseRealTime();

// The same empty job on all threads after a pause in which every worker
// has gone to sleep, as between the operations of a render: the time of
// the run alone, wake-ups included.
static void BM_EmptyJobAfterIdle(benchmark::State &state)
{
    UT_ThreadPool pool;
    pool.start(ALL_THREADS);
    EmptyJob job;
    for (auto _ : state)
    {
        std::this_thread::sleep_for(std::chrono::microseconds(state.range(0)));
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(pool.run(&job));
        state.SetIterationTime(seconds(t0));
    }
}
BENCHMARK(BM_EmptyJobAfterIdle)->Arg(100)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

namespace {

// Share 0 (the caller's) works for a set time, the others for none: the
// workers done with theirs and the caller's wait for nothing are idle.
struct LongCallerShareJob : UT_MultiThreaded
{
    double seconds = 0;
    bool doWork(int threadIndex) override
    {
        if (threadIndex == 0)
        {
            const auto from = std::chrono::steady_clock::now();
            while (::seconds(from) < seconds)
                benchmark::ClobberMemory();
        }
        return true;
    }
};

double
processSeconds()
{
    struct timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

} // namespace

// Jobs on all threads whose caller's share takes the argument's
// microseconds while the workers' take none, one after the other: the time
// per job, and "cpu_per_job_us" the processor time of the whole program per
// job. What that holds beyond the caller's share is what the idle threads
// burn while they wait (watching their words, waking): next to nothing when
// they sleep.
static void BM_LongCallerShareProcessorTime(benchmark::State &state)
{
    UT_ThreadPool pool;
    pool.start(ALL_THREADS);
    LongCallerShareJob job;
    job.seconds = double(state.range(0)) * 1e-6;
    const double cpu0 = processSeconds();
    for (auto _ : state)
        benchmark::DoNotOptimize(pool.run(&job));
    if (state.iterations() > 0)
        state.counters["cpu_per_job_us"] =
            1e6 * (processSeconds() - cpu0) / double(state.iterations());
}
BENCHMARK(BM_LongCallerShareProcessorTime)
    ->Arg(100)
    ->Arg(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// A job of one item on the full pool: only the caller runs, no worker wakes.
static void BM_OneItemJob(benchmark::State &state)
{
    UT_ThreadPool pool;
    pool.start(ALL_THREADS);
    EmptyJob job;
    for (auto _ : state)
        benchmark::DoNotOptimize(pool.run(&job, 1));
}
BENCHMARK(BM_OneItemJob)->UseRealTime();

// A memory-bound band job over 256 MiB on the full pool, timed beside a
// memcpy of the same bytes split over the same pool. Each iteration runs
// both, so that both see the same machine; the reported time is the sum
// job's, and "ratio" is its total time over the copy's. The sum is checked
// on every run.
static void BM_BandSumVsPooledMemcpy(benchmark::State &state)
{
    uint32_t *buffer = makeBuffer();
    uint32_t *copy = makeBuffer();
    UT_ThreadPool pool;
    pool.start(ALL_THREADS);
    SumJob sum(pool, buffer, BUFFER_WORDS);
    CopyJob cp;
    cp.pool = &pool;
    cp.from = buffer;
    cp.to = copy;
    cp.count = BUFFER_WORDS;
    const uint64_t expected = uint64_t(BUFFER_WORDS) * uint64_t(BUFFER_WORDS - 1) / 2;

    double sumSeconds = 0, copySeconds = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        pool.run(&sum, BUFFER_WORDS);
        double s = seconds(t0);
        if (sum.total() != expected)
        {
            state.SkipWithError("the band sum is wrong");
            break;
        }
        auto t1 = std::chrono::steady_clock::now();
        pool.run(&cp, BUFFER_WORDS);
        benchmark::ClobberMemory();
        double c = seconds(t1);
        state.SetIterationTime(s);
        sumSeconds += s;
        copySeconds += c;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(BUFFER_BYTES));
    if (copySeconds > 0 && state.iterations() > 0)
    {
        state.counters["memcpy_ms"] = 1000.0 * copySeconds / double(state.iterations());
        state.counters["ratio"] = sumSeconds / copySeconds;
    }
    std::free(buffer);
    std::free(copy);
}
BENCHMARK(BM_BandSumVsPooledMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// Fills a band of words, one sub-band per thread.
struct FillJob : UT_MultiThreaded
{
    UT_ThreadPool *pool = nullptr;
    uint32_t *to = nullptr;
    int count = 0;

    bool doWork(int threadIndex) override
    {
        int start, n;
        pool->divideCount(threadIndex, count, start, n);
        std::memset(to + start, threadIndex & 0x7f, size_t(n) * sizeof(uint32_t));
        return true;
    }
};

// A buffer of words filled once, and a full pool with a fill job over it.
struct FillSetup
{
    explicit FillSetup(int n)
        : words(n), buffer(static_cast<uint32_t *>(std::aligned_alloc(64, size_t(n) * 4)))
    {
        std::memset(buffer, 1, size_t(n) * 4);
        pool.start(ALL_THREADS);
        job.pool = &pool;
        job.to = buffer;
        job.count = n;
    }
    ~FillSetup() { std::free(buffer); }

    int words;
    uint32_t *buffer;
    UT_ThreadPool pool;
    FillJob job;
};

// A frame-sized fill (48 MiB, a 2K float RGBA frame) as one job and as
// four jobs of a quarter each, one after the other, as a banded render
// runs its bands: "banded_ratio" is the four jobs' time over the one's, the
// cost of the three extra ends of job (the wait for the last share).
static void BM_FillWholeVsBands(benchmark::State &state)
{
    FillSetup fill(2048 * 1556 * 4);
    const int words = fill.words;
    uint32_t *buffer = fill.buffer;
    UT_ThreadPool &pool = fill.pool;
    FillJob &job = fill.job;
    double whole = 0, banded = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        job.to = buffer;
        job.count = words;
        pool.run(&job, words);
        double w = seconds(t0);
        auto t1 = std::chrono::steady_clock::now();
        for (int b = 0; b < 4; ++b)
        {
            job.to = buffer + size_t(b) * size_t(words / 4);
            job.count = words / 4;
            pool.run(&job, words / 4);
        }
        benchmark::ClobberMemory();
        double s = seconds(t1);
        state.SetIterationTime(w);
        whole += w;
        banded += s;
    }
    if (whole > 0)
    {
        state.counters["banded_ms"] = 1000.0 * banded / double(state.iterations());
        state.counters["banded_ratio"] = banded / whole;
    }
}
BENCHMARK(BM_FillWholeVsBands)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// A quarter-frame fill (12 MiB) run after a pause in which every worker
// has gone to sleep and 40 microseconds of set-up on the caller (as a
// render plans before it runs), with the workers warmed up at the start of
// the set-up (argument 1) or not (0): the time of set-up and job.
static void BM_FillAfterIdle(benchmark::State &state)
{
    FillSetup fill(2048 * 1556);
    const bool warm = state.range(0) != 0;
    for (auto _ : state)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto t0 = std::chrono::steady_clock::now();
        if (warm)
            fill.pool.warmUp();
        while (seconds(t0) < 40e-6)
        {
        }
        fill.pool.run(&fill.job, fill.words);
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(t0));
    }
}
BENCHMARK(BM_FillAfterIdle)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Each thread copies a buffer of its own, as analyses of several frame
// pairs at once each stream through their own arrays.
struct OwnCopyJob : UT_MultiThreaded
{
    std::vector<uint32_t *> from, to;
    size_t words = 0;

    bool doWork(int threadIndex) override
    {
        std::memcpy(to[size_t(threadIndex)], from[size_t(threadIndex)], words * sizeof(uint32_t));
        return true;
    }
};

// How far this machine's memory lets four threads that each work through
// their own data outrun one: four threads each copy their own buffer of the
// argument's MiB at once, beside one thread copying one such buffer alone.
// "scaling" is the four threads' bytes per second over the one's: 4 where
// memory keeps up, less where the threads share too little cache (12 MiB:
// one buffer pair fits the last-level cache of many machines, four do not)
// or too little memory bandwidth (64 MiB). Work that streams through its
// arrays cannot run faster on four threads than this.
static void BM_OwnCopiesFourVsOne(benchmark::State &state)
{
    const size_t words = size_t(state.range(0)) << 18;
    UT_ThreadPool pool;
    pool.start(4);
    std::vector<std::unique_ptr<uint32_t[]>> buffers;
    OwnCopyJob job;
    job.words = words;
    for (int t = 0; t < 4; ++t)
    {
        for (int k = 0; k < 2; ++k)
        {
            buffers.emplace_back(new uint32_t[words]);
            std::memset(buffers.back().get(), k + 1, words * sizeof(uint32_t));
        }
        job.from.push_back(buffers[size_t(2 * t)].get());
        job.to.push_back(buffers[size_t(2 * t + 1)].get());
    }
    double four = 0, one = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        pool.run(&job, 4);
        benchmark::ClobberMemory();
        const double f = seconds(t0);
        auto t1 = std::chrono::steady_clock::now();
        pool.run(&job, 1);
        benchmark::ClobberMemory();
        const double o = seconds(t1);
        state.SetIterationTime(f);
        four += f;
        one += o;
    }
    if (four > 0)
    {
        state.counters["one_ms"] = 1000.0 * one / double(state.iterations());
        state.counters["scaling"] = 4.0 * one / four;
    }
}
BENCHMARK(BM_OwnCopiesFourVsOne)->Arg(12)->Arg(64)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
