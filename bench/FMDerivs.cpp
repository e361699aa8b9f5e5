// The derivative pyramid of one channel of a 2048x1556 frame, level by
// level (kernels built, then the level filled), each beside a memcpy of a
// 2048x1556 float RGBA image split over the same pool: the counter "ratio"
// is the level's time over the copy's. And one run of the linearised
// system's solver (10 conjugate-gradient iterations, about 55 stage
// dispatches and their reductions) over a 241 x 137 node lattice, in
// microseconds per run. And the per-node stages of one level iteration on
// the finest node lattice of such a pair (both frames' derivatives made,
// the vectors a smooth field): the data stage (samples, residuals, robust
// weights, data terms) and the smoothness stage (pair energies, their sums,
// breaking energies), in microseconds per run on one worker or all.

#include "IMBenchUtil.h"

#include "FM_Analysis.h"
#include "FM_Data.h"
#include "FM_Derivs.h"
#include "FM_Driver.h"
#include "FM_NodeLists.h"
#include "FM_Smooth.h"
#include "FM_Solver.h"
#include "FM_State.h"
#include "IM_Img.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using IMBench::allCores;
using IMBench::Clock;
using IMBench::MemcpyJob;
using IMBench::seconds;

namespace
{
struct OpRelease
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
typedef std::unique_ptr<FM_Analysis, OpRelease> AnalysisPtr;

// An analysis laid out for a pair of film frames, the earlier frame's
// channel filled with a textured pattern below 1024.
bool
filmAnalysis(AnalysisPtr &a)
{
    a.reset(new FM_Analysis);
    setEngineDefaults(*a);
    FM_Engine &e = a->engine();
    e.nch = 1;
    if (!allocFrameRecords(*a, 1, e.nspa, e.nop, e.nfl, 2, e.nlv))
        return false;
    for (FM_ImgData &f : a->state().imgd)
    {
        f.width = 2048;
        f.height = 1556;
    }
    fitGrid(*a, 2048, 1556, 8);
    e.dgn = 4;
    a->allocChannelRecords();
    a->linkPair(0, 1);
    if (initptr(*a, false) != 0)
        return false;
    for (int f = 0; f < 2; ++f)
    {
        FM_OptFlow &o = a->state().optf[0];
        FM_DerData &ch = *(f == 0 ? o.derm : o.derp)[0];
        for (size_t i = 0; i < e.npx; ++i)
        {
            const double x = double(i % 2048) + 3.0 * f, y = double(i / 2048) - 1.5 * f;
            ch.fg[i] = uint16_t(512 + 300 * std::sin(0.05 * x) * std::cos(0.031 * y));
            ch.fk[i] = 1;
        }
    }
    return true;
}

// The finest level iterated, and both positions of the pair ready for its
// level iteration: the frames' derivatives, every node active, a smooth
// vector field, the settings levelIterate gives.
const int theIteratedLevel = 1;

bool
iterationScene(AnalysisPtr &a)
{
    if (!filmAnalysis(a))
        return false;
    FM_State &st = a->state();
    FM_Engine &e = st.engine;
    FM_OptFlow &o = st.optf[0];
    for (FM_ImgData *frame : {o.imgm, o.imgp})
    {
        std::vector<FM_DerData *> channels = {(frame == o.imgm ? o.derm : o.derp)[0]};
        if (!setDerivatives(*a, *frame, channels))
            return false;
    }
    FM_ArsData &base = st.arsd[0];
    for (int s = 0; s < e.nsp; ++s)
    {
        FM_ArsData &en = st.arsd[size_t(s) * size_t(e.nfl)];
        for (size_t k = 1; k < e.nnd; ++k)
        {
            en.thwd[0]->flga[k] = en.thwd[0]->flgb[k] = 1;
            en.avh[k] = 1.5f + float(std::sin(0.001 * double(k)));
            en.avv[k] = -0.75f + float(std::cos(0.0013 * double(k)));
            en.optf[0].arrays[FM_OPA][k] = 0.5f + 0.25f * float(std::sin(0.01 * double(k)));
        }
        en.lgain = 0.8f;
        en.brk2 = en.brk3 = 1.0f;
        buildNodeLists(*a, en, e.nbd, 1, 1, 1);
        en.layer = 1;
        en.nbd = e.nbd;
        en.cwt = e.cwt;
        en.swd = 0.2f;
        en.swh = en.swv = 0.25f;
        en.level = theIteratedLevel;
        en.lrow = en.lcol = 1;
    }
    base.nch = e.nch;
    for (int i = 0; i < 3; ++i)
        base.dataWeight[i] = 1.0f;
    st.lwt3 = st.lwt4 = 1.0;
    return attachIterArrays(*a, base) && smoothStage(*a, base);
}

// The stage: 0 the data stage, 1 the smoothness stage.
double
runIterationStage(FM_Analysis &a, int which, int n)
{
    FM_ArsData &base = a.state().arsd[0];
    Clock::time_point t0 = Clock::now();
    if (which == 0)
        dataStage(a, base, n);
    else
        smoothStage(a, base);
    return seconds(t0, Clock::now());
}
} // namespace

