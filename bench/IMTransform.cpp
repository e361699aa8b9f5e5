#include "IMBenchUtil.h"

#include "IM_Img.h"
#include "IM_MotionBlurXForm.h"
#include "IM_Transform.h"
#include "IM_TransformPerspective.h"
#include "UT_ErrorMgr.h"
#include "UT_Matrix3.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>

// Rotating a 2048x1556 float RGBA frame by 30 degrees about its centre
// with every core, bilinear, point-sampled and filtered (through the skew
// passes), plain, and bilinear as a weighted store, a motion blur of eight
// matrices (eight passes), and a corner pin of the frame onto a trapezoid
// across it, bilinear and point-sampled, each run alternating with a memcpy
// of the frame's bytes split over the same pool; "ratio" is the operation's
// time over the memcpy's.

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::filmDesc;
using IMBench::fillRamp;
using IMBench::MemcpyJob;

UT_Matrix3
rotation(float degrees)
{
    UT_Matrix3 m;
    m.translate(-1024.0f, -778.0f);
    m.rotate(degrees * 3.1415927f / 180.0f);
    m.translate(1024.0f, 778.0f);
    return m;
}

// Times op on the frame; the ratio to the memcpy in the counters.
void
measure(benchmark::State &state, IM_Op *op, IM_Img *result, IM_Img *source)
{
    MemcpyJob job(result, source);
    double seconds = 0, copySeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        ok = op->execute(result, {source}) && ok;
        benchmark::ClobberMemory();
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        copySeconds += job.run();
        state.SetIterationTime(t);
    }
    if (!ok)
        state.SkipWithError("the operation failed");
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = copySeconds > 0 ? seconds / copySeconds : 0.0;
    state.counters["workers"] = allCores();
}

void
weighted(benchmark::State &state, int samples)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *source = IM_Img::create(filmDesc(), "source");
    IM_Img *result = IM_Img::create(filmDesc(), "result");
    fillRamp(source);
    memset(result->getData(), 0, size_t(result->getDataSize()));
    IM_Op *op = nullptr;
    if (samples == 0)
    {
        IM_Transform *store = IM_Transform::create(1, 11, 4, 1.0f, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
        store->setMatrix(rotation(30.0f));
        store->setWeighting(false, 0.5f);
        op = store;
    }
    else
    {
        auto *blur = new IM_MotionBlurXForm;
        for (int i = 0; i < samples; ++i)
            blur->addMatrix(rotation(30.0f + 0.125f * float(i)));
        op = blur;
    }
    measure(state, op, result, source);
    IM_Op::decRef(op);
    delete result;
    delete source;
    IM_Op::stop();
}

void
rotate(benchmark::State &state, int kind)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *source = IM_Img::create(filmDesc(), "source");
    IM_Img *result = IM_Img::create(filmDesc(), "result");
    fillRamp(source);
    memset(result->getData(), 0, size_t(result->getDataSize()));

    IM_Transform *op = IM_Transform::create(kind, 5, 4, 1.0f, 1.0f / 3.0f, 1.0f / 3.0f, 6.5f);
    op->setMatrix(rotation(30.0f));
    measure(state, op, result, source);
    IM_Op::decRef(op);
    delete result;
    delete source;
    IM_Op::stop();
}

// The frame pinned onto a trapezoid whose base spans the frame's width
// and whose top is 600 pixels narrower.
void
cornerPin(benchmark::State &state, int kind)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *source = IM_Img::create(filmDesc(), "source");
    IM_Img *result = IM_Img::create(filmDesc(), "result");
    fillRamp(source);
    memset(result->getData(), 0, size_t(result->getDataSize()));

    const float frame[8] = {0, 0, 2048, 0, 2048, 1556, 0, 1556};
    const float trapezoid[8] = {0, 0, 2048, 0, 1748, 1556, 300, 1556};
    IM_TransformPerspective *op = IM_TransformPerspective::create(kind);
    if (!op->setCorners(frame, trapezoid))
        state.SkipWithError("the corners were refused");
    else
        measure(state, op, result, source);
    IM_Op::decRef(op);
    delete result;
    delete source;
    IM_Op::stop();
}

} // namespace

static void BM_RotateBilinear(benchmark::State &state)
{
    rotate(state, 1);
}
BENCHMARK(BM_RotateBilinear)->UseManualTime()->MinTime(1.0);

static void BM_RotatePoint(benchmark::State &state)
{
    rotate(state, 0);
}
BENCHMARK(BM_RotatePoint)->UseManualTime()->MinTime(1.0);

static void BM_RotateFiltered(benchmark::State &state)
{
    rotate(state, 2);
}
BENCHMARK(BM_RotateFiltered)->UseManualTime()->MinTime(1.0);

static void BM_RotateBilinearWeightedStore(benchmark::State &state)
{
    weighted(state, 0);
}
BENCHMARK(BM_RotateBilinearWeightedStore)->UseManualTime()->MinTime(1.0);

static void BM_MotionBlurEightMatrices(benchmark::State &state)
{
    weighted(state, 8);
}
BENCHMARK(BM_MotionBlurEightMatrices)->UseManualTime()->MinTime(1.0);

static void BM_CornerPinBilinear(benchmark::State &state)
{
    cornerPin(state, 1);
}
BENCHMARK(BM_CornerPinBilinear)->UseManualTime()->MinTime(1.0);

static void BM_CornerPinPoint(benchmark::State &state)
{
    cornerPin(state, 0);
}
BENCHMARK(BM_CornerPinPoint)->UseManualTime()->MinTime(1.0);
