/*
 * Times a polygon, two mesh warps and a feature-warp solve. The polygon and mesh routines set up
 * their operation and give measure a callback that executes it, while measure owns the two frames
 * and runs the loop. The solve has a loop of its own, because it takes no input image and fills a
 * two-channel map. Each of these routines starts the operation pool before making images or
 * operations and stops it after releasing them, so measure has to be called between the two.
 */
#include "IMBenchUtil.h"

#include "IM_FeatureWarp.h"
#include "IM_Img.h"
#include "IM_MeshWarp.h"
#include "IM_Polygon.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

// Shapes and warps on a 2048x1556 float RGBA frame with every core, each
// run alternating with a memcpy of the frame's bytes split over the same
// pool; "ratio" is the operation's time over the memcpy's. The polygon is
// a 100-edge star over the whole frame at 4 subsample bits, mixed into all
// channels; the mesh warps read a smooth map that is not the identity.
// The feature-warp solve (50 features moved by up to 20 pixels) is a
// solver, not one pixel pass: its ratio is to one memcpy of its map.

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::filmDesc;
using IMBench::fillRamp;
using IMBench::MemcpyJob;

// run gets the result first and the source second, and returns false on failure. Both frames are
// deleted before this function returns, so the callback must not keep them.
void
measure(benchmark::State &state, const std::function<bool(IM_Img *, IM_Img *)> &run)
{
    IM_Img *source = IM_Img::create(filmDesc(), "source");
    IM_Img *result = IM_Img::create(filmDesc(), "result");
    fillRamp(source);
    memset(result->getData(), 0, size_t(result->getDataSize()));
    MemcpyJob job(result, source);
    double seconds = 0, copySeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        ok = run(result, source) && ok;
        benchmark::ClobberMemory();
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        // The copy falls outside the span measured in t, so it adds nothing to the iteration time.
        // It uses the same result frame as the operation.
        copySeconds += job.run();
        state.SetIterationTime(t);
    }
    if (!ok)
        state.SkipWithError("the operation failed");
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = copySeconds > 0 ? seconds / copySeconds : 0.0;
    state.counters["workers"] = allCores();
    delete result;
    delete source;
}

void
polygon(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Polygon *op = new IM_Polygon;
    const float colour[5] = {1.0f, 0.5f, 0.25f, 1.0f, 1.0f};
    op->setColor(colour);
    op->setSubsampleBits(4);
    op->beginContour(0.8f);
    // Even points lie 1000 pixels from the frame's centre and odd ones 1400, beyond the corners,
    // which are about 1286 away. Point 0 is (2024, 778); point 1, at 3.6 degrees, is about (2421,
    // 866). Closing the contour joins point 99 to point 0 and gives the hundredth edge.
    for (int i = 0; i < 100; ++i)
    {
        const double a = 2.0 * 3.14159265358979 * i / 100.0;
        const double r = (i % 2) ? 1400.0 : 1000.0;
        op->addPoint(float(1024.0 + r * std::cos(a)), float(778.0 + r * std::sin(a)));
    }
    op->closeContour();
    measure(state, [&](IM_Img *result, IM_Img *source) { return op->execute(result, {source}); });
    IM_Op::decRef(op);
    IM_Op::stop();
}

