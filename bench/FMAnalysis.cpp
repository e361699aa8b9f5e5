// The motion analysis' own costs beside what they are built on: the
// dispatch of a stage that does nothing against an empty run of the
// engine's pool, and writing and reading back the vector file of a pair of
// 2048x1556 frames against write() and read() of the same bytes, into new
// files and over existing ones. Each
// counter "ratio" is the analysis' time over the reference's.

#include "IMBenchUtil.h"

#include "FM_Analysis.h"
#include "FM_Driver.h"
#include "FM_State.h"
#include "FM_VectorFile.h"
#include "IM_Unary.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using IMBench::allCores;
using IMBench::Clock;
using IMBench::seconds;

namespace
{
class EmptyOp : public IM_Unary
{
public:
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    bool processLines(int, int) override { return true; }
};

bool
emptyStage(FM_StageJob &)
{
    return true;
}

struct OpRelease
{
    void operator()(IM_Op *op) const { IM_Op::decRef(op); }
};

void
startFiles()
{
    static bool started = UT_ErrorMgr::start() &&
                          PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER,
                                              PI_PluginMgr::FileList()) &&
                          PI_BuiltIns::start();
    (void)started;
}
} // namespace

static void
BM_EmptyStage(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    std::unique_ptr<FM_Analysis, OpRelease> analysis(new FM_Analysis);
    allocFrameRecords(*analysis, 1, 2, 1, 1, 2, 7);
    EmptyOp op;
    double stageSeconds = 0, runSeconds = 0;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        benchmark::DoNotOptimize(analysis->runStage(analysis->stage(), emptyStage));
        Clock::time_point t1 = Clock::now();
        benchmark::DoNotOptimize(IM_Op::runThreaded(&op));
        Clock::time_point t2 = Clock::now();
        stageSeconds += seconds(t0, t1);
        runSeconds += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["workers"] = allCores();
    state.counters["run_us"] = runSeconds * 1e6 / double(state.iterations());
    state.counters["ratio"] = stageSeconds / runSeconds;
    analysis.reset();
    IM_Op::stop();
}
BENCHMARK(BM_EmptyStage)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);

static void
BM_VectorFileRoundTrip(benchmark::State &state)
{
    startFiles();
    IM_Op::start(allCores());
    char dir[] = "/tmp/fmbenchXXXXXX";
    if (!mkdtemp(dir))
    {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::string file = std::string(dir) + "/vec.cimf";
    const std::string plain = std::string(dir) + "/plain";
    std::unique_ptr<FM_Analysis, OpRelease> a(new FM_Analysis);
    a->setVectorPath((std::string(dir) + "/vec.$F.cimf").c_str(), "filemanager");
    setEngineDefaults(*a);
    FM_Engine &e = a->engine();
    e.nch = 1;
    allocFrameRecords(*a, 1, e.nspa, e.nop, e.nfl, 2, e.nlv);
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
    {
        state.SkipWithError("layout failed");
        return;
    }
    a->state().imgd[0].vectorPath = file.c_str();
    for (FM_ArsData &r : a->state().arsd)
        for (size_t n = 1; n < e.nnd; ++n)
            r.avh[n] = r.avv[n] = float(n % 97) * 0.125f;

    // The same bytes through the plain calls.
    writeVectorFile(*a, 0, 1);
    FILE *in = fopen(file.c_str(), "rb");
    std::vector<char> bytes;
    if (in)
    {
        fseek(in, 0, SEEK_END);
        bytes.resize(size_t(ftell(in)));
        fseek(in, 0, SEEK_SET);
        if (fread(bytes.data(), 1, bytes.size(), in) != bytes.size())
            bytes.clear();
        fclose(in);
    }
    double fileSeconds = 0, plainSeconds = 0, writeSeconds = 0;
    bool ok = !bytes.empty();
    // Arg 1: every write replaces the file of the previous iteration, as a
    // second run over the same pairs does; arg 0: the files are new, as in a
    // first run.
    const bool replace = state.range(0) != 0;
    for (auto _ : state)
    {
        if (!replace)
        {
            unlink(file.c_str());
            unlink(plain.c_str());
        }
        Clock::time_point t0 = Clock::now();
        ok = writeVectorFile(*a, 0, 1) == 0 && ok;
        Clock::time_point tw = Clock::now();
        ok = rddtfl(*a, 0, 1) == 0 && ok;
        Clock::time_point t1 = Clock::now();
        writeSeconds += seconds(t0, tw);
        int fd = open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ok = fd >= 0 && write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ok;
        if (fd >= 0)
            close(fd);
        std::vector<char> back(bytes.size());
        fd = open(plain.c_str(), O_RDONLY);
        ok = fd >= 0 && read(fd, back.data(), back.size()) == ssize_t(back.size()) && ok;
        if (fd >= 0)
            close(fd);
        benchmark::DoNotOptimize(back.data());
        Clock::time_point t2 = Clock::now();
        fileSeconds += seconds(t0, t1);
        plainSeconds += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    if (!ok)
        state.SkipWithError("a write or read failed");
    state.counters["MB"] = double(bytes.size()) / 1e6;
    state.counters["write_ms"] = writeSeconds * 1e3 / double(state.iterations());
    state.counters["plain_ms"] = plainSeconds * 1e3 / double(state.iterations());
    state.counters["ratio"] = fileSeconds / plainSeconds;
    unlink(file.c_str());
    unlink(plain.c_str());
    rmdir(dir);
    a.reset();
    IM_Op::stop();
}
BENCHMARK(BM_VectorFileRoundTrip)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20)
    ->Arg(0)
    ->Arg(1);