static void
BM_DerivativeLevel(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    const int lv = int(state.range(0));
    AnalysisPtr a;
    if (!filmAnalysis(a))
    {
        state.SkipWithError("layout failed");
        IM_Op::stop();
        return;
    }
    FM_ImgData &frame = a->state().imgd[0];
    FM_DerData &ch = *a->state().optf[0].derm[0];
    // setDerivatives' own preparation, once: the work copy of the samples.
    int16_t *work = a->state().derivWork.array(0);
    for (size_t i = 0; i < a->engine().npx; ++i)
        work[i] = int16_t(ch.fg[i]);

    IM_Img *src = IM_Img::create(IMBench::filmDesc(4), "bench");
    IM_Img *dst = IM_Img::create(IMBench::filmDesc(4), "bench");
    IMBench::fillRamp(src);
    MemcpyJob copy(dst, src);
    double levelSeconds = 0, copySeconds = 0;
    bool ok = true;
    FM_LevelData &level = frame.lvd[size_t(lv)];
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        ok = setder(*a, level) && levelDerivatives(*a, ch, frame, lv, 1) && ok;
        level.releaseKernels();
        Clock::time_point t1 = Clock::now();
        const double c = copy.run();
        levelSeconds += seconds(t0, t1);
        copySeconds += c;
        state.SetIterationTime(seconds(t0, t1));
    }
    if (!ok)
        state.SkipWithError("a level failed");
    state.counters["workers"] = allCores();
    state.counters["points"] = double(levelLatticePoints(level));
    state.counters["copy_ms"] = copySeconds * 1e3 / double(state.iterations());
    state.counters["ratio"] = levelSeconds / copySeconds;
    delete src;
    delete dst;
    a.reset();
    IM_Op::stop();
}
BENCHMARK(BM_DerivativeLevel)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->DenseRange(0, 6);

static void
BM_SystemStage(benchmark::State &state)
{
    UT_ErrorMgr::start();
    const int workers = state.range(1) > 0 ? int(state.range(1)) : allCores();
    IM_Op::start(workers);
    AnalysisPtr a(new FM_Analysis);
    setEngineDefaults(*a);
    allocFrameRecords(*a, 1, 2, 1, 1, 2, 1);
    FM_Engine &e = a->engine();
    // The finest node lattice of a 2048 x 1556 frame.
    e.nh = 257;
    e.nv = 195;
    e.nnd = size_t(e.nh * e.nv + 1);
    e.nsp = 2;
    FM_Block<float> arrays;
    FM_Block<uint8_t> flags;
    arrays.allocate(2 * FM_SHARED_ARRAYS, e.nnd);
    flags.allocate(4, (e.nnd + 3) / 4 * 4);
    for (int s = 0; s < 2; ++s)
    {
        FM_ArsData &entry = a->state().arsd[size_t(s)];
        for (int j = 0; j < FM_SHARED_ARRAYS; ++j)
            entry.shared[j] = arrays.array(size_t(s * FM_SHARED_ARRAYS + j));
        for (FM_ThreadData *t : entry.thwd)
        {
            t->flga = flags.array(size_t(2 * s));
            t->flgb = flags.array(size_t(2 * s + 1));
        }
        for (size_t k = 1; k < e.nnd; ++k)
        {
            entry.thwd[0]->flga[k] = entry.thwd[0]->flgb[k] = 1;
            entry.shared[FM_DGUU][k] = 10.0f;
            entry.shared[FM_DGVV][k] = 9.0f;
            entry.shared[FM_DGUV][k] = 0.5f;
            entry.shared[FM_PCUU][k] = 9.0f / 89.75f;
            entry.shared[FM_PCVV][k] = 10.0f / 89.75f;
            entry.shared[FM_PCUV][k] = -0.5f / 89.75f;
            for (int d = 0; d < 4; ++d)
            {
                entry.shared[FM_CPUU + 3 * d][k] = (d % 2) ? -1.0f : -0.25f;
                entry.shared[FM_CPVV + 3 * d][k] = (d % 2) ? -1.0f : -0.25f;
            }
            entry.shared[FM_RHSU][k] = float(std::sin(0.01 * double(k)));
            entry.shared[FM_RHSV][k] = float(std::cos(0.013 * double(k)));
        }
        buildNodeLists(*a, entry, 1, 1, 1, 1);
    }
    const int ncg = int(state.range(0));
    double total = 0;
    for (auto _ : state)
    {
        for (int s = 0; s < 2; ++s)
            for (size_t k = 1; k < e.nnd; ++k)
                a->state().arsd[size_t(s)].shared[FM_DVH][k] =
                    a->state().arsd[size_t(s)].shared[FM_DVV][k] = 0.0f;
        Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(systemStage(*a, a->state().arsd[0], ncg, 1));
        Clock::time_point t1 = Clock::now();
        total += seconds(t0, t1);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["workers"] = workers;
    state.counters["us_per_run"] = total * 1e6 / double(state.iterations());
    state.counters["stages"] = ncg > 0 ? 4 + 5 * ncg : 4;
    a.reset();
    IM_Op::stop();
}
// Args: ncg (0 runs the residual only) and the workers (0: one per core).
BENCHMARK(BM_SystemStage)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(200)
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Args({10, 4});

static void
BM_IterationStage(benchmark::State &state)
{
    UT_ErrorMgr::start();
    const int workers = state.range(1) > 0 ? int(state.range(1)) : allCores();
    IM_Op::start(workers);
    const int which = int(state.range(0));
    AnalysisPtr a;
    if (!iterationScene(a))
    {
        state.SkipWithError("layout failed");
        IM_Op::stop();
        return;
    }
    // Iteration 0 keeps the still frame's samples for the later ones.
    runIterationStage(*a, 0, 0);
    double total = 0;
    for (auto _ : state)
    {
        const double t = runIterationStage(*a, which, 1);
        total += t;
        state.SetIterationTime(t);
    }
    state.counters["workers"] = workers;
    state.counters["nodes"] = double(a->engine().nnd - 1);
    state.counters["us_per_run"] = total * 1e6 / double(state.iterations());
    a.reset();
    IM_Op::stop();
}
// Args: the stage (0 data, 1 smoothness) and the workers.
BENCHMARK(BM_IterationStage)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(100)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 3})
    ->Args({1, 3});
