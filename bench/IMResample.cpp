#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_Filter.h"
#include "IM_FilterLine.h"
#include "IM_Img.h"
#include "IM_MetaMap.h"
#include "IM_Plugin.h"
#include "IM_UtilStats.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

// Each benchmark times one kind of resampling or statistics work on a
// 2048x1556 float RGBA image with every core, alternating with a memcpy of
// the image's bytes split over the same pool, so that both see the same
// machine load; "ratio" is the work's time over the memcpy's.

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::filmDesc;
using IMBench::MemcpyJob;

// Two images of the film size and the pool, for one benchmark.
struct Setup
{
    Setup()
    {
        UT_ErrorMgr::start();
        IM_Op::start(allCores());
        src = IM_Img::create(filmDesc(), "source");
        dst = IM_Img::create(filmDesc(), "result");
        IMBench::fillRamp(src);
        memset(dst->getData(), 0, size_t(dst->getDataSize()));
    }
    ~Setup()
    {
        delete src;
        delete dst;
        IM_Op::stop();
    }

    IM_Img *src;
    IM_Img *dst;
};

void
report(benchmark::State &state, double seconds, double copySeconds, const IM_Img &image)
{
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = copySeconds > 0 ? seconds / copySeconds : 0.0;
    state.counters["workers"] = allCores();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.getDataSize()));
}

// Builds both lines on the pool, each worker its share of each line.
class BuildLines : public UT_MultiThreaded
{
public:
    BuildLines(IM_FilterLine *x, IM_FilterLine *y) : myLines{x, y} {}
    bool doWork(int threadIndex) override
    {
        for (IM_FilterLine *line : myLines)
        {
            int first = 0;
            int last = line->getOutputSize() - 1;
            IM_Op::getThreadPool()->divideRange(threadIndex, first, last);
            if (last >= first)
                line->build(first, last);
        }
        return true;
    }

private:
    IM_FilterLine *myLines[2];
};

} // namespace

// The test plug-in's threaded invert (result = 1 - source over the
// common window) against the memcpy.
static void BM_PluginInvertVsMemcpy(benchmark::State &state)
{
#ifdef VONK_IM_TEST_PLUGIN
    Setup s;
    PI_PluginMgr::FileList files;
    files.emplace_back(VONK_IM_TEST_PLUGIN);
    PI_PluginMgr::start(PI_PluginMgr::IMAGEOP, PI_PluginMgr::FileList());
    PI_PluginMgr::get()->initialize(files);
    IM_MetaMap::start();
    IM_Plugin::start();
    IM_Plugin *op = static_cast<IM_Plugin *>(
        IM_MetaMap::get()->createOp("iminvert", IM_MetaMap::get()->createArgs("iminvert")));
    if (!op)
    {
        state.SkipWithError("no iminvert operation");
        return;
    }
    op->setFrameSize(2048, 1556);
    MemcpyJob copy(s.dst, s.src);
    double seconds = 0, copySeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(op->execute(s.dst, {s.src}));
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        copySeconds += copy.run();
        state.SetIterationTime(t);
    }
    report(state, seconds, copySeconds, *s.src);
    IM_Op::decRef(op);
    IM_MetaMap::stop();
    PI_PluginMgr::stop();
#else
    state.SkipWithError("built without the test plug-in");
#endif
}
BENCHMARK(BM_PluginInvertVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();

// Minimum (0), maximum (1) and average (2) over the whole image.
static void BM_StatsVsMemcpy(benchmark::State &state)
{
    Setup s;
    typedef bool (*Stat)(const IM_Img &, const IM_Region &, const IM_Region &, std::vector<float> &);
    const Stat stats[3] = {IM_UtilStats::getMinimum, IM_UtilStats::getMaximum,
                           IM_UtilStats::getAverage};
    Stat stat = stats[state.range(0)];
    const IM_Region frame = s.src->getWindow();
    MemcpyJob copy(s.dst, s.src);
    std::vector<float> result;
    double seconds = 0, copySeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(stat(*s.src, frame, frame, result));
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        copySeconds += copy.run();
        state.SetIterationTime(t);
    }
    report(state, seconds, copySeconds, *s.src);
}
BENCHMARK(BM_StatsVsMemcpy)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("min_max_avg")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// Both filter lines of a half-size Mitchell scale of the image (2048 to
// 1024 columns over RGBA samples, 1556 to 778 rows), made and built on the
// pool.
static void BM_MitchellLinesVsMemcpy(benchmark::State &state)
{
    Setup s;
    const float third = 1.0f / 3.0f;
    MemcpyJob copy(s.dst, s.src);
    double seconds = 0, copySeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        IM_FilterLine x(IM_Filter::MITCHELL, 4, 0.5f, 0.0f, 0, 2047, 0, 1023, 4, 1.0f, third,
                        third, 6.5f);
        IM_FilterLine y(IM_Filter::MITCHELL, 4, 0.5f, 0.0f, 0, 1555, 0, 777, 1, 1.0f, third,
                        third, 6.5f);
        BuildLines job(&x, &y);
        IM_Op::getThreadPool()->run(&job);
        benchmark::DoNotOptimize(x.getFilters()[512]);
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        copySeconds += copy.run();
        state.SetIterationTime(t);
    }
    report(state, seconds, copySeconds, *s.src);
}
BENCHMARK(BM_MitchellLinesVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
