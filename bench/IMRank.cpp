// The rank filter on a 2048x1556 RGBA image on every core, border mode
// hold, the best of three runs each after a warm-up, timed beside a memcpy
// of an image of the same depth split over the same pool. Goal within 5x
// of the copy: float 3x3 box median, minimum, maximum and mean, and 16-bit
// 21x21 box minimum, maximum and mean (the sliding paths). Reported beside,
// heavier by design: the float 5x5 median (99 exchanges a sample) and the
// float 21x21 minimum, maximum and mean (441 steps a sample in order).

#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Rank.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;

IM_Img *
makeImage(int depth)
{
    IM_ImgDesc desc = IMBench::filmDesc(4);
    desc.setBitDepth(depth);
    IM_Img *image = IM_Img::create(desc, "bench");
    size_t n = size_t(image->getDataSize()) / size_t(IM_BitDepth::getBytesPerChannel(depth));
    if (depth == IM_BitDepth::FLOAT32)
    {
        float *f = static_cast<float *>(image->getData());
        for (size_t i = 0; i < n; ++i)
            f[i] = float((i * 2654435761u) % 1000) * 0.001f;
    }
    else
    {
        uint16_t *s = static_cast<uint16_t *>(image->getData());
        for (size_t i = 0; i < n; ++i)
            s[i] = uint16_t((i * 2654435761u) >> 7);
    }
    return image;
}

IM_Rank *
makeRank(int kind, int size)
{
    IM_Rank *op = new IM_Rank;
    op->setOperation(kind);
    op->setKernelSize(size, size);
    op->setBorderMode(2);
    return op;
}

double
seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

static void BM_RankVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *input[2] = {makeImage(IM_BitDepth::FLOAT32), makeImage(IM_BitDepth::UINT16)};
    IM_Img *result[2] = {makeImage(IM_BitDepth::FLOAT32), makeImage(IM_BitDepth::UINT16)};
    MemcpyJob copy[2] = {MemcpyJob(result[0], input[0]), MemcpyJob(result[1], input[1])};
    struct Case
    {
        const char *name;
        int image; // 0 float, 1 16-bit
        IM_Rank *op;
        double seconds;
    };
    Case cases[] = {
        {"f_median3", 0, makeRank(IM_Rank::MEDIAN, 3), 0},
        {"f_min3", 0, makeRank(IM_Rank::MIN, 3), 0},
        {"f_max3", 0, makeRank(IM_Rank::MAX, 3), 0},
        {"f_mean3", 0, makeRank(IM_Rank::MEAN, 3), 0},
        {"s_min21", 1, makeRank(IM_Rank::MIN, 21), 0},
        {"s_max21", 1, makeRank(IM_Rank::MAX, 21), 0},
        {"s_mean21", 1, makeRank(IM_Rank::MEAN, 21), 0},
        {"heavy_f_median5", 0, makeRank(IM_Rank::MEDIAN, 5), 0},
        {"heavy_f_min21", 0, makeRank(IM_Rank::MIN, 21), 0},
        {"heavy_f_max21", 0, makeRank(IM_Rank::MAX, 21), 0},
        {"heavy_f_mean21", 0, makeRank(IM_Rank::MEAN, 21), 0},
    };
    bool ok = true;
    for (MemcpyJob &c : copy)
        c.copy();
    for (Case &c : cases)
        ok = c.op->execute(result[c.image], {input[c.image], nullptr}) && ok;

    double copySeconds[2] = {0, 0};
    for (auto _ : state)
    {
        // The best of three of each, so that one stall on the shared
        // machine does not decide the ratio.
        Clock::time_point t0 = Clock::now();
        for (int i = 0; i < 2; ++i)
        {
            double best = 1e9;
            for (int k = 0; k < 3; ++k)
            {
                Clock::time_point a = Clock::now();
                copy[i].copy();
                best = std::min(best, seconds(a, Clock::now()));
            }
            copySeconds[i] += best;
        }
        for (Case &c : cases)
        {
            double best = 1e9;
            for (int k = 0; k < 3; ++k)
            {
                Clock::time_point a = Clock::now();
                ok = c.op->execute(result[c.image], {input[c.image], nullptr}) && ok;
                best = std::min(best, seconds(a, Clock::now()));
            }
            c.seconds += best;
        }
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    if (!ok)
        state.SkipWithError("a rank run failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_float_ms"] = copySeconds[0] * 1000.0 / n;
    state.counters["memcpy_16bit_ms"] = copySeconds[1] * 1000.0 / n;
    for (Case &c : cases)
    {
        state.counters[std::string(c.name) + "_ms"] = c.seconds * 1000.0 / n;
        state.counters[std::string(c.name) + "_ratio"] = c.seconds / copySeconds[c.image];
        IM_Op::decRef(c.op);
    }
    for (int i = 0; i < 2; ++i)
    {
        delete input[i];
        delete result[i];
    }
    IM_Op::stop();
}
BENCHMARK(BM_RankVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
