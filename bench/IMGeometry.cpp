#include "IMBenchUtil.h"

#include "IM_ColorBars.h"
#include "IM_CopyOutside.h"
#include "IM_Deinterlace.h"
#include "IM_FlipH.h"
#include "IM_Gradient.h"
#include "IM_Img.h"
#include "UT_Color.h"
#include "UT_ErrorMgr.h"
#include "UT_GradientColor.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <memory>

// The horizontal flip, the deinterlace, copy outside a region, the
// gradient and the colour bars on a 2048x1556 float RGBA frame with every
// core, each run alternating with a memcpy split over the same pool of as
// many bytes as the operation reads and writes (for the generators, of the
// bytes they write); "ratio" is the operation's time over the memcpy's.

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::filmDesc;
using IMBench::MemcpyJob;

struct Pool
{
    Pool()
    {
        UT_ErrorMgr::start();
        IM_Op::start(allCores());
    }
    ~Pool() { IM_Op::stop(); }
};

typedef std::unique_ptr<IM_Img> ImgPtr;

ImgPtr
makeImage(const IM_Region &window)
{
    ImgPtr image(IM_Img::create(IM_ImgDesc(window, IM_BitDepth::FLOAT32, 4), "bench"));
    IMBench::fillRamp(image.get());
    return image;
}

// Times run against a memcpy of rows full-width rows of the frame.
void
measure(benchmark::State &state, int rows, const std::function<bool()> &run)
{
    ImgPtr from = makeImage(IM_Region(2048, rows));
    ImgPtr to = makeImage(IM_Region(2048, rows));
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
}

void
BM_FlipH(benchmark::State &state)
{
    Pool pool;
    ImgPtr source = makeImage(filmDesc().getWindow());
    ImgPtr result = makeImage(filmDesc().getWindow());
    IM_FlipH *op = new IM_FlipH;
    op->setCenter(1024, true);
    measure(state, 1556, [&] { return op->execute(result.get(), {source.get()}); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_FlipH)->UseManualTime()->MinTime(1.0);

void
deinterlace(benchmark::State &state, int fill)
{
    Pool pool;
    ImgPtr source = makeImage(filmDesc().getWindow());
    IM_Deinterlace *op = new IM_Deinterlace;
    op->setFill(fill);
    op->setKeepFieldOne(true);
    op->setFieldOneOdd(true);
    IM_ImgDesc desc;
    op->computeResultDesc({*source}, desc);
    ImgPtr result = makeImage(desc.getWindow());
    measure(state, desc.getWindow().getHeight(), [&] { return op->execute(result.get(), {source.get()}); });
    IM_Op::decRef(op);
}

void
BM_DeinterlaceAverage(benchmark::State &state)
{
    deinterlace(state, IM_Deinterlace::AVERAGE);
}
BENCHMARK(BM_DeinterlaceAverage)->UseManualTime()->MinTime(1.0);

void
BM_DeinterlaceThrowAway(benchmark::State &state)
{
    deinterlace(state, IM_Deinterlace::THROW_AWAY);
}
BENCHMARK(BM_DeinterlaceThrowAway)->UseManualTime()->MinTime(1.0);

// Everything but a centred half-size region: three quarters of the frame.
void
BM_CopyOutside(benchmark::State &state)
{
    Pool pool;
    ImgPtr source = makeImage(filmDesc().getWindow());
    ImgPtr result = makeImage(filmDesc().getWindow());
    IM_CopyOutside *op = new IM_CopyOutside;
    op->setRegion(IM_Region(1024, 778, 512, 389));
    measure(state, 1556 * 3 / 4, [&] { return op->execute(result.get(), source.get()); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_CopyOutside)->UseManualTime()->MinTime(1.0);

void
gradient(benchmark::State &state, float x0, float y0, float x1, float y1)
{
    Pool pool;
    IM_Gradient *op = new IM_Gradient;
    op->setResultDesc(filmDesc());
    op->setGradient(new UT_GradientColor(UT_Color::HSV, UT_Color(UT_Color::HSV, 0, 1, 1),
                                         UT_Color(UT_Color::HSV, 300, 0.5f, 0.8f)));
    op->setLine(x0, y0, x1, y1);
    ImgPtr result = makeImage(filmDesc().getWindow());
    measure(state, 1556, [&] { return op->execute(result.get(), {}); });
    IM_Op::decRef(op);
}

void
BM_GradientHorizontal(benchmark::State &state)
{
    gradient(state, 0, 0, 2048, 0);
}
BENCHMARK(BM_GradientHorizontal)->UseManualTime()->MinTime(1.0);

// A colour-space ramp per pixel: reported beside the others.
void
BM_GradientGeneral(benchmark::State &state)
{
    gradient(state, 0, 0, 2048, 1556);
}
BENCHMARK(BM_GradientGeneral)->UseManualTime()->MinTime(1.0);

void
BM_ColorBarsNTSC(benchmark::State &state)
{
    Pool pool;
    IM_ColorBars *op = new IM_ColorBars;
    op->setBitDepth(IM_BitDepth::FLOAT32);
    op->setScale(2048.0f / 720.0f, 1556.0f / 486.0f);
    IM_ImgDesc desc;
    op->computeResultDesc({}, desc);
    ImgPtr result = makeImage(desc.getWindow());
    measure(state, desc.getWindow().getHeight(), [&] { return op->execute(result.get(), {}); });
    IM_Op::decRef(op);
}
BENCHMARK(BM_ColorBarsNTSC)->UseManualTime()->MinTime(1.0);

} // namespace
