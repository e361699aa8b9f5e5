// Degrain and grain on a 2048x1556 float RGBA image on every core, the best
// of three runs each after a warm-up, timed beside a memcpy of the image's
// bytes split over the same pool: degrain 3x3 and 5x5 with exponent 1
// (goal: within 5x of the copy); degrain 3x3 with exponent 4 (a power per
// value) and the grain (three normal draws per pixel) reported beside.
// The standard deviation at N = 9, modes 0 and 1 (81 and 243 steps a
// sample), is reported beside too. The grain statistics run on one thread
// over a 512x512 sample box, with no goal.

#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_DegrainCore.h"
#include "IM_Grain.h"
#include "IM_GrainStats.h"
#include "IM_Img.h"
#include "IM_StandardDev.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;
using IMBench::bestOfThree;
using IMBench::seconds;

IM_Img *
makeImage(unsigned salt)
{
    IM_ImgDesc desc = IMBench::filmDesc(4);
    IM_Img *image = IM_Img::create(desc, "bench");
    float *f = static_cast<float *>(image->getData());
    size_t n = size_t(image->getDataSize()) / 4;
    for (size_t i = 0; i < n; ++i)
        f[i] = float(((i + salt) * 2654435761u) % 1000) * 0.001f;
    return image;
}

IM_DegrainCore *
makeDegrain(int selector, float exponent)
{
    IM_DegrainCore *op = new IM_DegrainCore;
    op->setKernelSize(selector);
    op->setNoiseLevels(0, 2, 2, 2, 2, 2);
    op->setExponentAndGain(exponent, 1);
    op->setBorderMode(2);
    return op;
}

} // namespace

static void BM_DegrainVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *input = makeImage(0);
    IM_Img *smooth = makeImage(7);
    IM_Img *result = makeImage(3);
    MemcpyJob copy(result, input);
    IM_Grain *grain = new IM_Grain;
    grain->setFilmType(5);
    grain->setSeed(1);
    IM_GrainStats *stats = new IM_GrainStats;
    IM_Img *sampleA = input->getSubImage(IM_Region(512, 512, 700, 500));
    IM_Img *sampleB = smooth->getSubImage(IM_Region(512, 512, 700, 500));
    struct Case
    {
        const char *name;
        std::function<bool()> run;
        double seconds;
    };
    IM_DegrainCore *d3 = makeDegrain(0, 1), *d5 = makeDegrain(1, 1), *d3p = makeDegrain(0, 4);
    IM_StandardDev *mean9 = new IM_StandardDev(0, 9), *dev9 = new IM_StandardDev(1, 9);
    mean9->setBorderMode(2);
    dev9->setBorderMode(2);
    Case cases[] = {
        {"degrain3x3", [&] { return d3->execute(result, {input, nullptr}); }, 0},
        {"degrain5x5", [&] { return d5->execute(result, {input, nullptr}); }, 0},
        {"degrain3x3_exp4", [&] { return d3p->execute(result, {input, nullptr}); }, 0},
        {"grain", [&] { return grain->execute(result, {input, nullptr}); }, 0},
        {"stddev9_mode0", [&] { return mean9->execute(smooth, {input, nullptr}); }, 0},
        {"stddev9_mode1", [&] { return dev9->execute(result, {input, smooth, nullptr}); }, 0},
        {"stats512", [&] { return stats->execute(nullptr, {sampleA, sampleB}); }, 0},
    };
    bool ok = true;
    copy.copy();
    for (Case &c : cases)
        ok = c.run() && ok;

    double copySeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        copySeconds += bestOfThree([&] { return copy.copy(); }, ok);
        for (Case &c : cases)
            c.seconds += bestOfThree(c.run, ok);
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    if (!ok)
        state.SkipWithError("a run failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    for (Case &c : cases)
    {
        state.counters[std::string(c.name) + "_ms"] = c.seconds * 1000.0 / n;
        state.counters[std::string(c.name) + "_ratio"] = c.seconds / copySeconds;
    }
    IM_Op::decRef(d3);
    IM_Op::decRef(d5);
    IM_Op::decRef(d3p);
    IM_Op::decRef(grain);
    IM_Op::decRef(stats);
    IM_Op::decRef(mean9);
    IM_Op::decRef(dev9);
    delete sampleA;
    delete sampleB;
    delete input;
    delete smooth;
    delete result;
    IM_Op::stop();
}
BENCHMARK(BM_DegrainVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
