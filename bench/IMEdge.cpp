// Edge detection on a 2048x1556 float RGBA image on every core, border
// mode hold, the best of three runs each after a warm-up, timed beside a memcpy of the
// result's bytes split over the same pool: the Sobel of size 3 and the
// Roberts cross (goal: within 5x of the copy), and the Sobel of size 21
// (441 taps per sample, reported beside).
//
// The relief operations on the same frame, timed the same way: the emboss
// under a float direction image (goal: within 2x of the copy of the RGBA
// bytes, and of that copy plus one of the direction's bytes), the bump map
// at its defaults (goal: within 5x), a 16-sample bilinear bump map and one
// correlation track of a 32x32 pattern in a 256x256 search window at a
// precision of 1/8 (on the calling thread; reported beside).

#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_BumpMap.h"
#include "IM_Edge.h"
#include "IM_Emboss.h"
#include "IM_Img.h"
#include "IM_TrackCorrelation.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>
#include <string>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;
using IMBench::bestOfThree;
using IMBench::seconds;

IM_Img *
makeImage(int channels = 4)
{
    IM_ImgDesc desc = IMBench::filmDesc(channels);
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

static void BM_ReliefVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *input = makeImage();
    IM_Img *result = makeImage();
    IM_Img *direction = makeImage(2);
    IM_Img *directionCopy = makeImage(2);
    IM_Img *slopes = makeImage(2);
    {
        // Slopes between -1 and 1.
        float *f = static_cast<float *>(direction->getData());
        for (size_t i = 0, n = size_t(direction->getDataSize()) / 4; i < n; ++i)
            f[i] = f[i] * 2.0f - 1.0f;
    }
    MemcpyJob copy(result, input);
    MemcpyJob copyDirection(directionCopy, direction);

    IM_Emboss *emboss = new IM_Emboss;
    IM_BumpMap *bump = new IM_BumpMap;
    IM_BumpMap *bump16 = new IM_BumpMap;
    bump16->setSamples(16);
    bump16->setRadius(3.0f, 3.0f);
    bump16->setInterpolate(true);

    // A 256x256 search window of the frame's first channel; the pattern is
    // a 32x32 box of it a few pixels off the start position.
    IM_Img *search = IM_Img::create(IM_ImgDesc(IM_Region(256, 256), IM_BitDepth::FLOAT32, 1), "search");
    {
        std::mt19937 rng(7);
        float *f = static_cast<float *>(search->getData());
        for (size_t i = 0; i < 256 * 256; ++i)
            f[i] = float(rng() % 1000) / 1000.0f;
    }
    IM_TrackCorrelation *track = new IM_TrackCorrelation;
    track->setPatternSize(32, 32);
    track->setReferenceSize(32, 32);
    track->setReferencePosition(100.0f + 16.0f, 120.0f + 16.0f);
    track->setStartPosition(104.0f, 117.0f);
    track->setPrecision(0.125f);

    struct Case
    {
        const char *name;
        std::function<bool()> run;
        double seconds;
    };
    Case cases[] = {
        {"emboss", [&] { return emboss->execute(result, {input, direction}); }, 0},
        {"bumpmap", [&] { return bump->execute(slopes, {input}); }, 0},
        {"bumpmap16", [&] { return bump16->execute(slopes, {input}); }, 0},
        {"track", [&] { return track->execute(nullptr, {search, search}); }, 0},
    };
    bool ok = true;
    copy.copy();
    for (Case &c : cases)
        ok = c.run() && ok;

    double copySeconds = 0, copyBothSeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        copySeconds += bestOfThree([&] { return copy.copy(); }, ok);
        copyBothSeconds += bestOfThree([&] { return copy.copy() && copyDirection.copy(); }, ok);
        for (Case &c : cases)
            c.seconds += bestOfThree(c.run, ok);
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    float x = 0, y = 0, e = 0;
    track->getPosition(x, y);
    track->getMatchError(e);
    if (!ok || std::fabs(x - 116.0f) > 0.01f || std::fabs(y - 136.0f) > 0.01f)
        state.SkipWithError("a relief run failed or the track missed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    state.counters["memcpy_with_direction_ms"] = copyBothSeconds * 1000.0 / n;
    for (Case &c : cases)
    {
        state.counters[std::string(c.name) + "_ms"] = c.seconds * 1000.0 / n;
        state.counters[std::string(c.name) + "_ratio"] = c.seconds / copySeconds;
    }
    state.counters["emboss_ratio_with_direction"] = cases[0].seconds / copyBothSeconds;
    IM_Op::decRef(emboss);
    IM_Op::decRef(bump);
    IM_Op::decRef(bump16);
    IM_Op::decRef(track);
    delete search;
    delete slopes;
    delete direction;
    delete directionCopy;
    delete input;
    delete result;
    IM_Op::stop();
}
BENCHMARK(BM_ReliefVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
