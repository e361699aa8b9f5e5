// The estimation state: engine defaults, frame records, the pyramid's
// levels and the arrays initptr lays out; and the threaded stages.

#include "FMTestSupport.h"

#include "FM_Driver.h"
#include "FM_State.h"
#include "UT_ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>

using namespace fmtest;

namespace
{
class FMState : public Fixture
{
};

TEST_F(FMState, EngineDefaultsAndRecords)
{
    AnalysisPtr a(new FM_Analysis);
    a->engine().nh = 9;
    setEngineDefaults(*a);
    const FM_Engine &e = a->engine();
    EXPECT_EQ(e.nh, 0);
    EXPECT_EQ(e.nlv, 7);
    EXPECT_EQ(e.rho, 2);
    EXPECT_EQ(e.nfl, 1);
    EXPECT_EQ(e.nspa, 2);
    EXPECT_EQ(e.oneChannel, 1);
    EXPECT_FLOAT_EQ(e.smfac, 1.7320508f);
    ASSERT_EQ(e.tau.size(), 3u);
    EXPECT_EQ(e.tau[0], 4.0f);
    EXPECT_EQ(e.tau[1], 0.0f);

    // One record per sequence position and layer, one share record per
    // share, nop optf records each linked back to its own block.
    a->setShareCount(3);
    ASSERT_TRUE(allocFrameRecords(*a, 3, 2, 1, 1, 5, 7));
    FM_State &st = a->state();
    EXPECT_EQ(st.imgd.size(), 5u);
    EXPECT_EQ(st.imgd[4].lvd.size(), 7u);
    ASSERT_EQ(st.arsd.size(), 2u);
    EXPECT_EQ(st.arsd[1].optf, &st.optf[1]);
    EXPECT_EQ(st.arsd[1].thwd.size(), 3u);
    EXPECT_EQ(st.optf[0].derm.size(), 3u);
    EXPECT_FALSE(allocFrameRecords(*a, 0, 2, 1, 1, 5, 7));
}

TEST_F(FMState, PyramidFactors)
{
    const int expected[7][2] = {{1, 1}, {1, 2}, {2, 2}, {2, 4}, {4, 4}, {4, 8}, {8, 8}};
    for (int lv = 0; lv < 7; ++lv)
    {
        int b, c;
        pyramidFactors(7, lv, b, c);
        EXPECT_EQ(b, expected[lv][0]) << lv;
        EXPECT_EQ(c, expected[lv][1]) << lv;
    }
    int b, c;
    pyramidFactors(5, 4, b, c);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 4);
}

TEST_F(FMState, FilmFrameKeepsSevenLevels)
{
    AnalysisPtr a(new FM_Analysis);
    ASSERT_EQ(layOut(*a, 1920, 1080), 0);
    const FM_Engine &e = a->engine();
    EXPECT_EQ(e.nlv, 7);
    EXPECT_EQ(e.nh, 241);
    EXPECT_EQ(e.nv, 137);
    EXPECT_EQ(e.nnd, 241u * 137u + 1u);
    EXPECT_EQ(e.npx, 1920u * 1080u);
    const FM_ImgData &f = a->state().imgd[0];
    const FM_LevelData &top = f.lvd[6];
    EXPECT_EQ(top.ki, 96);
    EXPECT_EQ(top.kj, 96);
    EXPECT_EQ(top.factor, 8);
    EXPECT_EQ(top.colOffset, -48);
    // The coarsest level's margins are zero.
    EXPECT_EQ(e.rho * top.colOffset + top.ki - f.ic, 0);
    EXPECT_EQ(f.marginX, 0);
    // Levels follow each other in the all-level arrays.
    size_t offset = 0;
    for (int lv = 6; lv >= 0; --lv)
    {
        EXPECT_EQ(size_t(f.lvd[size_t(lv)].offset), offset) << lv;
        EXPECT_DOUBLE_EQ(f.lvd[size_t(lv)].scale, std::pow(std::sqrt(2.0), lv));
        offset += levelLatticePoints(f.lvd[size_t(lv)]);
    }
    EXPECT_EQ(e.npl, offset);
    // Node positions and the initial motion.
    FM_State &st = a->state();
    EXPECT_FLOAT_EQ(st.xnd()[1 + 240], 240 * e.tau[0]);
    EXPECT_FLOAT_EQ(st.ynd()[1 + 241 * 136], 136 * e.tav[0]);
    EXPECT_EQ(st.arsd[1].avh[5], 0.0f);
    // Every channel of a frame shares the first channel's labels.
    EXPECT_EQ(st.derm[0]->fk, st.derm[0]->fkStore.data());
    EXPECT_EQ(st.derm[0]->fg.size(), e.npx);
    EXPECT_EQ(st.derm[0]->gg.length(), e.npl);
}

