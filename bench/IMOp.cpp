#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Unary.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using IMBench::allCores;
using IMBench::filmDesc;
using IMBench::MemcpyJob;

class EmptyOp : public IM_Unary
{
public:
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    bool processLines(int, int) override { return true; }
    void setImages(IM_Img *result, IM_Img *input)
    {
        myResult = result;
        myInput = input;
    }
};

struct EmptyJob : UT_MultiThreaded
{
    bool doWork(int) override { return true; }
};

// Copies the rows of its band through the image address functions.
class CopyRowsOp : public IM_Unary
{
public:
    bool execute(IM_Img *result, const std::vector<IM_Img *> &inputs) override
    {
        myResult = result;
        myInput = inputs[0];
        bool ok = runThreaded(this);
        myResult = myInput = nullptr;
        return ok;
    }
    bool processLines(int lastLine, int firstLine) override
    {
        const size_t bytes = size_t(myResult->getBytesPerRow());
        for (int y = lastLine; y >= firstLine; --y)
        {
            if (isAborted())
                break;
            memcpy(myResult->getLineAddr(y), myInput->getLineAddr(y), bytes);
        }
        return true;
    }
};

} // namespace

// One run of an operation that does nothing: what the band split, the
// per-band error lists and the pool's two barriers cost. Each iteration
// also times one bare run of an empty job on the same pool, so that
// "pool_us" shows how much of the time is the pool's own hand-over.
static void BM_EmptyUnaryRun(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *result = IM_Img::create(filmDesc(), "result");
    EmptyOp op;
    op.setImages(result, nullptr);
    EmptyJob job;
    UT_ThreadPool *pool = IM_Op::getThreadPool();

    typedef std::chrono::steady_clock Clock;
    double poolSeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(IM_Op::runThreaded(&op));
        Clock::time_point t1 = Clock::now();
        benchmark::DoNotOptimize(pool->run(&job));
        Clock::time_point t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        poolSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    op.setImages(nullptr, nullptr);
    delete result;
    state.counters["workers"] = allCores();
    state.counters["pool_us"] = poolSeconds * 1e6 / double(state.iterations());
    IM_Op::stop();
}
BENCHMARK(BM_EmptyUnaryRun)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Copying a 2048x1556 float RGBA image row by row through getLineAddr,
// against a memcpy of the same bytes split over the same pool. The two
// alternate within each iteration so that both see the same machine load;
// "ratio" is the operation's time over the memcpy's.
static void BM_CopyRowsVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *src = IM_Img::create(filmDesc(), "source");
    IM_Img *dst = IM_Img::create(filmDesc(), "result");
    memset(src->getData(), 1, size_t(src->getDataSize()));
    memset(dst->getData(), 2, size_t(dst->getDataSize()));

    CopyRowsOp op;
    MemcpyJob job(dst, src);

    typedef std::chrono::steady_clock Clock;
    double opSeconds = 0, copySeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(op.execute(dst, {src}));
        Clock::time_point t1 = Clock::now();
        benchmark::DoNotOptimize(job.copy());
        Clock::time_point t2 = Clock::now();
        benchmark::ClobberMemory();
        double opTime = std::chrono::duration<double>(t1 - t0).count();
        opSeconds += opTime;
        copySeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(opTime);
    }
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = copySeconds > 0 ? opSeconds / copySeconds : 0.0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(src->getDataSize()));
    delete src;
    delete dst;
    IM_Op::stop();
}
BENCHMARK(BM_CopyRowsVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
