// The rank filter on a 2048x1556 RGBA image on every core, border mode
// hold, box windows, timed beside a memcpy of an image of the same depth
// split over the same pool (the best of three runs after a warm-up; the
// heavy cases one run). Goal within 5x of the copy: float 3x3 median,
// minimum, maximum and mean, and 16-bit 21x21 minimum, maximum, mean and
// outlier (the sliding paths). Reported beside, heavier by design: the
// float 5x5 median (99 exchanges a sample), the float 21x21 minimum,
// maximum, mean and outlier (441 steps a sample in order), 16-bit maximin,
// minimax and pseudo-median at 7x7 and 21x21 (queues over the raster
// sequence), 16-bit rank at 7x7 and 21x21 (a selection a sample) and 8-bit
// rank at 7x7 and 21x21 (a sliding histogram).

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
    if (depth == IM_BitDepth::UINT8)
    {
        uint8_t *b = static_cast<uint8_t *>(image->getData());
        for (size_t i = 0; i < n; ++i)
            b[i] = uint8_t((i * 2654435761u) >> 11);
    }
    else if (depth == IM_BitDepth::FLOAT32)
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
    op->setThreshold(0.1f);
    op->setRank(0.3f);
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
    enum
    {
        F,
        S,
        B
    };
    const int depths[3] = {IM_BitDepth::FLOAT32, IM_BitDepth::UINT16, IM_BitDepth::UINT8};
    IM_Img *input[3], *result[3];
    for (int i = 0; i < 3; ++i)
    {
        input[i] = makeImage(depths[i]);
        result[i] = makeImage(depths[i]);
    }
    MemcpyJob copy[3] = {MemcpyJob(result[0], input[0]), MemcpyJob(result[1], input[1]),
                         MemcpyJob(result[2], input[2])};
    struct Case
    {
        const char *name;
        int image;
        IM_Rank *op;
        int runs;
        double seconds;
    };
    Case cases[] = {
        {"f_median3", F, makeRank(IM_Rank::MEDIAN, 3), 3, 0},
        {"f_min3", F, makeRank(IM_Rank::MIN, 3), 3, 0},
        {"f_max3", F, makeRank(IM_Rank::MAX, 3), 3, 0},
        {"f_mean3", F, makeRank(IM_Rank::MEAN, 3), 3, 0},
        {"s_min21", S, makeRank(IM_Rank::MIN, 21), 3, 0},
        {"s_max21", S, makeRank(IM_Rank::MAX, 21), 3, 0},
        {"s_mean21", S, makeRank(IM_Rank::MEAN, 21), 3, 0},
        {"s_outlier21", S, makeRank(IM_Rank::OUTLIER, 21), 3, 0},
        {"heavy_f_median5", F, makeRank(IM_Rank::MEDIAN, 5), 1, 0},
        {"heavy_f_min21", F, makeRank(IM_Rank::MIN, 21), 1, 0},
        {"heavy_f_max21", F, makeRank(IM_Rank::MAX, 21), 1, 0},
        {"heavy_f_mean21", F, makeRank(IM_Rank::MEAN, 21), 1, 0},
        {"heavy_f_outlier21", F, makeRank(IM_Rank::OUTLIER, 21), 1, 0},
        {"heavy_s_maximin7", S, makeRank(IM_Rank::MAXIMIN, 7), 1, 0},
        {"heavy_s_minimax7", S, makeRank(IM_Rank::MINIMAX, 7), 1, 0},
        {"heavy_s_pmedian7", S, makeRank(IM_Rank::PMEDIAN, 7), 1, 0},
        {"heavy_s_maximin21", S, makeRank(IM_Rank::MAXIMIN, 21), 1, 0},
        {"heavy_s_minimax21", S, makeRank(IM_Rank::MINIMAX, 21), 1, 0},
        {"heavy_s_pmedian21", S, makeRank(IM_Rank::PMEDIAN, 21), 1, 0},
        {"heavy_s_rank7", S, makeRank(IM_Rank::RANK, 7), 1, 0},
        {"heavy_s_rank21", S, makeRank(IM_Rank::RANK, 21), 1, 0},
        {"heavy_b_rank7", B, makeRank(IM_Rank::RANK, 7), 1, 0},
        {"heavy_b_rank21", B, makeRank(IM_Rank::RANK, 21), 1, 0},
    };
    bool ok = true;
    for (MemcpyJob &c : copy)
        c.copy();
    for (Case &c : cases)
        ok = c.op->execute(result[c.image], {input[c.image], nullptr}) && ok;

    double copySeconds[3] = {0, 0, 0};
    for (auto _ : state)
    {
        // The best of three of each, so that one stall on the shared
        // machine does not decide the ratio.
        Clock::time_point t0 = Clock::now();
        for (int i = 0; i < 3; ++i)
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
            for (int k = 0; k < c.runs; ++k)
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
    state.counters["memcpy_float_ms"] = copySeconds[F] * 1000.0 / n;
    state.counters["memcpy_16bit_ms"] = copySeconds[S] * 1000.0 / n;
    state.counters["memcpy_8bit_ms"] = copySeconds[B] * 1000.0 / n;
    for (Case &c : cases)
    {
        state.counters[std::string(c.name) + "_ms"] = c.seconds * 1000.0 / n;
        state.counters[std::string(c.name) + "_ratio"] = c.seconds / copySeconds[c.image];
        IM_Op::decRef(c.op);
    }
    for (int i = 0; i < 3; ++i)
    {
        delete input[i];
        delete result[i];
    }
    IM_Op::stop();
}
BENCHMARK(BM_RankVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
