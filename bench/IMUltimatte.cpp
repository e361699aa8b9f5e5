// The screen keyer (colour mode, no mattes), colour matching (every
// control off its neutral value) and screen correction (a clean plate of
// the foreground's window) on a 2048x1556 float RGBA frame on every core,
// the best of three runs each after a warm-up, timed beside a memcpy
// split over the same pool of as many bytes as each reads and writes
// (goal: each within 2x of its copy); the keyer with background below.

#include "IMBenchUtil.h"

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_Ultimatte.h"
#include "IM_UltimatteAE.h"
#include "IM_UltimatteGK.h"
#include "IM_UltimatteCC.h"
#include "IM_UltimatteCSC.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

namespace {

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;
using IMBench::bestOfThree;
using IMBench::seconds;

// A frame of greenish-blue screen with a foreground of varied colours.
IM_Img *
makeImage(unsigned seed)
{
    IM_Img *image = IM_Img::create(IMBench::filmDesc(4), "bench");
    float *f = static_cast<float *>(image->getData());
    size_t n = size_t(image->getDataSize()) / 4;
    for (size_t i = 0; i < n; ++i)
        f[i] = float(((i + seed) * 2654435761u) % 1000) * 0.001f;
    for (size_t i = 2; i < n; i += 4)
        f[i] = 0.5f + 0.5f * f[i];
    return image;
}

} // namespace

