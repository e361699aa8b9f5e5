/*
 * Times a cache entry's trip to disk and back, and the cache's memory-pressure hook, with manual
 * timing so that setup and cleanup stay out of the figures. Both benchmarks add up the two sides
 * separately over the iterations and turn the sums into counters after the loop. The disk
 * benchmark works inside a temporary directory whose path is also handed to OS_Tag; the hook
 * benchmark starts the global cache, fills it, and stops it again at the end.
 */
#include "IM_BitDepth.h"
#include "IM_Cache.h"
#include "IM_CacheEntry.h"
#include "IM_CacheList.h"
#include "IM_Img.h"
#include "OS_Env.h"
#include "OS_SysInfo.h"
#include "OS_Tag.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// Each benchmark times the cache's own path and the plain system calls it
// is measured against in the same iterations, one after the other, so that
// the noise of a shared machine falls on both; "ratio" is cache / plain.

namespace {

typedef std::chrono::steady_clock Clock;

double
seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// A private temporary directory for the run.
struct TempTag
{
    TempTag()
    {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char dir[] = "/tmp/vonk_bench_cacheXXXXXX";
        path = mkdtemp(dir) ? dir : "/tmp";
        OS_Tag::start(path.c_str(), uint64_t(getpid()), "VONK");
    }
    ~TempTag()
    {
        OS_Tag::stop();
        rmdir(path.c_str());
    }
    std::string path;
};

// write() may accept fewer bytes than asked, so the loop advances by what was taken until nothing
// is left. A size of 0 succeeds without a call.
bool
writeAll(int fd, const char *data, size_t size)
{
    while (size > 0)
    {
        ssize_t n = write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool
readAll(int fd, char *data, size_t size)
{
    while (size > 0)
    {
        // A return of 0 is end of file, so a file shorter than size counts as a failure.
        ssize_t n = read(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

// A 2048x1556 float RGBA entry written to disk, dropped from memory and
// read back, against write() and read() of the same bytes in the same
// directory.
static void BM_SpillAndReadBack(benchmark::State &state)
{
    UT_ErrorMgr::start();
    // Declared before the entry, so it is destroyed after it: the directory and the tag outlive
    // the entry that spills there.
    TempTag tag;
    IM_Img *image = IM_Img::create(
        IM_ImgDesc(IM_Region(2048, 1556), IM_BitDepth::FLOAT32, 4), "bench");
    const size_t size = size_t(image->getDataSize());
    memset(image->getData(), 0x3f, size);
    IM_CacheEntry entry;
    entry.setImage(image);
    delete image;
    // Filling the buffer touches its pages before timing, so the plain read does not pay for their
    // first use.
    std::vector<char> buffer(size, 1);
    std::string plainPath = tag.path + "/plain.img";

    double cacheTime = 0, plainTime = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        // The && keeps the order strict: memory is dropped only once the write has succeeded, and
        // the read runs only after the drop.
        bool ok = entry.writeToDisk() && entry.dropFromMemory() && entry.readFromDisk();
        double c = seconds(t0);
        entry.removeDiskFile();

        // Fetched before the clock restarts, so that only the file calls count as plain time;
        // deleted below in each iteration.
        IM_Img *back = entry.getImage();
        t0 = Clock::now();
        int fd = open(plainPath.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ok = ok && fd >= 0 && writeAll(fd, static_cast<const char *>(back->getData()), size);
        close(fd);
        fd = open(plainPath.c_str(), O_RDONLY);
        ok = ok && fd >= 0 && readAll(fd, buffer.data(), size);
        close(fd);
        double p = seconds(t0);
        // O_EXCL makes open fail on an existing file, so the next iteration needs this one gone.
        unlink(plainPath.c_str());
        delete back;
        if (!ok)
        {
            state.SkipWithError("disk write or read failed");
            break;
        }
        cacheTime += c;
        plainTime += p;
        state.SetIterationTime(c);
    }
    state.counters["cache_ms"] = 1000 * cacheTime / double(state.iterations());
    state.counters["plain_ms"] = 1000 * plainTime / double(state.iterations());
    state.counters["ratio"] = plainTime > 0 ? cacheTime / plainTime : 0;
    // Twice the size, as each iteration writes the image once and reads it once.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size) * 2);
}
BENCHMARK(BM_SpillAndReadBack)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One call of the memory-pressure hook with 1,000 entries cached and
// nothing to evict, against one OSgetMemoryInfo call.
static void BM_HookNothingToEvict(benchmark::State &state)
{
    UT_ErrorMgr::start();
    OS_Env::start();
    // Set before the cache starts and unset only after it stops, so the setting covers the cache's
    // whole life.
    setenv("VONKKEEPFREE", "0", 1);
    IM_Cache::start();
    IM_CacheList *list = new IM_CacheList("bench");
    IM_Img *image = IM_Img::create(IM_ImgDesc(IM_Region(16, 16), IM_BitDepth::UINT8, 4), "bench");
    for (int i = 0; i < 1000; ++i)
    {
        auto *entry = new IM_CacheEntry;
        // A different frame per entry gives 1,000 distinct contexts, while all the entries are set
        // from one small image.
        entry->setContext(IM_Context(UT_Frame(float(i))));
        entry->setImage(image);
        IM_Cache::get()->add(list, list->getGeneration(), entry);
    }
    delete image;

    const int calls = 50;
    double hookTime = 0, plainTime = 0;
    for (auto _ : state)
    {
        auto t0 = Clock::now();
        for (int i = 0; i < calls; ++i)
            IM_Cache::memoryPressure(1 << 20);
        double h = seconds(t0);
        t0 = Clock::now();
        for (int i = 0; i < calls; ++i)
        {
            uint64_t total, available, swapTotal, swapFree, process;
            benchmark::DoNotOptimize(
                OSgetMemoryInfo(total, available, swapTotal, swapFree, process));
        }
        double p = seconds(t0);
        hookTime += h;
        plainTime += p;
        // The time of one call, not of the batch: a batch of 100 microseconds is reported as 2.
        state.SetIterationTime(h / calls);
    }
    if (IM_Cache::get()->getNumMemoryEntries() != 1000)
        state.SkipWithError("the hook evicted entries");
    state.counters["hook_us"] = 1e6 * hookTime / double(state.iterations() * calls);
    state.counters["meminfo_us"] = 1e6 * plainTime / double(state.iterations() * calls);
    state.counters["ratio"] = plainTime > 0 ? hookTime / plainTime : 0;
    IM_Cache::releaseList(list);
    IM_Cache::stop();
    unsetenv("VONKKEEPFREE");
}
BENCHMARK(BM_HookNothingToEvict)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
