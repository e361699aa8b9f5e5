// The interpolation's frame input and output beside what they are built
// on, on a 2048x1556 frame with every core: normalising an 8-bit RGB
// source to 16-bit film-log planes against a pooled memcpy of a float RGBA
// frame, and a float 3-channel partial sum written and read back through
// the "cdi" format against write() and read() of the same bytes. Each
// counter "ratio" is the interpolation's time over the reference's.

#include "IMBenchUtil.h"

#include "FM_Interp.h"
#include "IM_Img.h"
#include "IM_Read.h"
#include "IM_Write.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using IMBench::allCores;
using IMBench::Clock;
using IMBench::seconds;

namespace
{
const int theWidth = 2048, theHeight = 1556;

void
startFiles()
{
    static bool started = [] {
        bool ok = UT_ErrorMgr::start() &&
                  PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                          PI_PluginMgr::IMAGEREADER,
                                      PI_PluginMgr::FileList()) &&
                  PI_BuiltIns::start();
        PI_PluginMgr::FileList files;
        files.emplace_back(VONK_PLUGIN_DIR "/cdi.so");
        return ok && PI_PluginMgr::get()->initialize(files);
    }();
    (void)started;
}

// One pooled memcpy of a float RGBA film frame, in seconds.
double
memcpySeconds()
{
    std::unique_ptr<IM_Img> src(IM_Img::create(IMBench::filmDesc(4), "src"));
    std::unique_ptr<IM_Img> dst(IM_Img::create(IMBench::filmDesc(4), "dst"));
    IMBench::fillRamp(src.get());
    IMBench::MemcpyJob job(dst.get(), src.get());
    job.run();
    return job.run();
}
} // namespace

// An 8-bit linear RGB source made 16-bit film log (bit-depth remap and
// lin-to-log) and sliced into three planes.
static void
BM_NormaliseSource(benchmark::State &state)
{
    UT_ErrorMgr::start();
    IM_Op::start(allCores());
    IM_ImgDesc desc(IM_Region(theWidth, theHeight), IM_BitDepth::UINT8, 3);
    std::unique_ptr<IM_Img> source(IM_Img::create(desc, "source"));
    uint8_t *p = static_cast<uint8_t *>(source->getData());
    for (size_t i = 0, n = size_t(source->getDataSize()); i < n; ++i)
        p[i] = uint8_t(i * 7 % 251);
    std::vector<std::unique_ptr<FM_DerData>> records;
    std::vector<FM_DerData *> pointers;
    for (int c = 0; c < 3; ++c)
    {
        records.emplace_back(new FM_DerData);
        records.back()->fg.allocate(size_t(theWidth) * theHeight);
        pointers.push_back(records.back().get());
    }
    const int band[4] = {0, 0, theWidth, theHeight};
    const double reference = memcpySeconds();
    double total = 0;
    bool ok = true;
    for (auto _ : state)
    {
        std::unique_ptr<IM_Img> image(IM_Img::create(desc, "copy", false));
        memcpy(image->getData(), source->getData(), size_t(source->getDataSize()));
        Clock::time_point t0 = Clock::now();
        FM_SourceFrame frame;
        ok = prepareSourceFrame(std::move(image), frame) && ok;
        readSourceBand(frame, pointers.data(), band, 3, 0);
        const double t = seconds(t0, Clock::now());
        total += t;
        state.SetIterationTime(t);
    }
    if (!ok)
        state.SkipWithError("normalising failed");
    state.counters["workers"] = allCores();
    state.counters["memcpy_ms"] = reference * 1e3;
    state.counters["ratio"] = total / double(state.iterations()) / reference;
    IM_Op::stop();
}
BENCHMARK(BM_NormaliseSource)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// A float 3-channel partial sum written through the "cdi" format and read
// back raw, against write() and read() of its pixel bytes.
static void
BM_PartialSumRoundTrip(benchmark::State &state)
{
    startFiles();
    IM_Op::start(allCores());
    char dir[] = "/tmp/fminterpXXXXXX";
    if (!mkdtemp(dir))
    {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::string file = std::string(dir) + "/partial.cdi";
    const std::string plain = std::string(dir) + "/plain";
    IM_ImgDesc desc(IM_Region(theWidth, theHeight), IM_BitDepth::FLOAT32, 3);
    desc.setDataKind(IM_ImgDesc::LOG);
    std::unique_ptr<IM_Img> sums(IM_Img::create(desc, "sums"));
    float *f = static_cast<float *>(sums->getData());
    for (size_t i = 0, n = size_t(sums->getDataSize() / 4); i < n; ++i)
        f[i] = float(i % 261889);
    const size_t bytes = size_t(sums->getDataSize());
    double cdiSeconds = 0, plainSeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        Clock::time_point t0 = Clock::now();
        IM_Write *writer = new IM_Write;
        writer->setImgDesc(desc);
        ok = writer->setFileName(file.c_str(), "cdi", "filemanager") && writer->prepare() &&
             writer->writeImage(*sums) && ok;
        ok = writer->finish(ok) && ok;
        IM_Op::decRef(writer);
        IM_Read *reader = new IM_Read;
        reader->setFileName(file.c_str(), "filemanager");
        reader->setFrame(1.0f);
        std::unique_ptr<IM_Img> back;
        if (reader->prepare())
        {
            back.reset(IM_Img::create(reader->getImgDesc(), "back", false));
            ok = back && reader->readImage(back.get()) && ok;
            reader->finish(true);
        }
        else
            ok = false;
        IM_Op::decRef(reader);
        Clock::time_point t1 = Clock::now();
        int fd = open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ok = fd >= 0 && write(fd, sums->getData(), bytes) == ssize_t(bytes) && ok;
        if (fd >= 0)
            close(fd);
        std::vector<char> copy(bytes);
        fd = open(plain.c_str(), O_RDONLY);
        ok = fd >= 0 && read(fd, copy.data(), bytes) == ssize_t(bytes) && ok;
        if (fd >= 0)
            close(fd);
        benchmark::DoNotOptimize(copy.data());
        Clock::time_point t2 = Clock::now();
        ok = back && memcmp(back->getData(), sums->getData(), bytes) == 0 && ok;
        cdiSeconds += seconds(t0, t1);
        plainSeconds += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    if (!ok)
        state.SkipWithError("a write or read failed");
    state.counters["MB"] = double(bytes) / 1e6;
    state.counters["plain_ms"] = plainSeconds * 1e3 / double(state.iterations());
    state.counters["ratio"] = cdiSeconds / plainSeconds;
    unlink(file.c_str());
    unlink(plain.c_str());
    rmdir(dir);
    IM_Op::stop();
}
BENCHMARK(BM_PartialSumRoundTrip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
