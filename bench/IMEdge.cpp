// Edge detection on a 2048x1556 float RGBA image on every core, border
// mode hold, the best of three runs each after a warm-up, timed beside a memcpy of the
// result's bytes split over the same pool: the Sobel of size 3 and the
// Roberts cross (goal: within 5x of the copy), and the Sobel of size 21
// (441 taps per sample, reported beside).

#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_Edge.h"
#include "IM_Img.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <string>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;

IM_Img *
makeImage()
{
    IM_ImgDesc desc = IMBench::filmDesc(4);
    desc.setBitDepth(IM_BitDepth::FLOAT32);
    IM_Img *image = IM_Img::create(desc, "bench");
    float *f = static_cast<float *>(image->getData());
    size_t n = size_t(image->getDataSize()) / 4;
    for (size_t i = 0; i < n; ++i)
        f[i] = float((i * 2654435761u) % 1000) * 0.001f;
    return image;
}

IM_Edge *
makeEdge(int kind, int size)
{
    IM_Edge *op = new IM_Edge;
    op->setKind(kind);
    op->setSize(size);
    op->setBorderMode(2);
    return op;
}

double
seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

} // namespace

static void BM_EdgeVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *input = makeImage();
    IM_Img *result = makeImage();
    MemcpyJob copy(result, input);
    struct Case
    {
        const char *name;
        IM_Edge *op;
        double seconds;
    };
    Case cases[] = {
        {"sobel3", makeEdge(IM_Edge::SOBEL, 3), 0},
        {"roberts", makeEdge(IM_Edge::ROBERTS, 3), 0},
        {"sobel21", makeEdge(IM_Edge::SOBEL, 21), 0},
    };
    bool ok = true;
    copy.copy();
    for (Case &c : cases)
        ok = c.op->execute(result, {input, nullptr}) && ok;

    double copySeconds = 0;
    for (auto _ : state)
    {
        // The best of three of each, so that one stall on the shared
        // machine does not decide the ratio.
        Clock::time_point t0 = Clock::now();
        double best = 1e9;
        for (int k = 0; k < 3; ++k)
        {
            Clock::time_point a = Clock::now();
            copy.copy();
            best = std::min(best, seconds(a, Clock::now()));
        }
        copySeconds += best;
        for (Case &c : cases)
        {
            best = 1e9;
            for (int k = 0; k < 3; ++k)
            {
                Clock::time_point a = Clock::now();
                ok = c.op->execute(result, {input, nullptr}) && ok;
                best = std::min(best, seconds(a, Clock::now()));
            }
            c.seconds += best;
        }
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    if (!ok)
        state.SkipWithError("an edge run failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    for (Case &c : cases)
    {
        state.counters[std::string(c.name) + "_ms"] = c.seconds * 1000.0 / n;
        state.counters[std::string(c.name) + "_ratio"] = c.seconds / copySeconds;
        IM_Op::decRef(c.op);
    }
    delete input;
    delete result;
    IM_Op::stop();
}
BENCHMARK(BM_EdgeVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
