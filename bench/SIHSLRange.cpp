// The HSL range of a 2048x1556 region (the whole film frame) of an 8-bit
// and a float RGBA image on every core, each beside a memcpy of the same
// bytes split over the same pool. One RGB to HSL conversion per pixel in
// one pass; the goal is within 10x of the copy, so that an area pick never
// stalls a drag.

#include "IMBenchUtil.h"

#include "IM_Img.h"
#include "IM_Region.h"
#include "IM_UtilPixel.h"
#include "SI_HSLRange.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;

// A frame of ramps in every channel, so that the hue and saturation vary.
IM_Img *
makeImage(int depth)
{
    IM_ImgDesc desc = IMBench::filmDesc(4);
    desc.setBitDepth(depth);
    IM_Img *image = IM_Img::create(desc, "bench");
    const int w = image->getWidth(), h = image->getHeight();
    for (int y = 0; y < h; ++y)
    {
        void *row = image->getLineAddr(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
            {
                float v = float((x * (c + 1) + y * (3 - c)) % 1021) / 1020.0f;
                size_t i = size_t(x) * 4 + size_t(c);
                if (depth == IM_BitDepth::UINT8)
                    static_cast<uint8_t *>(row)[i] = IMquantize8(v);
                else
                    static_cast<float *>(row)[i] = v;
            }
    }
    return image;
}

void
BM_HSLRangeVsMemcpy(benchmark::State &state)
{
    const int depth = int(state.range(0));
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    std::unique_ptr<IM_Img> image(makeImage(depth));
    std::unique_ptr<IM_Img> copy(IM_Img::create(*image, "copy", false));
    MemcpyJob memcpyJob(copy.get(), image.get());
    const IM_Region region(2048, 1556);
    double rangeSeconds = 0.0, copySeconds = 0.0;
    for (auto _ : state)
    {
        float lo[3], hi[3];
        Clock::time_point t0 = Clock::now();
        SIcomputeHSLRange(*image, region, lo, hi);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
        double s = IMBench::seconds(t0, Clock::now());
        rangeSeconds += s;
        copySeconds += memcpyJob.run();
        state.SetIterationTime(s);
    }
    double n = double(state.iterations());
    state.counters["range_ms"] = rangeSeconds / n * 1000.0;
    state.counters["memcpy_ms"] = copySeconds / n * 1000.0;
    state.counters["ratio"] = rangeSeconds / copySeconds;
    IM_Op::stop();
}

} // namespace

BENCHMARK(BM_HSLRangeVsMemcpy)
    ->Arg(IM_BitDepth::UINT8)
    ->Arg(IM_BitDepth::FLOAT32)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
