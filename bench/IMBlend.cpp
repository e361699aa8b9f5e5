// The blends on a 2048x1556 float RGBA frame on every core, equal windows,
// each against a memcpy over the same pool that moves as many bytes as the
// blend reads and writes: A and B read and the result written is a memcpy
// of one and a half frames; A read and the result written (the channel
// swap, an A-only part copied over a black B backing) a memcpy of one
// frame. Within each iteration the memcpys and the operations run one
// after another, so that all see the same machine load; the counters give
// each operation's time over its memcpy's. Soft light (a power per
// sample) is reported beside the others.

#include "IMBenchUtil.h"

#include "IM_Add.h"
#include "IM_BitDepth.h"
#include "IM_Combine.h"
#include "IM_Diff.h"
#include "IM_Dissolve.h"
#include "IM_HardLight.h"
#include "IM_Img.h"
#include "IM_MinMax.h"
#include "IM_Multiply.h"
#include "IM_Overlay.h"
#include "IM_Screen.h"
#include "IM_SoftLight.h"
#include "IM_Subtract.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;

IM_Img *
makeImage(const IM_ImgDesc &desc, float value)
{
    IM_Img *image = IM_Img::create(desc, "bench");
    float *p = static_cast<float *>(image->getData());
    size_t n = size_t(image->getDataSize() / sizeof(float));
    for (size_t i = 0; i < n; ++i)
        p[i] = value + float(i % 7) * 0.01f;
    return image;
}

double
seconds(Clock::time_point t0, Clock::time_point t1)
{
    return std::chrono::duration<double>(t1 - t0).count();
}

struct Timed
{
    const char *name;
    IM_Op *op;
    bool readsB;  // else only A is read
    double seconds;
};

IM_Op *
makeMinMax()
{
    IM_MinMax *op = new IM_MinMax;
    op->setTypes(
        {IM_MinMax::MINIMUM, IM_MinMax::MAXIMUM, IM_MinMax::SOURCE_A, IM_MinMax::SOURCE_B});
    return op;
}

IM_Op *
makeDissolve()
{
    IM_Dissolve *op = new IM_Dissolve;
    op->setMix(0.3f);
    return op;
}

IM_Op *
makeCombine(const std::vector<int> &channels)
{
    IM_Combine *op = new IM_Combine;
    op->setChannels(channels, 0);
    return op;
}

} // namespace

static void BM_BlendsVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    const IM_ImgDesc frame = IMBench::filmDesc(4);
    IM_Img *a = makeImage(frame, 0.2f);
    IM_Img *b = makeImage(frame, 0.6f);
    IM_Img *result = makeImage(frame, 0.0f);
    // The traffic of a blend: one and a half frames copied.
    IM_ImgDesc traffic = frame;
    const IM_Region &w = frame.getWindow();
    traffic.setWindow(IM_Region(w.getWidth(), w.getHeight() * 3 / 2));
    IM_Img *trafficSrc = makeImage(traffic, 0.3f);
    IM_Img *trafficDst = makeImage(traffic, 0.0f);
    // B far outside the frame: the whole of A is the A-only part.
    IM_ImgDesc apart = frame;
    apart.setWindow(IM_Region(1, 1, 10000, 10000));
    IM_Img *bApart = makeImage(apart, 0.0f);

    MemcpyJob blendCopy(trafficDst, trafficSrc);
    MemcpyJob frameCopy(result, a);
    const int A = IM_Combine::CHANNEL_A, B = IM_Combine::CHANNEL_B;
    std::vector<Timed> blends = {
        {"add", new IM_Add, true, 0.0},
        {"subtract", new IM_Subtract, true, 0.0},
        {"difference", new IM_Diff, true, 0.0},
        {"multiply", new IM_Multiply, true, 0.0},
        {"screen", new IM_Screen, true, 0.0},
        {"overlay", new IM_Overlay, true, 0.0},
        {"hard_light", new IM_HardLight, true, 0.0},
        {"min_max", makeMinMax(), true, 0.0},
        {"dissolve", makeDissolve(), true, 0.0},
        {"swap", makeCombine({A | 2, A | 1, A, A | 3}), false, 0.0},
        {"rgb_with_b", makeCombine({A, A | 1, A | 2, B}), true, 0.0},
        {"soft_light", new IM_SoftLight, true, 0.0}};
    IM_Op *copyA = new IM_Add;

    double blendCopySeconds = 0, frameCopySeconds = 0, copyASeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        blendCopy.copy();
        Clock::time_point t = Clock::now();
        blendCopySeconds += seconds(start, t);
        for (Timed &blend : blends)
        {
            Clock::time_point t0 = Clock::now();
            ok = blend.op->execute(result, {a, blend.readsB ? b : nullptr}) && ok;
            t = Clock::now();
            blend.seconds += seconds(t0, t);
        }
        Clock::time_point t0 = Clock::now();
        frameCopy.copy();
        Clock::time_point t1 = Clock::now();
        ok = copyA->execute(result, {a, bApart}) && ok;
        Clock::time_point t2 = Clock::now();
        benchmark::ClobberMemory();
        frameCopySeconds += seconds(t0, t1);
        copyASeconds += seconds(t1, t2);
        state.SetIterationTime(seconds(start, t2));
    }
    if (!ok)
        state.SkipWithError("an operation failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = blendCopySeconds * 1000.0 / n;
    for (const Timed &blend : blends)
    {
        const double copy = blend.readsB ? blendCopySeconds : frameCopySeconds;
        state.counters[std::string(blend.name) + "_ms"] = blend.seconds * 1000.0 / n;
        state.counters[std::string(blend.name) + "_ratio"] = blend.seconds / copy;
        IM_Op::decRef(blend.op);
    }
    state.counters["frame_memcpy_ms"] = frameCopySeconds * 1000.0 / n;
    state.counters["copy_a_only_ms"] = copyASeconds * 1000.0 / n;
    state.counters["copy_a_only_ratio"] = copyASeconds / frameCopySeconds;
    IM_Op::decRef(copyA);
    delete a;
    delete b;
    delete result;
    delete trafficSrc;
    delete trafficDst;
    delete bApart;
    IM_Op::stop();
}
BENCHMARK(BM_BlendsVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime();
