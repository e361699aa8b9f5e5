// The masked dissolve, a time-blur accumulate step, interlaced frames and a
// slice of four bands on a 2048x1556 float RGBA frame with every core. Each
// run alternates with a memcpy split over the same pool that moves as many
// bytes as the operation reads and writes together (a memcpy of N bytes
// reads N and writes N, so it copies half their sum), so that both see the
// same machine load; "ratio" is the operation's time over the memcpy's.

#include "IMBenchUtil.h"

#include "IM_DissolveMask.h"
#include "IM_Img.h"
#include "IM_Interlace.h"
#include "IM_Slice.h"
#include "IM_TimeBlur.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::filmDesc;
using IMBench::MemcpyJob;

IM_Img *
makeFrame(uint32_t seed, int channels = 4)
{
    IM_Img *image = IM_Img::create(filmDesc(channels), "bench");
    float *p = static_cast<float *>(image->getData());
    uint32_t s = seed;
    for (size_t i = 0, n = size_t(image->getDataSize() / 4); i < n; ++i)
    {
        s = s * 1664525u + 1013904223u;
        p[i] = float(s >> 8) / float(1 << 24);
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
        mask = makeFrame(3, 1);
        result = makeFrame(4);
    }
    ~Frames()
    {
        delete a;
        delete b;
        delete mask;
        delete result;
        IM_Op::stop();
    }

    IM_Img *a;
    IM_Img *b;
    IM_Img *mask;
    IM_Img *result;
};

// twiceFloats: twice the floats per frame pixel that the memcpy copies,
// which is the number of floats per pixel the operation reads and writes.
void
measure(benchmark::State &state, int twiceFloats, const std::function<bool()> &run)
{
    // Buffers of twiceFloats / 2 floats per frame pixel, as float images
    // of twiceFloats channels and half the frame's height.
    IM_ImgDesc desc(IM_Region(2048, 1556 / 2), IM_BitDepth::FLOAT32, twiceFloats);
    std::unique_ptr<IM_Img> from(IM_Img::create(desc, "from"));
    std::unique_ptr<IM_Img> to(IM_Img::create(desc, "to"));
    MemcpyJob copy(to.get(), from.get());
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
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(desc.getDataSize()) * 2);
}

} // namespace

// A and B (4 floats each) and a float mask (1) read, 4 floats written.
static void BM_DissolveMaskFloat(benchmark::State &state)
{
    Frames f;
    IM_DissolveMask *op = new IM_DissolveMask;
    measure(state, 13, [&] { return op->execute(f.result, {f.a, f.b, f.mask}); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_DissolveMaskFloat)->UseManualTime()->MinTime(1.0);

// A float source and the previous accumulator read, the accumulator
// written.
static void BM_TimeBlurAccumulate(benchmark::State &state)
{
    Frames f;
    IM_TimeBlur *op = new IM_TimeBlur;
    op->setWeight(0.25f);
    measure(state, 12, [&] { return op->execute(f.result, {f.a, f.b}); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_TimeBlurAccumulate)->UseManualTime()->MinTime(1.0);

// Every line read from A or B once and written once.
static void BM_InterlaceFrames(benchmark::State &state)
{
    Frames f;
    IM_Interlace *op = new IM_Interlace;
    op->setOddLinesFromA(true);
    measure(state, 8, [&] { return op->execute(f.result, {f.a, f.b}); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_InterlaceFrames)->UseManualTime()->MinTime(1.0);

// Four bands of the frame pasted into the result.
static void BM_SliceFourBands(benchmark::State &state)
{
    Frames f;
    IM_Slice *op = new IM_Slice;
    op->setSliceCount(4);
    std::vector<IM_Region> bands;
    op->computeInputDescs(f.a->getWindow(), bands);
    std::vector<std::unique_ptr<IM_Img>> parts;
    std::vector<IM_Img *> inputs;
    for (const IM_Region &band : bands)
    {
        parts.emplace_back(f.a->getSubImage(band));
        inputs.push_back(parts.back().get());
    }
    measure(state, 8, [&] { return op->execute(f.result, inputs); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_SliceFourBands)->UseManualTime()->MinTime(1.0);
