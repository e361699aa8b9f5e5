#include "IMBenchUtil.h"

#include "IM_Atop.h"
#include "IM_FlipV.h"
#include "IM_Img.h"
#include "IM_Inside.h"
#include "IM_Outside.h"
#include "IM_Over.h"
#include "IM_Pad.h"
#include "IM_Premultiply.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>

// Over, premultiply, the vertical flip and pad on a 2048x1556 float RGBA
// frame with every core, each run alternating with a memcpy of the
// result's bytes split over the same pool, so that both see the same
// machine load; "ratio" is the operation's time over the memcpy's.
// Atop, inside and outside read two frames and write one; their memcpy
// moves the same bytes: one and a half frames read, as many written.

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::filmDesc;
using IMBench::MemcpyJob;

// A frame of varied values, alpha (channel 3) from 0 to 1 with many
// pixels fully opaque or fully transparent.
IM_Img *
makeFrame(uint32_t seed)
{
    IM_Img *image = IM_Img::create(filmDesc(), "bench");
    float *p = static_cast<float *>(image->getData());
    uint32_t s = seed;
    for (size_t i = 0, n = size_t(image->getDataSize() / 4); i < n; ++i)
    {
        s = s * 1664525u + 1013904223u;
        float v = float(s >> 8) / float(1 << 24);
        if (i % 4 == 3)
            v = v < 0.25f ? 0.0f : v > 0.75f ? 1.0f : (v - 0.25f) * 2.0f;
        p[i] = v;
    }
    return image;
}

struct Frames
{
    Frames()
    {
        UT_ErrorMgr::start();
        IM_Op::start(allCores());
        a = makeFrame(1);
        b = makeFrame(2);
        result = makeFrame(3);
    }
    ~Frames()
    {
        delete a;
        delete b;
        delete result;
        IM_Op::stop();
    }

    IM_Img *a;
    IM_Img *b;
    IM_Img *result;
};

void
measureAgainst(benchmark::State &state, Frames &f, MemcpyJob &copy, const std::function<bool()> &run)
{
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
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.result->getDataSize()));
}

void
measure(benchmark::State &state, Frames &f, const std::function<bool()> &run)
{
    MemcpyJob copy(f.result, f.a);
    measureAgainst(state, f, copy, run);
}

// A compositing operation, A's alpha varying, premultiply A on, against a
// memcpy of as many bytes as it reads and writes.
void
measureComposite(benchmark::State &state, IM_Composite *op)
{
    Frames f;
    const IM_ImgDesc half(IM_Region(2048, 1556 * 3 / 2), IM_BitDepth::FLOAT32, 4);
    IM_Img *from = IM_Img::create(half, "bench");
    IM_Img *to = IM_Img::create(half, "bench");
    memset(from->getData(), 1, size_t(from->getDataSize()));
    memset(to->getData(), 2, size_t(to->getDataSize()));
    {
        MemcpyJob copy(to, from);
        op->setPremultiplyA(true);
        measureAgainst(state, f, copy,
                       [&] { return op->execute(f.result, {f.a, f.b, nullptr, nullptr}); });
    }
    IM_Op::decRef(op);
    delete from;
    delete to;
}

} // namespace

// A over B into a result of its own, A's alpha varying, premultiply A on.
static void BM_OverPremultiplyA(benchmark::State &state)
{
    Frames f;
    IM_Over *op = new IM_Over;
    op->setPremultiplyA(true);
    measure(state, f, [&] { return op->execute(f.result, {f.a, f.b, nullptr, nullptr}); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_OverPremultiplyA)->UseManualTime()->MinTime(1.0);

static void BM_Atop(benchmark::State &state)
{
    measureComposite(state, new IM_Atop);
}
BENCHMARK(BM_Atop)->UseManualTime()->MinTime(1.0);

static void BM_Inside(benchmark::State &state)
{
    measureComposite(state, new IM_Inside);
}
BENCHMARK(BM_Inside)->UseManualTime()->MinTime(1.0);

static void BM_Outside(benchmark::State &state)
{
    measureComposite(state, new IM_Outside);
}
BENCHMARK(BM_Outside)->UseManualTime()->MinTime(1.0);

static void BM_Premultiply(benchmark::State &state)
{
    Frames f;
    IM_Premultiply *op = new IM_Premultiply;
    measure(state, f, [&] { return op->premultiply(f.result, f.a); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_Premultiply)->UseManualTime()->MinTime(1.0);

static void BM_FlipV(benchmark::State &state)
{
    Frames f;
    IM_FlipV *op = new IM_FlipV;
    op->setCenter(1556 / 2, true);
    measure(state, f, [&] { return op->execute(f.result, std::vector<IM_Img *>{f.a}); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_FlipV)->UseManualTime()->MinTime(1.0);

// The frame padded into a window of its size moved by (32, 32): a border of
// backing colour on two sides, the rest pasted.
static void BM_Pad(benchmark::State &state)
{
    Frames f;
    f.result->setWindow(IM_Region(2048, 1556, 32, 32));
    IM_Pad *op = new IM_Pad;
    op->setRegion(f.result->getWindow());
    measure(state, f, [&] { return op->execute(f.result, std::vector<IM_Img *>{f.a}); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_Pad)->UseManualTime()->MinTime(1.0);
