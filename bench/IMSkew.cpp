/*
 * Times a horizontal and a vertical skew by 0.3, and a quarter turn made in two ways: by the skew
 * operation's turn mode and by a separate rotate operation. Each benchmark creates and sets up its
 * operation and hands it to measure, which starts the pool, runs the loop and stops the pool
 * again.
 */
#include "IMBenchUtil.h"

#include "IM_Img.h"
#include "IM_Rotate90.h"
#include "IM_SkewH.h"
#include "IM_SkewV.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>

// The skews and the quarter turn on a 2048x1556 float RGBA frame with every
// core, each run alternating with a memcpy of the frame's bytes split over
// the same pool; "ratio" is the operation's time over the memcpy's.

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::filmDesc;
using IMBench::fillRamp;
using IMBench::MemcpyJob;

// Takes over the caller's reference to op and releases it before the pool stops, so the caller
// must not use op afterwards.
void
measure(benchmark::State &state, IM_Op *op)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *source = IM_Img::create(filmDesc(), "source");
    fillRamp(source);
    IM_ImgDesc desc;
    // A turned or skewed frame does not keep the source's window, so the result is sized by asking
    // the operation, which must have its skew or turn set by now.
    op->computeResultDesc({*source}, desc);
    IM_Img *result = IM_Img::create(desc, "result");

    MemcpyJob job(result, source);
    double seconds = 0, copySeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        ok = op->execute(result, {source}) && ok;
        benchmark::ClobberMemory();
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        copySeconds += job.run();
        // Only the operation's time is reported, so MinTime counts seconds of the operation and
        // the copies come on top.
        state.SetIterationTime(t);
    }
    if (!ok)
        state.SkipWithError("the operation failed");
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = copySeconds > 0 ? seconds / copySeconds : 0.0;
    state.counters["workers"] = allCores();
    IM_Op::decRef(op);
    delete result;
    delete source;
    IM_Op::stop();
}

} // namespace

static void BM_SkewH(benchmark::State &state)
{
    IM_SkewH *op = new IM_SkewH;
    op->setSkew(0.3f);
    measure(state, op);
}
BENCHMARK(BM_SkewH)->UseManualTime()->MinTime(1.0);

static void BM_SkewV(benchmark::State &state)
{
    IM_SkewV *op = new IM_SkewV;
    op->setSkew(0.3f);
    measure(state, op);
}
BENCHMARK(BM_SkewV)->UseManualTime()->MinTime(1.0);

static void BM_SkewHTurn90(benchmark::State &state)
{
    IM_SkewH *op = new IM_SkewH;
    op->setTurn(IM_SkewH::TURN_90);
    measure(state, op);
}
BENCHMARK(BM_SkewHTurn90)->UseManualTime()->MinTime(1.0);

static void BM_Rotate90(benchmark::State &state)
{
    IM_Rotate90 *op = new IM_Rotate90;
    // 778 is half the frame's height of 1556.
    op->setCenter(778, true);
    measure(state, op);
}
BENCHMARK(BM_Rotate90)->UseManualTime()->MinTime(1.0);