static void BM_UltimatteVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *fg = makeImage(0);
    IM_Img *screen = makeImage(7);
    IM_Img *result = makeImage(3);
    MemcpyJob copy(result, fg);

    IM_Ultimatte *key = new IM_Ultimatte;
    key->setBackingColor(0.1f, 0.2f, 0.9f);
    key->setMatteDensity(50);
    key->setDensity(100, 100, 100);
    key->setCleanUp(20);
    key->setCleanUpBalance(40);
    key->setLevelBalance(50);
    key->setShadowNoise(40);
    key->setWhiteBalance(55);
    key->setGrayBalance(45);
    key->setBlackBalance(50);
    key->setGate13(100);
    key->setVeil(50, 50, 50);
    IM_UltimatteCC *cc = new IM_UltimatteCC;
    cc->setLevel(90, 85, 75);
    cc->setGamma(60, 40, 55);
    cc->setBlack(45, 55, 52);
    cc->setSaturation(70, 90, 85);
    IM_UltimatteCSC *csc = new IM_UltimatteCSC;
    csc->setSampleColor(0.1f, 0.2f, 0.9f);
    csc->setMatteDensity(50);
    csc->setBlackGloss(5);

    struct Case
    {
        const char *name;
        std::function<bool()> run;
        double copies; // images of bytes read and written, in memcpys of one image
        double seconds;
    };
    Case cases[] = {
        {"keyer", [&] { return key->execute(result, {fg, nullptr, nullptr}); }, 1.0, 0},
        {"colour_matching", [&] { return cc->execute(result, {fg}); }, 1.0, 0},
        {"screen_correction", [&] { return csc->execute(result, {fg, screen}); }, 1.5, 0},
    };
    bool ok = copy.copy();
    for (Case &c : cases)
        ok = c.run() && ok;

    double copySeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        copySeconds += bestOfThree([&] { return copy.copy(); }, ok);
        for (Case &c : cases)
            c.seconds += bestOfThree(c.run, ok);
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    if (!ok)
        state.SkipWithError("a run failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    for (Case &c : cases)
    {
        state.counters[std::string(c.name) + "_ms"] = c.seconds * 1000.0 / n;
        state.counters[std::string(c.name) + "_ratio"] = c.seconds / (c.copies * copySeconds);
    }
    IM_Op::decRef(key);
    IM_Op::decRef(cc);
    IM_Op::decRef(csc);
    delete fg;
    delete screen;
    delete result;
    IM_Op::stop();
}
BENCHMARK(BM_UltimatteVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The keyer with background: foreground and background of the same
// window, no garbage matte, every pass and both smoothings on, with a
// foreground of 64-pixel opaque blocks on a transparent ground whose edges
// the passes repair. One run after a warm-up beside a pooled memcpy of as
// many bytes as it reads and writes (goal: within 5x).
static void BM_UltimatteAEVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *fg = makeImage(0);
    IM_Img *bg = makeImage(5);
    IM_Img *result = makeImage(3);
    {
        float *f = static_cast<float *>(fg->getData());
        const int w = fg->getWidth(), h = fg->getHeight();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                float *p = f + (size_t(y) * size_t(w) + size_t(x)) * 4;
                const float m = ((x / 64) ^ (y / 64)) & 1 ? 1.0f : 0.0f;
                p[0] *= m, p[1] *= m, p[2] *= m, p[3] = m;
            }
    }
    MemcpyJob copy(result, fg);
    IM_UltimatteAE *ae = new IM_UltimatteAE;
    ae->setPosition(20);
    ae->setWidth(5);
    ae->setCorrection(5);
    ae->setSmoothH(50);
    ae->setSmoothV(50);
    ae->setCorrectOn(true);
    ae->setHCorrectOn(true);
    ae->setHFineOn(true);
    ae->setVCorrectOn(true);
    ae->setSmoothOn(true);
    ae->setHSmoothOn(true);
    ae->setVSmoothOn(true);
    ae->setReferenceRegion(fg->getWindow());

    bool ok = copy.copy() && ae->execute(result, {fg, bg, nullptr});
    double copySeconds = 0, keySeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        Clock::time_point a = Clock::now();
        ok = copy.copy() && ok;
        copySeconds += seconds(a, Clock::now());
        a = Clock::now();
        ok = ae->execute(result, {fg, bg, nullptr}) && ok;
        keySeconds += seconds(a, Clock::now());
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    if (!ok)
        state.SkipWithError("a run failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    state.counters["keyer_background_ms"] = keySeconds * 1000.0 / n;
    // Foreground and background read, result written: one and a half
    // memcpys of one image.
    state.counters["keyer_background_ratio"] = keySeconds / (1.5 * copySeconds);
    IM_Op::decRef(ae);
    delete fg;
    delete bg;
    delete result;
    IM_Op::stop();
}
BENCHMARK(BM_UltimatteAEVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The screen-area filter on a frame whose left half is a noisy clean
// screen and right half foreground: the filter mode (goal: within 5x of a
// pooled memcpy of the bytes read and written) and the filter-area view
// (goal: within 2x). One run each after a warm-up.
static void BM_UltimatteGKVsMemcpy(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_Img *src = makeImage(0);
    IM_Img *result = makeImage(3);
    {
        float *f = static_cast<float *>(src->getData());
        const int w = src->getWidth(), h = src->getHeight();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                float *p = f + (size_t(y) * size_t(w) + size_t(x)) * 4;
                if (x < w / 2)
                {
                    p[0] = 0.1f + 0.02f * p[0];
                    p[1] = 0.2f + 0.02f * p[1];
                    p[2] = 0.9f - 0.02f * p[2];
                }
                else
                    p[2] *= 0.2f;
            }
    }
    MemcpyJob copy(result, src);
    IM_UltimatteGK *gk = new IM_UltimatteGK;
    gk->setSampleColor(0.1f, 0.2f, 0.9f);
    gk->setMatteDensity(50);
    gk->setScreenFilter(30, 30, 30);
    gk->setFilterOrphans(true);
    gk->setRegion(src->getWindow());
    IM_UltimatteGK *view = new IM_UltimatteGK;
    view->setSampleColor(0.1f, 0.2f, 0.9f);
    view->setMatteDensity(50);
    view->setScreenFilter(30, 30, 30);
    view->setShowFilterArea(true);
    view->setRegion(src->getWindow());

    bool ok = copy.copy() && gk->execute(result, {src}) && view->execute(result, {src});
    double copySeconds = 0, filterSeconds = 0, viewSeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        Clock::time_point a = Clock::now();
        ok = copy.copy() && ok;
        copySeconds += seconds(a, Clock::now());
        a = Clock::now();
        ok = gk->execute(result, {src}) && ok;
        filterSeconds += seconds(a, Clock::now());
        a = Clock::now();
        ok = view->execute(result, {src}) && ok;
        viewSeconds += seconds(a, Clock::now());
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(t0, Clock::now()));
    }
    if (!ok)
        state.SkipWithError("a run failed");
    double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = copySeconds * 1000.0 / n;
    state.counters["filter_ms"] = filterSeconds * 1000.0 / n;
    state.counters["view_ms"] = viewSeconds * 1000.0 / n;
    // Source read, result written: one memcpy of one image each.
    state.counters["filter_ratio"] = filterSeconds / copySeconds;
    state.counters["view_ratio"] = viewSeconds / copySeconds;
    IM_Op::decRef(gk);
    IM_Op::decRef(view);
    delete src;
    delete result;
    IM_Op::stop();
}
BENCHMARK(BM_UltimatteGKVsMemcpy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