TEST_F(FMState, SmallFramesLoseLevels)
{
    AnalysisPtr a(new FM_Analysis);
    ASSERT_EQ(layOut(*a, 200, 200), 0);
    EXPECT_EQ(a->engine().nlv, 5);
    int b, c;
    pyramidFactors(5, 4, b, c);
    EXPECT_EQ(a->state().imgd[0].lvd[4].factor, c);

    // Too small for any level.
    AnalysisPtr tiny(new FM_Analysis);
    EXPECT_EQ(layOut(*tiny, 20, 20), -1);
}

TEST_F(FMState, LevelSizeCases)
{
    AnalysisPtr a(new FM_Analysis);
    ASSERT_TRUE(allocFrameRecords(*a, 1, 2, 1, 1, 2, 7));
    FM_ImgData &f = a->state().imgd[0];
    f.width = 200;
    f.height = 1080;
    // Too coarse across, then down.
    EXPECT_EQ(levelSize(*a, f, 0, 0, 4, 4, 8, 6, 0), -1);
    f.width = 1080;
    f.height = 200;
    EXPECT_EQ(levelSize(*a, f, 0, 0, 4, 4, 8, 6, 0), -2);
    // The coarsest level sets the margin origin; a finer level's margin is
    // measured from it.
    f.width = f.height = 1080;
    ASSERT_EQ(levelSize(*a, f, 0, 0, 4, 4, 8, 6, 0), 0);
    EXPECT_EQ(f.marginX, 0);
    ASSERT_EQ(levelSize(*a, f, 0, 0, 4, 4, 2, 2, 4), 0);
    EXPECT_EQ(f.lvd[2].ki, 24);
    EXPECT_EQ(f.lvd[2].colOffset, -12);
    EXPECT_EQ(f.lvd[2].xExtent, 2 * ((1080 - 12 * 2 * 2 - 1) / 4) + 1);
    EXPECT_EQ(f.paddedWidth, 1080);
}

TEST_F(FMState, QuincunxLatticePoints)
{
    FM_LevelData level;
    level.xExtent = 17;
    level.yExtent = 9;
    level.step = 4;
    level.factor = 8;
    EXPECT_EQ(levelLatticePoints(level), 8u);
    level.factor = 4;
    EXPECT_EQ(levelLatticePoints(level), 15u);
}

TEST_F(FMState, DifferentFramesAndRepeatedCalls)
{
    AnalysisPtr a(new FM_Analysis);
    ASSERT_EQ(layOut(*a, 640, 480), 0);
    FM_State &st = a->state();
    const float *vectors = st.arsd[0].avh;
    const uint16_t *plane = st.derm[0]->fg.data();
    // A second pair reuses the arrays.
    st.arsd[0].avh[3] = 7.0f;
    ASSERT_EQ(initptr(*a, false), 0);
    EXPECT_EQ(st.arsd[0].avh, vectors);
    EXPECT_EQ(st.derm[0]->fg.data(), plane);
    EXPECT_EQ(st.arsd[0].avh[3], 0.0f);
    // Frames of another size do not pair.
    st.imgd[1].width = 600;
    EXPECT_EQ(initptr(*a, false), 3);
    st.imgd[1].width = 640;
    st.imgd[1].height = 470;
    EXPECT_EQ(initptr(*a, false), 4);
}

