// The peak memory and time of vonk_render refusing a 57-byte PNG whose
// text chunk declares 0x3FFFFFFF bytes, against rendering a sound 4 x 4 PNG
// of the same header: each iteration runs the program once on a project
// that reads the file, and the counters give the child's peak resident
// size in MB (its largest of the iterations) beside the time.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

std::string
bigEndian32(uint32_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = char((value >> (24 - 8 * i)) & 0xFF);
    return out;
}

std::string
chunk(const char *type, const std::string &data)
{
    const std::string body = std::string(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size()));
    return bigEndian32(uint32_t(data.size())) + body + bigEndian32(uint32_t(crc));
}

// A directory with the two files and a project for each.
const std::string &
directory()
{
    static std::string dir;
    if (!dir.empty())
        return dir;
    char pattern[] = "/tmp/vonk_bench_refusal_XXXXXX";
    if (!mkdtemp(pattern))
        abort();
    dir = pattern;
    std::atexit([] { std::filesystem::remove_all(dir); });
    const std::string start = std::string("\x89PNG\r\n\x1a\n", 8) +
                              chunk("IHDR", bigEndian32(4) + bigEndian32(4) +
                                                std::string("\x08\x00\x00\x00\x00", 5));
    std::ofstream(dir + "/lying.png", std::ios::binary)
        << start + bigEndian32(0x3FFFFFFF) + "tEXt" + std::string("key\0value\0abcdef", 16);
    const std::string rows(4 * 5, '\0');
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef *>(&packed[0]), &packedSize,
             reinterpret_cast<const Bytef *>(rows.data()), uLong(rows.size()));
    packed.resize(packedSize);
    std::ofstream(dir + "/sound.png", std::ios::binary)
        << start + chunk("IDAT", packed) + chunk("IEND", "");
    for (const char *name : {"lying", "sound"})
        std::ofstream(dir + "/" + name + ".vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "src = imagein(  )\n{\n  full.file_info.file_id: \""
            << name
            << ".png\";\n}\n"
               "out = imageout( src )\n{\n  path.format: tiff;\n"
               "  path.file_id: \"out.$F4.tif\";\n  range.begin: 1;\n  range.end: 1;\n}\n";
    mkdir((dir + "/prefs").c_str(), 0755);
    return dir;
}

// Runs vonk_render on the project; the child's peak resident size in KB.
long
renderPeak(const std::string &project)
{
    const std::string dir = directory();
    pid_t pid = fork();
    if (pid == 0)
    {
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        setenv("VONK_PREFERENCES_PATH", (dir + "/prefs").c_str(), 1);
        if (freopen("/dev/null", "w", stdout) == nullptr)
            _exit(126);
        execl(VONK_RENDER_PROGRAM, VONK_RENDER_PROGRAM, project.c_str(), (char *)nullptr);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return -1;
    return usage.ru_maxrss;
}

void
refusal(benchmark::State &state, const char *project)
{
    long peak = 0;
    for (auto _ : state)
    {
        const long kb = renderPeak(project);
        if (kb < 0)
        {
            state.SkipWithError("vonk_render did not run");
            return;
        }
        peak = kb > peak ? kb : peak;
    }
    state.counters["peak_MB"] = double(peak) / 1024.0;
}

} // namespace

BENCHMARK_CAPTURE(refusal, lying_text_chunk, "lying.vonk")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(refusal, sound_small_file, "sound.vonk")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
