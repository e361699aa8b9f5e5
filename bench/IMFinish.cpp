#include "IMBenchUtil.h"

#include "IM_Img.h"
#include "IM_UnPremultiply.h"
#include "IM_VideoSafe.h"
#include "IM_Zcomp.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>

// Unpremultiply, two-layer depth compositing and video-safe limiting on a
// 2048x1556 RGBA frame with every core, each run alternating with a memcpy
// split over the same pool that reads and writes as many bytes as the
// operation reads and writes; "ratio" is the operation's time over the
// memcpy's.

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;

const IM_Region theFrame(2048, 1556);

// Varied values with many pixels fully opaque or fully transparent; a
// one-channel image gets depths 0 to 4.
IM_Img *
makeFrame(int depth, int channels, uint32_t seed)
{
    IM_Img *image = IM_Img::create(IM_ImgDesc(theFrame, depth, channels), "bench");
    uint32_t s = seed;
    for (int y = 0; y < theFrame.getHeight(); ++y)
    {
        void *line = image->getLineAddr(y);
        for (int i = 0, n = theFrame.getWidth() * channels; i < n; ++i)
        {
            s = s * 1664525u + 1013904223u;
            float v = float(s >> 8) / float(1 << 24);
            if (channels == 1)
                v *= 4.0f;
            else if (i % 4 == 3)
                v = v < 0.25f ? 0.0f : v > 0.75f ? 1.0f : (v - 0.25f) * 2.0f;
            if (depth == IM_BitDepth::FLOAT32)
                static_cast<float *>(line)[i] = v;
            else
                static_cast<uint8_t *>(line)[i] = uint8_t(v * 255.0f);
        }
    }
    return image;
}

// Times run against a memcpy of bytes bytes on the pool.
void
measure(benchmark::State &state, size_t bytes, const std::function<bool()> &run)
{
    const IM_ImgDesc block(IM_Region(1024, int(bytes / 1024)), IM_BitDepth::UINT8, 1);
    IM_Img *from = IM_Img::create(block, "bench");
    IM_Img *to = IM_Img::create(block, "bench");
    memset(from->getData(), 1, size_t(from->getDataSize()));
    memset(to->getData(), 2, size_t(to->getDataSize()));
    MemcpyJob copy(to, from);
    double seconds = 0, copySeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        ok = run() && ok;
        benchmark::ClobberMemory();
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        copySeconds += copy.run();
        state.SetIterationTime(t);
    }
    if (!ok)
        state.SkipWithError("the operation failed");
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = copySeconds > 0 ? seconds / copySeconds : 0.0;
    state.counters["workers"] = allCores();
    delete from;
    delete to;
}

struct Pool
{
    Pool()
    {
        UT_ErrorMgr::start();
        IM_Op::start(allCores());
    }
    ~Pool() { IM_Op::stop(); }
};

} // namespace

static void BM_UnPremultiply(benchmark::State &state)
{
    Pool pool;
    IM_Img *a = makeFrame(IM_BitDepth::FLOAT32, 4, 1);
    IM_Img *result = makeFrame(IM_BitDepth::FLOAT32, 4, 2);
    IM_UnPremultiply *op = new IM_UnPremultiply;
    measure(state, size_t(a->getDataSize()), [&] { return op->unpremultiply(result, a); });
    IM_Op::decRef(op);
    delete a;
    delete result;
}
BENCHMARK(BM_UnPremultiply)->UseManualTime()->MinTime(1.0);

// Two layers: two RGBA frames and two depth frames read, one frame written.
static void BM_ZcompTwoLayers(benchmark::State &state)
{
    Pool pool;
    IM_Img *a = makeFrame(IM_BitDepth::FLOAT32, 4, 1);
    IM_Img *za = makeFrame(IM_BitDepth::FLOAT32, 1, 2);
    IM_Img *b = makeFrame(IM_BitDepth::FLOAT32, 4, 3);
    IM_Img *zb = makeFrame(IM_BitDepth::FLOAT32, 1, 4);
    IM_Img *result = makeFrame(IM_BitDepth::FLOAT32, 4, 5);
    IM_Zcomp *op = new IM_Zcomp;
    const size_t bytes = size_t(3 * a->getDataSize() + 2 * za->getDataSize()) / 2;
    const std::vector<IM_Img *> inputs{a, za, b, zb};
    measure(state, bytes, [&] { return op->execute(result, inputs); });
    IM_Op::decRef(op);
    delete a;
    delete za;
    delete b;
    delete zb;
    delete result;
}
BENCHMARK(BM_ZcompTwoLayers)->UseManualTime()->MinTime(1.0);

// Reduce saturation under NTSC; argument 0 float, 1 8-bit.
static void BM_VideoSafe(benchmark::State &state)
{
    Pool pool;
    const int depth = state.range(0) ? IM_BitDepth::UINT8 : IM_BitDepth::FLOAT32;
    IM_Img *a = makeFrame(depth, 4, 1);
    IM_Img *result = makeFrame(depth, 4, 2);
    IM_VideoSafe *op = new IM_VideoSafe;
    measure(state, size_t(a->getDataSize()),
            [&] { return op->execute(result, std::vector<IM_Img *>{a}); });
    IM_Op::decRef(op);
    delete a;
    delete result;
}
BENCHMARK(BM_VideoSafe)->Arg(0)->Arg(1)->UseManualTime()->MinTime(1.0);
