// How long vonk_render waits before its first frame while it compares the
// outputs of a range with the files the job reads: a project whose image
// input reads a sequence of three frames and whose output writes another
// sequence beside it, over 1, 100,000 and 1,000,000 frames. Each iteration
// starts the program and times it up to its first "Rendering" line, then
// ends it. The job whose output is its own footage is timed to its
// refusal, which comes at the same point.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

std::string
project(const std::string &output, int frames)
{
    return "version 2.2 \"01-May-2002\";\n"
           "in = imagein(  )\n{\n  full.file_info.file_id: \"x.$F4.tif\";\n}\n"
           "o = imageout( in )\n{\n  path.format: tiff;\n  path.file_id: \"" +
           output + "\";\n  range.begin: 1;\n  range.end: " + std::to_string(frames) +
           ";\n}\n";
}

// Starts the program on the project in the directory and gives its
// standard output.
pid_t
start(const std::string &dir, const std::string &file, int &out)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        setenv("VONK_PREFERENCES_PATH", (dir + "/prefs").c_str(), 1);
        execl(VONK_RENDER_PROGRAM, VONK_RENDER_PROGRAM, file.c_str(), (char *)nullptr);
        _exit(127);
    }
    close(fds[1]);
    out = fds[0];
    return pid;
}

// Runs the program until it prints a line that starts with the text (or
// ends); false when it never printed one.
bool
runUntil(const std::string &dir, const std::string &file, const std::string &line)
{
    int out = -1;
    const pid_t pid = start(dir, file, out);
    if (pid < 0)
        return false;
    std::string text;
    char buffer[4096];
    ssize_t n;
    bool seen = false;
    while (!seen && (n = read(out, buffer, sizeof buffer)) > 0)
    {
        text.append(buffer, size_t(n));
        seen = text.find(line) != std::string::npos;
    }
    kill(pid, SIGKILL);
    close(out);
    int status = 0;
    waitpid(pid, &status, 0);
    return seen;
}

// A directory with the footage and the projects.
const std::string &
directory()
{
    static std::string dir;
    if (!dir.empty())
        return dir;
    char pattern[] = "/tmp/vonk_bench_own_inputs_XXXXXX";
    if (!mkdtemp(pattern))
        abort();
    dir = pattern;
    std::atexit([] { std::filesystem::remove_all(dir); });
    mkdir((dir + "/prefs").c_str(), 0755);
    std::ofstream(dir + "/make.vonk")
        << "version 2.2 \"01-May-2002\";\n"
           "c = color(  )\n{\n  size.width: 4;\n  size.height: 2;\n}\n"
           "o = imageout( c )\n{\n  path.format: tiff;\n  path.file_id: \"x.$F4.tif\";\n"
           "  range.begin: 1;\n  range.end: 3;\n}\n";
    if (!runUntil(dir, "make.vonk", "Rendering complete"))
        abort();
    for (int frames : {1, 100000, 1000000})
    {
        std::ofstream(dir + "/beside" + std::to_string(frames) + ".vonk")
            << project("y.$F4.tif", frames);
        std::ofstream(dir + "/own" + std::to_string(frames) + ".vonk")
            << project("x.$F4.tif", frames);
    }
    return dir;
}

void
waitBeforeFirstFrame(benchmark::State &state, const char *kind, const char *line)
{
    const std::string dir = directory();
    const std::string file = std::string(kind) + std::to_string(state.range(0)) + ".vonk";
    for (auto _ : state)
    {
        const auto began = std::chrono::steady_clock::now();
        const bool seen = runUntil(dir, file, line);
        const auto ended = std::chrono::steady_clock::now();
        if (!seen)
        {
            state.SkipWithError("vonk_render did not get there");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(ended - began).count());
        // The frames the killed program began are not kept.
        std::filesystem::remove(dir + "/y.0001.tif");
    }
    state.counters["frames"] = double(state.range(0));
}

} // namespace

BENCHMARK_CAPTURE(waitBeforeFirstFrame, output_beside_the_footage, "beside", "Rendering 'o'")
    ->Arg(1)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(waitBeforeFirstFrame, output_over_the_footage, "own", "Rendering failed")
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
