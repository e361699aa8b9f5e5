// The Wallis filter and the sharpen core on a 2048x1556 float RGBA frame on
// every core, against memcpys over the same pool that move the bytes the
// Wallis filter reads and writes (source, mean and deviation read, result
// written: two image copies). The sharpen core (exponent 4, a power per
// sample) is reported beside it against the same copies. Within each
// iteration the copies and the operations run one after another, so that
// all see the same machine load.

#include "IMBenchUtil.h"

#include "IM_Img.h"
#include "IM_SharpenCore.h"
#include "IM_WallisOp.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;

IM_Img *
makeFrame(float scale)
{
    IM_Img *image = IM_Img::create(IMBench::filmDesc(4), "bench");
    IMBench::fillRamp(image);
    float *p = static_cast<float *>(image->getData());
    for (size_t i = 0, n = size_t(image->getDataSize() / 4); i < n; ++i)
        p[i] *= scale;
    return image;
}

double
seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

static void BM_SharpenVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *source = makeFrame(1.0f), *mean = makeFrame(0.98f), *dev = makeFrame(0.1f);
    IM_Img *result = makeFrame(0.0f), *spare = makeFrame(0.0f);
    MemcpyJob copyA(result, source), copyB(spare, mean);
    IM_WallisOp *wallis = new IM_WallisOp(10.0f, 0.5f);
    IM_SharpenCore *core = new IM_SharpenCore(std::vector<float>(5, 0.05f), 4.0f, 1.0f);

    double copySeconds = 0, wallisSeconds = 0, coreSeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        copyA.copy();
        copyB.copy();
        Clock::time_point t1 = Clock::now();
        ok = wallis->execute(result, {source, mean, dev, nullptr}) && ok;
        Clock::time_point t2 = Clock::now();
        ok = core->execute(result, {source, mean, nullptr}) && ok;
        Clock::time_point t3 = Clock::now();
        benchmark::ClobberMemory();
        copySeconds += seconds(t0, t1);
        wallisSeconds += seconds(t1, t2);
        coreSeconds += seconds(t2, t3);
        state.SetIterationTime(seconds(t0, t3));
    }
    if (!ok)
        state.SkipWithError("an operation failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    state.counters["wallis_ms"] = wallisSeconds * 1000.0 / n;
    state.counters["wallis_ratio"] = wallisSeconds / copySeconds;
    state.counters["sharpcore_ms"] = coreSeconds * 1000.0 / n;
    state.counters["sharpcore_ratio"] = coreSeconds / copySeconds;
    IM_Op::decRef(wallis);
    IM_Op::decRef(core);
    delete source;
    delete mean;
    delete dev;
    delete result;
    delete spare;
    IM_Op::stop();
}
BENCHMARK(BM_SharpenVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