void
meshWarp(benchmark::State &state, bool bilinear)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    // The map is one pixel larger than the frame on every side: x runs from -1 to 2048 and y from
    // -1 to 1556.
    IM_Img *mesh = IM_Img::create(IM_ImgDesc(IM_Region(2050, 1558, -1, -1), IM_BitDepth::FLOAT32, 2),
                                  "mesh");
    for (int y = mesh->getY(); y <= mesh->getTopY(); ++y)
    {
        // Rows are addressed by their window coordinate, which starts at -1 here, and p then moves
        // two floats for each x.
        float *p = static_cast<float *>(mesh->getLineAddr(y));
        for (int x = mesh->getX(); x <= mesh->getLastX(); ++x, p += 2)
        {
            // The map holds absolute positions, not offsets: each is the pixel's own place moved
            // by at most 12 pixels in x and 9 in y. Pixel (100, 0) gets (100, 2.41), as the sine
            // of 0 is 0 and 9 times the cosine of 1.3 is about 2.41.
            p[0] = float(x) + 12.0f * std::sin(float(y) * 0.01f);
            p[1] = float(y) + 9.0f * std::cos(float(x) * 0.013f);
        }
    }
    IM_MeshWarp *op = new IM_MeshWarp;
    op->setBilinear(bilinear);
    // The map goes in as the second input, after the frame. The lambda holds it by reference, so
    // it is deleted only after measure has returned.
    measure(state, [&](IM_Img *result, IM_Img *source) { return op->execute(result, {source, mesh}); });
    IM_Op::decRef(op);
    delete mesh;
    IM_Op::stop();
}

void
featureWarp(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    const IM_ImgDesc desc(IM_Region(2048, 1556), IM_BitDepth::FLOAT32, 2);
    IM_Img *map = IM_Img::create(desc, "map");
    IM_Img *copy = IM_Img::create(desc, "copy");
    // The fixed seed gives repeated runs of one build the same 50 point pairs, so their times can
    // be compared.
    std::mt19937 rng(50);
    // Results stay 20 pixels inside the frame because a source may lie up to 20 away on each axis:
    // 20 - 20 is column 0 and 2027 + 20 is column 2047, the last one; 1535 + 20 is row 1555.
    std::uniform_real_distribution<float> ux(20.0f, 2027.0f), uy(20.0f, 1535.0f), ud(-20.0f, 20.0f);
    std::vector<IM_FeatureWarp::Position> sources, results;
    for (int i = 0; i < 50; ++i)
    {
        results.emplace_back(ux(rng), uy(rng));
        sources.emplace_back(results.back().first + ud(rng), results.back().second + ud(rng));
    }
    IM_FeatureWarp *op = new IM_FeatureWarp;
    op->setRegion(desc.getWindow());
    op->setPoints(sources, results);
    // The map has two floats per pixel, so this memcpy moves 2048 x 1556 x 8 = 25,493,504 bytes,
    // half of what the frame's copy moves in the other benchmarks here.
    MemcpyJob job(copy, map);
    double seconds = 0, copySeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        ok = op->execute(map, {}) && ok;
        benchmark::ClobberMemory();
        double t = std::chrono::duration<double>(Clock::now() - t0).count();
        seconds += t;
        copySeconds += job.run();
        state.SetIterationTime(t);
    }
    if (!ok)
        state.SkipWithError("the solve failed");
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / double(state.iterations());
    state.counters["ratio"] = copySeconds > 0 ? seconds / copySeconds : 0.0;
    state.counters["workers"] = allCores();
    IM_Op::decRef(op);
    delete copy;
    delete map;
    IM_Op::stop();
}

} // namespace

static void BM_FeatureWarpSolve50(benchmark::State &state)
{
    featureWarp(state);
}
// The count is fixed at three solves, so the means rest on three samples; the other benchmarks
// here repeat until their summed operation time reaches a second.
BENCHMARK(BM_FeatureWarpSolve50)->UseManualTime()->Iterations(3);

static void BM_Polygon100Edges(benchmark::State &state)
{
    polygon(state);
}
BENCHMARK(BM_Polygon100Edges)->UseManualTime()->MinTime(1.0);

static void BM_MeshWarpBilinear(benchmark::State &state)
{
    meshWarp(state, true);
}
BENCHMARK(BM_MeshWarpBilinear)->UseManualTime()->MinTime(1.0);

static void BM_MeshWarpPoint(benchmark::State &state)
{
    meshWarp(state, false);
}
BENCHMARK(BM_MeshWarpPoint)->UseManualTime()->MinTime(1.0);