// An array reads zero when made, whether from the heap or mapped on its own,
// also where it is made again over an array that was written; moved, it
// keeps its memory.
TEST_F(FMState, ArraysAreZeroWhenMade)
{
    // Under the address checker both come from the heap.
    const size_t mapped = std::min(FM::theMappedBytes, size_t(4) << 20);
    const size_t kept = std::min(FM::theKeptMappedBytes, size_t(256) << 10);
    struct Case
    {
        size_t count, mappedFrom;
    };
    // Heap, mapped, and the sizes of kept arrays: one mapped, one from the
    // heap below the kept arrays' limit.
    const Case cases[] = {{1000, FM::theMappedBytes},
                          {mapped / sizeof(float) + 5, FM::theMappedBytes},
                          {kept / sizeof(float) + 5, FM::theKeptMappedBytes},
                          {kept / sizeof(float) / 2, FM::theKeptMappedBytes}};
    for (const Case &c : cases)
    {
        const size_t count = c.count;
        FM_Array<float> a;
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(a.allocate(count, c.mappedFrom));
            ASSERT_EQ(a.size(), count);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(a.data()) % FM::theAlignment, 0u);
            size_t nonzero = 0;
            for (size_t i = 0; i < count; ++i)
                nonzero += a[i] != 0.0f;
            EXPECT_EQ(nonzero, 0u) << count << " round " << round;
            memset(a.data(), 0xff, a.bytes());
        }
        float *p = a.data();
        FM_Array<float> b(std::move(a));
        EXPECT_TRUE(a.empty());
        EXPECT_EQ(b.data(), p);
        a = std::move(b);
        EXPECT_EQ(a.data(), p);
        EXPECT_TRUE(std::isnan(a[count - 1]));
    }
}

// Stages: every share runs once, whatever the number of workers.
struct ShareLog
{
    std::vector<std::atomic<int>> runs;
    std::vector<double> sums;
};

bool
sumShare(FM_StageJob &job)
{
    auto *log = static_cast<ShareLog *>(job.stage->params);
    log->runs[size_t(job.share)].fetch_add(1);
    // A partial sum of a share's own elements of a fixed series.
    double sum = 0;
    for (int i = job.share; i < 1000; i += job.stage->shares)
        sum += 1.0 / (1.0 + i);
    log->sums[size_t(job.share)] = sum;
    return job.share != 3; // a share's result does not fail the stage
}

class FMStageThreads : public Fixture
{
};

TEST_F(FMStageThreads, SharesAreIndependentOfWorkers)
{
    std::vector<double> reference;
    for (int workers : {1, 3, 8})
    {
        IM_Op::stop();
        ASSERT_TRUE(IM_Op::start(workers));
        AnalysisPtr a(new FM_Analysis);
        EXPECT_EQ(a->getShareCount(), FM_ANALYSIS_SHARES);
        a->setShareCount(5);
        ASSERT_TRUE(allocFrameRecords(*a, 1, 2, 1, 1, 2, 7));
        ShareLog log;
        log.runs = std::vector<std::atomic<int>>(5);
        log.sums.assign(5, 0.0);
        a->stage().params = &log;
        ASSERT_TRUE(a->runStage(a->stage(), sumShare)) << workers;
        for (int s = 0; s < 5; ++s)
            EXPECT_EQ(log.runs[size_t(s)].load(), 1) << workers << " " << s;
        EXPECT_EQ(a->stage().shares, 5);
        EXPECT_EQ(a->stage().op, a.get());
        // Partial sums added from the last share to the first.
        double total = 0;
        for (int s = 4; s >= 0; --s)
            total += log.sums[size_t(s)];
        if (reference.empty())
            reference.push_back(total);
        EXPECT_EQ(total, reference[0]) << workers;
    }
}

// Phased stages: every task runs once, after the whole phase before it.
const int thePhases = 7;
const int theShares = 5;

struct PhaseLog
{
    std::atomic<int> runs[thePhases][theShares];
    std::atomic<int> done[thePhases];
    std::atomic<int> early{0};
    double value[thePhases][theShares];
    int failing = -1; // the phase whose share 2 fails
};

