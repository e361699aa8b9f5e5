/*
 * Three registered benchmarks pass a kind number to one shared routine, which builds the images
 * and the operation, times the scale and the copy in turn, and then releases everything. Only the
 * scale's time is handed to the benchmark library as the iteration time; the copy's time is summed
 * apart and shows up in the counters. The operation pool is started before the images and the
 * operation are made, and stopped after they are gone.
 */
#include "IMBenchUtil.h"

#include "IM_Filter.h"
#include "IM_Img.h"
#include "IM_Scale.h"
#include "UT_ErrorMgr.h"
#include "UT_Matrix3.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>

// Halving a 2048x1556 float RGBA frame with every core: the filtered
// resize (Mitchell), bilinear and point sampling, each run alternating
// with a memcpy of the source's bytes split over the same pool; "ratio" is
// the scale's time over the memcpy's.

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::filmDesc;
using IMBench::fillRamp;
using IMBench::MemcpyJob;

void
halve(benchmark::State &state, int kind)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *source = IM_Img::create(filmDesc(), "source");
    IM_Img *copy = IM_Img::create(filmDesc(), "copy");
    fillRamp(source);
    // Writing the copy's destination once has its pages mapped before the clock runs, so the first
    // memcpy is not charged for page faults.
    memset(copy->getData(), 0, size_t(copy->getDataSize()));

    IM_Scale *op = IM_Scale::create(kind, IM_Filter::MITCHELL, IM_Filter::WINDOW_NONE, 1.0f,
                                    1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    UT_Matrix3 m;
    m.scale(0.5f, 0.5f);
    op->setMatrix(m);
    IM_ImgDesc desc;
    // The result's window depends on the matrix, so setMatrix has to come first.
    op->computeResultDesc({*source}, desc);
    IM_Img *result = IM_Img::create(desc, "half");

    MemcpyJob job(copy, source);
    double seconds = 0, copySeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        // execute stands to the left of && so that it still runs after an earlier failure; one
        // failure keeps ok false to the end.
        ok = op->execute(result, {source}) && ok;
        benchmark::ClobberMemory();
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        copySeconds += job.run();
        state.SetIterationTime(t);
    }
    if (!ok)
        state.SkipWithError("the scale failed");
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = copySeconds > 0 ? seconds / copySeconds : 0.0;
    state.counters["workers"] = allCores();
    IM_Op::decRef(op);
    delete result;
    delete source;
    delete copy;
    IM_Op::stop();
}

} // namespace

static void BM_HalfMitchell(benchmark::State &state)
{
    halve(state, 2);
}
BENCHMARK(BM_HalfMitchell)->UseManualTime()->MinTime(1.0);

static void BM_HalfBilinear(benchmark::State &state)
{
    halve(state, 1);
}
BENCHMARK(BM_HalfBilinear)->UseManualTime()->MinTime(1.0);

static void BM_HalfPoint(benchmark::State &state)
{
    halve(state, 0);
}
BENCHMARK(BM_HalfPoint)->UseManualTime()->MinTime(1.0);
