#include "IMBenchUtil.h"

#include "IM_Filter.h"
#include "IM_Img.h"
#include "IM_VectorBlur.h"
#include "IM_VectorBlurUD.h"
#include "IM_VectorWarp.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>

// The vector blur, the vector warp and the unidirectional blur on a
// 2048x1556 float RGBA frame with every core, each run alternating with a
// memcpy of the frame's bytes split over the same pool; "ratio" is the
// operation's time over the memcpy's. The vectors are a smooth float field
// with components from -1 to 1.

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::filmDesc;
using IMBench::fillRamp;
using IMBench::MemcpyJob;

void
fillVectors(IM_Img *vectors)
{
    for (int y = vectors->getY(); y <= vectors->getTopY(); ++y)
    {
        float *p = static_cast<float *>(vectors->getLineAddr(y));
        for (int x = 0; x < vectors->getWidth(); ++x)
        {
            p[2 * x] = std::sin(x * 0.01f + y * 0.003f);
            p[2 * x + 1] = std::cos(x * 0.004f - y * 0.02f);
        }
    }
}

void
measure(benchmark::State &state, IM_Op *op, bool withVectors)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *source = IM_Img::create(filmDesc(), "source");
    fillRamp(source);
    IM_Img *vectors = IM_Img::create(filmDesc(2), "vectors");
    fillVectors(vectors);
    IM_ImgDesc desc;
    op->computeResultDesc({*source, *vectors}, desc);
    IM_Img *result = IM_Img::create(desc, "result");
    std::vector<IM_Img *> inputs = {source};
    if (withVectors)
        inputs.push_back(vectors);

    MemcpyJob job(result, source);
    // One copy before timing, so that neither the operation nor the copy
    // pays for the first touch of the result's fresh pages.
    job.copy();
    double seconds = 0, copySeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        ok = op->execute(result, inputs) && ok;
        benchmark::ClobberMemory();
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        copySeconds += job.run();
        state.SetIterationTime(t);
    }
    if (!ok)
        state.SkipWithError("the operation failed");
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = copySeconds > 0 ? seconds / copySeconds : 0.0;
    state.counters["workers"] = allCores();
    IM_Op::decRef(op);
    delete result;
    delete vectors;
    delete source;
    IM_Op::stop();
}

IM_VectorBlur *
vectorBlur(float magnitude, bool area)
{
    IM_VectorBlur *op = new IM_VectorBlur;
    op->setScale(magnitude, magnitude);
    op->setAreaSample(area);
    op->setFilter(IM_Filter::TRIANGLE, 4, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    return op;
}

} // namespace

// Magnitude 2 at density 2: at most 9 samples per pixel.
static void BM_VectorBlurPoint2(benchmark::State &state)
{
    measure(state, vectorBlur(2.0f, false), true);
}
BENCHMARK(BM_VectorBlurPoint2)->UseManualTime()->Iterations(1);

static void BM_VectorWarpArea2(benchmark::State &state)
{
    IM_VectorWarp *op = new IM_VectorWarp;
    op->setScale(2.0f, 2.0f);
    op->setAreaSample(true);
    measure(state, op, true);
}
BENCHMARK(BM_VectorWarpArea2)->UseManualTime()->Iterations(1);

// Magnitude 10: up to 41 bilinear samples per pixel.
static void BM_VectorBlurArea10(benchmark::State &state)
{
    measure(state, vectorBlur(10.0f, true), true);
}
BENCHMARK(BM_VectorBlurArea10)->UseManualTime()->Iterations(1);

// Length 20: a 21 x 21 kernel through the general convolution.
static void BM_VectorBlurUD20(benchmark::State &state)
{
    IM_VectorBlurUD *op = new IM_VectorBlurUD;
    op->setFilter(IM_Filter::TRIANGLE, 4, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    op->setAngle(0.5f);
    op->setLength(20.0f, 20.0f);
    op->setBorderMode(2);
    measure(state, op, false);
}
BENCHMARK(BM_VectorBlurUD20)->UseManualTime()->Iterations(1);