bool
phaseTask(FM_StageJob &job)
{
    auto *log = static_cast<PhaseLog *>(job.stage->params);
    const int p = job.phase, s = job.share;
    log->runs[p][s].fetch_add(1);
    if (p > 0 && log->done[p - 1].load() != theShares)
        log->early.fetch_add(1);
    // Some tasks are slow, so that threads overtake each other.
    if ((p + s) % 3 == 0)
    {
        volatile double spin = 0;
        for (int i = 0; i < 20000; ++i)
            spin = spin + 1.0;
    }
    // Each value needs every value of the phase before.
    double v = s;
    if (p > 0)
        for (int t = theShares - 1; t >= 0; --t)
            v += 0.5 * log->value[p - 1][t] + 1.0 / (1.0 + t);
    log->value[p][s] = v;
    log->done[p].fetch_add(1);
    return !(p == log->failing && s == 2);
}

void
clearLog(PhaseLog &log, int failing)
{
    for (int p = 0; p < thePhases; ++p)
    {
        log.done[p] = 0;
        for (int s = 0; s < theShares; ++s)
        {
            log.runs[p][s] = 0;
            log.value[p][s] = 0.0;
        }
    }
    log.early = 0;
    log.failing = failing;
}

TEST_F(FMStageThreads, PhasesRunInOrderWhateverTheWorkers)
{
    double reference = -1.0;
    for (int workers : {1, 3, 8})
        for (bool pooled : {true, false})
        {
            IM_Op::stop();
            ASSERT_TRUE(IM_Op::start(workers));
            AnalysisPtr a(new FM_Analysis);
            a->setShareCount(theShares);
            ASSERT_TRUE(allocFrameRecords(*a, 1, 2, 1, 1, 2, 7));
            PhaseLog log;
            for (int round = 0; round < 3; ++round)
            {
                clearLog(log, round == 2 ? 4 : -1);
                FM_StageRecord stage;
                stage.params = &log;
                const bool ok = a->runPhases(stage, phaseTask, thePhases, pooled);
                EXPECT_EQ(ok, round != 2) << workers << " " << pooled;
                EXPECT_EQ(log.early.load(), 0) << workers << " " << pooled;
                for (int p = 0; p < thePhases; ++p)
                    for (int s = 0; s < theShares; ++s)
                        EXPECT_EQ(log.runs[p][s].load(), 1) << workers << " " << p << " " << s;
                if (reference < 0.0)
                    reference = log.value[thePhases - 1][0];
                EXPECT_EQ(log.value[thePhases - 1][0], reference) << workers << " " << pooled;
            }
        }
}

bool
countStep(FM_StageJob &job)
{
    static_cast<PhaseLog *>(job.stage->params)->runs[job.phase][job.share].fetch_add(1);
    return true;
}

TEST_F(FMStageThreads, StepsRunOnceOrPerShare)
{
    AnalysisPtr a(new FM_Analysis);
    a->setShareCount(theShares);
    ASSERT_TRUE(allocFrameRecords(*a, 1, 2, 1, 1, 2, 7));
    PhaseLog log;
    clearLog(log, -1);
    const FM_Step steps[] = {{countStep, false}, {countStep, true}, {countStep, false}};
    FM_StageRecord stage;
    stage.params = &log;
    stage.data = &a->state().arsd[0];
    ASSERT_TRUE(a->runSteps(stage, steps, 3));
    for (int s = 0; s < theShares; ++s)
    {
        EXPECT_EQ(log.runs[0][s].load(), 1) << s;
        EXPECT_EQ(log.runs[1][s].load(), s == 0 ? 1 : 0) << s;
        EXPECT_EQ(log.runs[2][s].load(), 1) << s;
    }
    EXPECT_EQ(stage.steps, nullptr);
}

TEST_F(FMStageThreads, NoPoolFails)
{
    AnalysisPtr a(new FM_Analysis);
    IM_Op::stop();
    ShareLog log;
    log.runs = std::vector<std::atomic<int>>(1);
    log.sums.assign(1, 0.0);
    a->stage().params = &log;
    EXPECT_FALSE(a->runStage(a->stage(), sumShare));
    ASSERT_TRUE(IM_Op::start(2));
}

} // namespace
