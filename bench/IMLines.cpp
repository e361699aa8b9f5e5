// The engine's copying and conversion steps on a 2048 x 1556 RGBA image,
// each beside a memcpy of the float image's bytes split into the same
// bands over the same worker pool. Every benchmark reports "vs_memcpy":
// its best time over the best memcpy time measured just before it.

#include "IM_BitDepth.h"
#include "IM_ConvertBitDepth.h"
#include "IM_Copy.h"
#include "IM_Img.h"
#include "IM_Paste.h"
#include "IM_Set.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>

namespace {

const int WIDTH = 2048;
const int HEIGHT = 1556;
const int CHANNELS = 4;

void
startEngine()
{
    static bool started = [] {
        UT_ErrorMgr::start();
        int cores = int(std::thread::hardware_concurrency());
        return IM_Op::start(cores > 0 ? cores : 1);
    }();
    (void)started;
}

IM_Img *
makeImage(int depth, unsigned seed)
{
    IM_Img *image = IM_Img::create(IM_ImgDesc(IM_Region(WIDTH, HEIGHT), depth, CHANNELS), "bench");
    // Touch every page and give the samples varied values.
    const size_t samples = size_t(WIDTH) * HEIGHT * CHANNELS;
    uint32_t s = seed;
    for (size_t i = 0; i < samples; ++i)
    {
        s = s * 1664525u + 1013904223u;
        switch (depth)
        {
        case IM_BitDepth::UINT8:
            static_cast<uint8_t *>(image->getData())[i] = uint8_t(s >> 24);
            break;
        case IM_BitDepth::UINT16:
            static_cast<uint16_t *>(image->getData())[i] = uint16_t(s >> 16);
            break;
        default:
            static_cast<float *>(image->getData())[i] = float(s >> 8) / float(1 << 24) * 1.2f - 0.1f;
            break;
        }
    }
    return image;
}

// The float image's bytes copied in one block per band, on the engine's
// pool, with the bands the operations get.
class MemcpyBands : public UT_MultiThreaded
{
public:
    MemcpyBands(IM_Img *to, const IM_Img *from) : myTo(to), myFrom(from) {}
    bool doWork(int threadIndex) override
    {
        int first = 0, last = HEIGHT - 1;
        if (!IM_Op::getThreadLines(threadIndex, last, first))
            return true;
        // Rows last down to first are contiguous in memory.
        const size_t bytes = size_t(myFrom->getBytesPerRow()) * size_t(last - first + 1);
        memcpy(myTo->getLineAddr(last), myFrom->getLineAddr(last), bytes);
        return true;
    }

private:
    IM_Img *myTo;
    const IM_Img *myFrom;
};

double
secondsOf(const std::function<void()> &run)
{
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times the run once per iteration and reports the best time against the
// best of a memcpy measured right before.
void
runAgainstMemcpy(benchmark::State &state, const std::function<bool()> &run)
{
    startEngine();
    IM_Img *from = makeImage(IM_BitDepth::FLOAT32, 1);
    IM_Img *to = makeImage(IM_BitDepth::FLOAT32, 2);
    MemcpyBands copy(to, from);
    double bestCopy = 1e9;
    for (int i = 0; i < 30; ++i)
        bestCopy = std::min(bestCopy, secondsOf([&] { IM_Op::getThreadPool()->run(&copy); }));
    delete from;
    delete to;

    double best = 1e9;
    bool ok = true;
    for (auto _ : state)
    {
        double t = secondsOf([&] { ok = run() && ok; });
        state.SetIterationTime(t);
        best = std::min(best, t);
    }
    if (!ok)
        state.SkipWithError("the operation failed");
    state.counters["vs_memcpy"] = best / bestCopy;
    state.counters["memcpy_ms"] = bestCopy * 1e3;
    state.counters["best_ms"] = best * 1e3;
}

void
convert(benchmark::State &state, int resultDepth, int sourceDepth)
{
    startEngine();
    IM_Img *source = makeImage(sourceDepth, 3);
    IM_Img *result = makeImage(resultDepth, 4);
    IM_ConvertBitDepth *op = new IM_ConvertBitDepth;
    runAgainstMemcpy(state, [&] { return op->execute(result, source); });
    IM_Op::decRef(op);
    delete source;
    delete result;
}

} // namespace

static void BM_Convert8ToFloat(benchmark::State &state)
{
    convert(state, IM_BitDepth::FLOAT32, IM_BitDepth::UINT8);
}
BENCHMARK(BM_Convert8ToFloat)->UseManualTime()->MinTime(1.0);

static void BM_ConvertFloatTo16(benchmark::State &state)
{
    convert(state, IM_BitDepth::UINT16, IM_BitDepth::FLOAT32);
}
BENCHMARK(BM_ConvertFloatTo16)->UseManualTime()->MinTime(1.0);

static void BM_ConvertFloatToFloat(benchmark::State &state)
{
    convert(state, IM_BitDepth::FLOAT32, IM_BitDepth::FLOAT32);
}
BENCHMARK(BM_ConvertFloatToFloat)->UseManualTime()->MinTime(1.0);

static void BM_Paste(benchmark::State &state)
{
    startEngine();
    IM_Img *source = makeImage(IM_BitDepth::FLOAT32, 5);
    IM_Img *result = makeImage(IM_BitDepth::FLOAT32, 6);
    IM_Paste *op = new IM_Paste;
    runAgainstMemcpy(state, [&] { return op->execute(result, source); });
    IM_Op::decRef(op);
    delete source;
    delete result;
}
BENCHMARK(BM_Paste)->UseManualTime()->MinTime(1.0);

static void BM_Copy(benchmark::State &state)
{
    startEngine();
    IM_Img *source = makeImage(IM_BitDepth::FLOAT32, 7);
    IM_Img *result = makeImage(IM_BitDepth::FLOAT32, 8);
    IM_Copy *op = new IM_Copy;
    runAgainstMemcpy(state, [&] { return op->execute(result, source); });
    IM_Op::decRef(op);
    delete source;
    delete result;
}
BENCHMARK(BM_Copy)->UseManualTime()->MinTime(1.0);

static void BM_Set(benchmark::State &state)
{
    startEngine();
    IM_Img *result = makeImage(IM_BitDepth::FLOAT32, 9);
    IM_Set *op = new IM_Set;
    op->setValues(std::vector<float>{0.1f, 0.2f, 0.3f, 1.0f});
    runAgainstMemcpy(state, [&] { return op->execute(result); });
    IM_Op::decRef(op);
    delete result;
}
BENCHMARK(BM_Set)->UseManualTime()->MinTime(1.0);
