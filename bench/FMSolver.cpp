// The conjugate-gradient solve of the motion analysis' linear system over
// the finest node lattice of a 2048x1556 frame (257 x 195 nodes, two
// sequence positions, ten iterations), on the whole lattice and on one
// with holes (a layer that leaves out a block and scattered nodes), on one
// worker and on four. Each run is timed with the runs of eight nodes
// solved together and with every node solved on its own (the one-node
// code, the reference); the counter "ratio" is the first time over the
// second.

#include "IMBenchUtil.h"

#include "FM_Analysis.h"
#include "FM_NodeLists.h"
#include "FM_Solver.h"
#include "FM_SolverPrivate.h"
#include "FM_State.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

using IMBench::Clock;
using IMBench::seconds;

namespace
{
struct OpRelease
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};
typedef std::unique_ptr<FM_Analysis, OpRelease> AnalysisPtr;

const int NH = 257, NV = 195;

// The system of both positions; nodes in holes belong to another layer.
struct SolverSystem
{
    AnalysisPtr a;
    FM_Block<float> arrays;
    FM_Block<uint8_t> flags;

    bool build(int shares, bool holes)
    {
        a.reset(new FM_Analysis);
        a->setShareCount(shares);
        setEngineDefaults(*a);
        if (!allocFrameRecords(*a, 1, 2, 1, 1, 2, 1))
            return false;
        FM_Engine &e = a->engine();
        e.nh = NH;
        e.nv = NV;
        e.nnd = size_t(NH * NV + 1);
        e.nsp = 2;
        if (!arrays.allocate(2 * FM_SHARED_ARRAYS, e.nnd) ||
            !flags.allocate(4, (e.nnd + 3) / 4 * 4))
            return false;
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
                const int x = int(k - 1) % NH, y = int(k - 1) / NH;
                const bool block = x >= 60 && x < 140 && y >= 50 && y < 120;
                const bool out = holes && (block || (x * 7 + y * 13) % 41 == 0);
                entry.thwd[0]->flga[k] = entry.thwd[0]->flgb[k] = out ? 2 : 1;
                const float w = 1.0f + 0.1f * float((x * 7 + y * 3 + s) % 5);
                float *const *c = entry.shared;
                c[FM_DGUU][k] = 10.0f * w;
                c[FM_DGUV][k] = 0.5f;
                c[FM_DGVV][k] = 9.0f * w;
                const float det = c[FM_DGUU][k] * c[FM_DGVV][k] - 0.25f;
                c[FM_PCUU][k] = c[FM_DGVV][k] / det;
                c[FM_PCUV][k] = -0.5f / det;
                c[FM_PCVV][k] = c[FM_DGUU][k] / det;
                for (int d = 0; d < 4; ++d)
                {
                    c[FM_CPUU + 3 * d][k] = ((d % 2) ? -1.0f : -0.25f) * w;
                    c[FM_CPUV + 3 * d][k] = 0.1f * float((x + d) % 3 - 1);
                    c[FM_CPVV + 3 * d][k] = (d % 2) ? -1.0f : -0.25f;
                }
                c[FM_RHSU][k] = float(std::sin(0.01 * double(k)));
                c[FM_RHSV][k] = float(std::cos(0.013 * double(k)));
            }
            buildNodeLists(*a, entry, 1, 1, 1, 1);
        }
        return true;
    }

    // One solve from x = 0, in seconds.
    double solve()
    {
        for (int s = 0; s < 2; ++s)
            for (size_t k = 1; k < a->engine().nnd; ++k)
                a->state().arsd[size_t(s)].shared[FM_DVH][k] =
                    a->state().arsd[size_t(s)].shared[FM_DVV][k] = 0.0f;
        const Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(systemStage(*a, a->state().arsd[0], 10, 1));
        return seconds(t0, Clock::now());
    }
};
} // namespace

// Args: the workers (one share each), and 1 for the lattice with holes.
static void
BM_Solve(benchmark::State &state)
{
    UT_ErrorMgr::start();
    const int workers = int(state.range(0));
    IM_Op::start(workers);
    SolverSystem system;
    if (!system.build(workers, state.range(1) != 0))
    {
        state.SkipWithError("no memory for the system");
        IM_Op::stop();
        return;
    }
    double wide = 0, single = 0;
    for (auto _ : state)
    {
        fmSolverAllowWide(false);
        single += system.solve();
        fmSolverAllowWide(true);
        const double t = system.solve();
        wide += t;
        state.SetIterationTime(t);
    }
    state.counters["workers"] = workers;
    state.counters["single_us"] = single * 1e6 / double(state.iterations());
    state.counters["ratio"] = wide / single;
    system.a.reset();
    IM_Op::stop();
}
BENCHMARK(BM_Solve)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(100)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Args({4, 1});
