/*
 * Times compressing and decompressing, each once in-process through UT_Bzip2Stream and once by
 * running bzip2 in a shell. The four benchmarks share one set of input files, which files() makes
 * on its first call, outside the timed loops. Both compressors read the raw file and both
 * decompressors read the archive the bzip2 program made from it. Each writes its own output file
 * in the same directory, replaced on every iteration.
 */
#include "OS_FileStream.h"
#include "UT_Bzip2Stream.h"
#include "UT_StrStream.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// UT_Bzip2Stream against the system's bzip2 program on the same 8 MiB of
// project-file-like text. Both work file to file, so the figures compare
// what a user waits for when a compressed project is saved or loaded. The
// program's figures include starting it (a few milliseconds).

namespace {

const size_t theSize = 8 << 20;

std::string
makeData()
{
    // The seed is fixed, so each run gets the same bytes. Choices use x >> 16 because the low bits
    // of such a generator repeat quickly. The first x is 1103527590, and x >> 16 is 16838: 16838 %
    // 7 is 3, so no digit, and 16838 % 10 is 8, which adds the tab.
    static const char *words[] = {"node ", "frame ", "blur ", "0.25 ", "{", "}\n",
                                  "transform ", "\"quoted\" ", "\t", "1.000000 "};
    std::string s;
    unsigned x = 1;
    while (s.size() < theSize)
    {
        x = x * 1103515245u + 12345u;
        if ((x >> 16) % 7 == 0)
            s += char('0' + (x >> 24) % 10);
        else
            s += words[(x >> 16) % 10];
    }
    // The last word can overshoot; the cut makes the length exactly theSize, which the byte rates
    // count on.
    s.resize(theSize);
    return s;
}

// One temporary directory with the raw and the compressed data.
struct Files
{
    Files()
    {
        // A writable array, since mkdtemp replaces the X's in place.
        char tmpl[] = "/tmp/vonk_bzbench_XXXXXX";
        if (!mkdtemp(tmpl))
            std::abort();
        dir = tmpl;
        raw = dir + "/raw";
        packed = dir + "/raw.bz2";
        std::string data = makeData();
        FILE *f = std::fopen(raw.c_str(), "wb");
        std::fwrite(data.data(), 1, data.size(), f);
        std::fclose(f);
        // -k keeps the raw file, which the compress benchmarks still have to read.
        std::string cmd = "bzip2 -9 -k -f '" + raw + "'";
        if (std::system(cmd.c_str()) != 0)
            std::abort();
    }
    ~Files() { (void)!std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string dir, raw, packed;
};

Files &
files()
{
    static Files f;
    return f;
}

const int64_t theBuffer = 9437184;   // what project files use

void
BM_Bzip2StreamCompress(benchmark::State &state)
{
    Files &f = files();
    std::string out = f.dir + "/ours.bz2";
    std::string chunk(1 << 16, '\0');
    for (auto _ : state)
    {
        OS_FileStream in, file;
        in.open(f.raw.c_str(), OS_FileStream::READ);
        file.open(out.c_str(), OS_FileStream::WRITE);
        // Declared after the file it writes to, so it is destroyed first.
        UT_Bzip2Stream z;
        z.open(&file, UT_Bzip2Stream::WRITE, theBuffer);
        for (int64_t n; (n = in.read(&chunk[0], int64_t(chunk.size()))) > 0;)
            z.write(chunk.data(), n);
        z.close();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(theSize));
}
BENCHMARK(BM_Bzip2StreamCompress)->Unit(benchmark::kMillisecond)->UseRealTime();

void
BM_SystemBzip2Compress(benchmark::State &state)
{
    Files &f = files();
    std::string cmd = "bzip2 -9 -c '" + f.raw + "' > '" + f.dir + "/theirs.bz2'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("bzip2 failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(theSize));
}
// Real time, because bzip2 works in a child process whose CPU time is not counted as this
// thread's.
BENCHMARK(BM_SystemBzip2Compress)->Unit(benchmark::kMillisecond)->UseRealTime();

void
BM_Bzip2StreamDecompress(benchmark::State &state)
{
    Files &f = files();
    std::string out = f.dir + "/ours.out";
    std::string chunk(1 << 16, '\0');
    for (auto _ : state)
    {
        OS_FileStream file, dst;
        file.open(f.packed.c_str(), OS_FileStream::READ);
        dst.open(out.c_str(), OS_FileStream::WRITE);
        UT_Bzip2Stream z;
        z.open(&file, UT_Bzip2Stream::READ, theBuffer);
        for (int64_t n; (n = z.read(&chunk[0], int64_t(chunk.size()))) > 0;)
            dst.write(chunk.data(), n);
    }
    // Counts the unpacked bytes, so the rates compare directly with the compress ones.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(theSize));
}
BENCHMARK(BM_Bzip2StreamDecompress)->Unit(benchmark::kMillisecond)->UseRealTime();

void
BM_SystemBzip2Decompress(benchmark::State &state)
{
    Files &f = files();
    std::string cmd = "bzip2 -dc '" + f.packed + "' > '" + f.dir + "/theirs.out'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("bzip2 failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(theSize));
}
BENCHMARK(BM_SystemBzip2Decompress)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
