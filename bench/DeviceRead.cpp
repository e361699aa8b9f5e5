// Reading a 256 MiB file through the built-in device (fpiOpen, fpiRead)
// against plain read() on a descriptor, in pieces of the same size.

#include "PI_HostFunctions.h"
#include "PI_Metadata.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const int64_t FILE_BYTES = int64_t(256) << 20;

// The scratch file, written once and removed at exit.
const std::string &scratchFile()
{
    static std::string path;
    if (path.empty())
    {
        // A writable array, because mkstemp replaces the X's in place with the name it picked.
        char pattern[] = "/tmp/vonk_bench_device.XXXXXX";
        int fd = mkstemp(pattern);
        if (fd < 0)
            std::abort();
        std::vector<char> block(size_t(1) << 20, 'v');
        // The file size is a whole number of 1 MiB blocks, so 256 writes give exactly FILE_BYTES,
        // the total both benchmarks check against. A partial write aborts.
        for (int64_t done = 0; done < FILE_BYTES; done += int64_t(block.size()))
            if (write(fd, block.data(), block.size()) != ssize_t(block.size()))
                std::abort();
        close(fd);
        // Set only once the file is complete, so a non-empty path means later calls can reuse it.
        path = pattern;
        // Registered after path was constructed, so at exit the handler runs before the string is
        // destroyed.
        std::atexit([] { unlink(path.c_str()); });
    }
    return path;
}

void BM_ReadThroughDevice(benchmark::State &state)
{
    const std::string &path = scratchFile();
    std::vector<char> buffer(size_t(state.range(0)));
    for (auto _ : state)
    {
        // Setup, open and close are timed along with the reads, as open and close are in the plain
        // version.
        PI_Metadata *md = fpiCreateMetadata();
        fpiSetFilename(md, path.c_str());
        fpiSetRead(md, 1);
        PI_OpenFile *file = fpiOpen(md);
        int64_t total = 0, n;
        // Zero and negative results both end the loop; an error partway shows up as a total below
        // FILE_BYTES.
        while ((n = fpiRead(file, buffer.data(), int64_t(buffer.size()))) > 0)
            total += n;
        fpiClose(file);
        fpiDeleteMetadata(md);
        if (total != FILE_BYTES)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * FILE_BYTES);
}

void BM_ReadPlain(benchmark::State &state)
{
    const std::string &path = scratchFile();
    std::vector<char> buffer(size_t(state.range(0)));
    for (auto _ : state)
    {
        int fd = open(path.c_str(), O_RDONLY);
        int64_t total = 0;
        ssize_t n;
        // With full reads, 64 KiB pieces take 4096 calls and 1 MiB pieces 256, plus one returning
        // 0 at the end.
        while ((n = read(fd, buffer.data(), buffer.size())) > 0)
            total += n;
        close(fd);
        if (total != FILE_BYTES)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * FILE_BYTES);
}

} // namespace

BENCHMARK(BM_ReadThroughDevice)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlain)->Arg(64 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
