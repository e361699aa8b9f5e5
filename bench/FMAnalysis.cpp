// The motion analysis' own costs beside what they are built on: the
// dispatch of a stage that does nothing against an empty run of the
// engine's pool, and writing and reading back the vector file of a pair of
// 2048x1556 frames against write() and read() of the same bytes, into new
// files and over existing ones; and the analysis of one textured pair
// against a copy of a film-sized float image on the same pool. Each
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
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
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
                          PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                                                  PI_PluginMgr::IMAGEREADER,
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

namespace
{
// A textured 8-bit grey frame moved by (dx, dy) pixels.
bool
writeTexturedFrame(const std::string &path, int width, int height, double dx, double dy)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int r = 0; r < height; ++r)
    {
        for (int x = 0; x < width; ++x)
        {
            const double u = x - dx, v = r - dy;
            const double t = 128.0 + 50.0 * std::sin(u / 23.0) * std::cos(v / 17.0) +
                             30.0 * std::sin((u + 2.0 * v) / 9.0) + 20.0 * std::cos((3.0 * u - v) / 31.0);
            row[size_t(x)] = uint8_t(std::lround(std::min(255.0, std::max(0.0, t))));
        }
        TIFFWriteScanline(tif, row.data(), uint32_t(r), 0);
    }
    TIFFClose(tif);
    return true;
}
} // namespace

// One textured 2048x1556 pair analysed at the defaults on all cores, from
// reading the frames to writing the vector file, beside a copy of a
// 2048x1556 float RGBA image over the same pool.
static void
BM_AnalysePair(benchmark::State &state)
{
    startFiles();
    static bool tiff = [] {
        PI_PluginMgr::FileList files;
        files.emplace_back(VONK_PLUGIN_DIR "/tiff.so");
        return PI_PluginMgr::get()->initialize(files);
    }();
    if (!tiff)
    {
        state.SkipWithError("no tiff plug-in");
        return;
    }
    IM_Op::start(allCores());
    char dir[] = "/tmp/fmpairbenchXXXXXX";
    if (!mkdtemp(dir))
    {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::string base(dir);
    const int width = 2048, height = 1556;
    if (!writeTexturedFrame(base + "/src.0001.tif", width, height, 0.0, 0.0) ||
        !writeTexturedFrame(base + "/src.0002.tif", width, height, 3.25, -1.5))
    {
        state.SkipWithError("frames not written");
        return;
    }
    IM_ImgDesc desc = IMBench::filmDesc(4);
    desc.setBitDepth(IM_BitDepth::FLOAT32);
    IM_Img *from = IM_Img::create(desc, "bench");
    IM_Img *to = IM_Img::create(desc, "bench");
    IMBench::MemcpyJob copy(to, from);
    copy.run(); // the first copy would also time the pages' first touch
    double pairSeconds = 0, copySeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        std::unique_ptr<FM_Analysis, OpRelease> a(new FM_Analysis);
        a->setFrameRange(1, 2, (base + "/src.$F4.tif").c_str(), "filemanager", "", "");
        a->setVectorPath((base + "/vec.$F4.cimf").c_str(), "filemanager");
        Clock::time_point t0 = Clock::now();
        ok = a->execute(nullptr, {}) && ok;
        Clock::time_point t1 = Clock::now();
        pairSeconds += seconds(t0, t1);
        copySeconds += copy.run();
        state.SetIterationTime(seconds(t0, t1));
    }
    if (!ok)
        state.SkipWithError("analysis failed");
    const double n = double(state.iterations());
    state.counters["workers"] = allCores();
    state.counters["pair_s"] = pairSeconds / n;
    state.counters["copy_s"] = copySeconds / n;
    state.counters["ratio"] = pairSeconds / copySeconds;
    delete from;
    delete to;
    std::filesystem::remove_all(base);
    IM_Op::stop();
}
BENCHMARK(BM_AnalysePair)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
