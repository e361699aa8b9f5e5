// One 2048x1556 3-channel in-between frame synthesised at t = 0.5 along a
// smooth field of real motion (rotation, zoom and a drift of a few pixels),
// cut into one band per worker of the pool as the interpolation does: per
// band the node vectors expanded into both frames' dense planes, both
// splats with their hole filling, and the warp and blend. Timed beside a
// memcpy of a 2048x1556 float RGBA image split over the same pool; the
// counter "ratio" is the synthesis time over the copy's. The second
// benchmark makes the frame from four motion-blur samples (four syntheses,
// one expansion).

#include "IMBenchUtil.h"

#include "FM_BandSynth.h"
#include "IM_Img.h"
#include "UT_ErrorMgr.h"
#include "UT_ThreadPool.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;
using IMBench::seconds;

namespace
{
const int W = 2048, H = 1556, C = 3, RHO = 2, NH = 129, NV = 98;
const int MARGIN = 8; // rows above and below a band: more than the vertical motion

// The node field of the pair, in units of rho.
struct NodeField
{
    float hs = 1, vs = 1, vscale = 1;
    std::vector<float> avh, avv;
    NodeField() : avh(NH * NV), avv(NH * NV)
    {
        const float tau = float(W - 1) / float(RHO * (NH - 1));
        const float tav = float(H - 1) / float(RHO * (NV - 1));
        FManalysisPixelSize(W, H, RHO, NH, NV, tau, tav, hs, vs);
        for (int j = 0; j < NV; ++j)
            for (int i = 0; i < NH; ++i)
            {
                const float x = float(i) / (NH - 1) - 0.5f, y = float(j) / (NV - 1) - 0.5f;
                avh[size_t(j) * NH + i] = (3.0f + 4.0f * y + 2.0f * x) / RHO;
                avv[size_t(j) * NH + i] = (1.0f - 4.0f * x + 2.0f * y) / RHO;
            }
        vscale = FMvectorScale(0, FMlargestNodeValue(avh.data(), avv.data(), avh.size()), hs, vs,
                               RHO);
    }
};

inline int16_t
texture(int c, int x, int y)
{
    return int16_t(4000 + 700 * c + 900 * std::sin(0.07 * x + 0.3 * c) * std::cos(0.05 * y));
}

// The planes of one band, made before the timing.
struct Band
{
    int top = 0, rows = 0, first = 0, extended = 0;
    std::vector<int16_t> m, p, out;
    std::vector<uint8_t> cm, cp, c0;
    std::vector<int16_t> vh[4], vv[4];
    FM_BandPlanes planes;
    FM_BlendTimes times;
    FM_BandWork work;

    void make(int top_, int rows_)
    {
        top = top_;
        rows = rows_;
        first = top - MARGIN;
        extended = rows + 2 * MARGIN;
        const size_t ext = size_t(W) * extended, own = size_t(W) * rows;
        m.resize(ext * C);
        p.resize(ext * C);
        out.resize(own * C);
        cm.assign(ext, 1);
        cp.assign(ext, 1);
        c0.assign(own, 1);
        for (int k = 0; k < 4; ++k)
        {
            vh[k].assign(k < 2 ? ext : own, 0);
            vv[k].assign(k < 2 ? ext : own, 0);
        }
        for (int c = 0; c < C; ++c)
            for (int y = 0; y < extended; ++y)
                for (int x = 0; x < W; ++x)
                {
                    const int fy = std::clamp(first + y, 0, H - 1);
                    m[(size_t(c) * extended + y) * W + x] = texture(c, x, fy);
                    p[(size_t(c) * extended + y) * W + x] = texture(c, x - 3, fy - 1);
                }
        FM_BandPlanes &b = planes;
        b.channels = C;
        b.rho = RHO;
        for (int c = 0; c < C; ++c)
        {
            b.m.planes[c] = m.data() + size_t(c) * ext;
            b.p.planes[c] = p.data() + size_t(c) * ext;
            b.out.planes[c] = out.data() + size_t(c) * own;
        }
        b.m.bytes = cm.data();
        b.p.bytes = cp.data();
        b.m.w = b.p.w = W;
        b.m.h = b.p.h = extended;
        b.m.dy = b.p.dy = MARGIN;
        b.vm = {vh[0].data(), vv[0].data(), 0, -MARGIN, W, extended};
        b.vp = {vh[1].data(), vv[1].data(), 0, -MARGIN, W, extended};
        b.out.bytes = c0.data();
        b.out.w = W;
        b.out.h = rows;
        b.carried = {vh[2].data(), vv[2].data(), vh[3].data(), vv[3].data(), c0.data(), W, rows};
        b.times = &times;
    }

    void expand(const NodeField &f)
    {
        planes.vscale = f.vscale;
        expandNodeVectors(cm.data(), f.avh.data(), f.avv.data(), vh[0].data(), vv[0].data(),
                          f.vscale, RHO, NH, NV, W, H, f.hs, f.vs, 0, first, W, extended, 1);
        expandNodeVectors(cp.data(), f.avh.data(), f.avv.data(), vh[1].data(), vv[1].data(),
                          f.vscale, RHO, NH, NV, W, H, f.hs, f.vs, 0, first, W, extended, 1);
    }
};

// One frame on the pool, band k on worker k.
class SynthJob : public UT_MultiThreaded
{
public:
    SynthJob(const NodeField &field, std::vector<Band> &bands, std::vector<float> times)
        : myField(field), myBands(bands), myTimes(std::move(times))
    {
    }
    bool doWork(int threadIndex) override
    {
        Band &b = myBands[size_t(threadIndex)];
        b.expand(myField);
        for (float t : myTimes)
            FMsynthesiseBand(b.planes, t, b.work);
        return true;
    }

private:
    const NodeField &myField;
    std::vector<Band> &myBands;
    std::vector<float> myTimes;
};

void
runFrame(benchmark::State &state, std::vector<float> times)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    const int n = std::max(pool->getNumThreads(), 1);
    const int bandRows = (H + n - 1) / n;
    NodeField field;
    std::vector<Band> bands(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        bands[size_t(k)].make(k * bandRows, std::max(std::min(bandRows, H - k * bandRows), 1));
    SynthJob job(field, bands, times);

    IM_Img *src = IM_Img::create(IMBench::filmDesc(4), "bench");
    IM_Img *dst = IM_Img::create(IMBench::filmDesc(4), "bench");
    IMBench::fillRamp(src);
    MemcpyJob copy(dst, src);
    double synthSeconds = 0, copySeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        pool->run(&job);
        benchmark::ClobberMemory();
        Clock::time_point t1 = Clock::now();
        copySeconds += copy.run();
        synthSeconds += seconds(t0, t1);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["workers"] = n;
    state.counters["samples"] = double(times.size());
    state.counters["copy_ms"] = copySeconds * 1e3 / double(state.iterations());
    state.counters["ratio"] = synthSeconds / copySeconds;
    delete src;
    delete dst;
    IM_Op::stop();
}
} // namespace

static void
BM_SynthesiseFrame(benchmark::State &state)
{
    runFrame(state, {0.5f});
}
BENCHMARK(BM_SynthesiseFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

static void
BM_SynthesiseFrameMotionBlur4(benchmark::State &state)
{
    runFrame(state, {0.35f, 0.45f, 0.55f, 0.65f});
}
BENCHMARK(BM_SynthesiseFrameMotionBlur4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);
