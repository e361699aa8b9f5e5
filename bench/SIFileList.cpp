// The file browser's listing: one directory of 1,000 or 10,000 files, half
// of them frames of numbered sequences, listed through the built-in file
// manager with the browser's filter and grouped into sequences
// (compression on). The "per_file" counter is the time per file; it should
// stay nearly flat from 1,000 to 10,000 files.

#include <benchmark/benchmark.h>

#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OS_Env.h"
#include "PI_BuiltIns.h"
#include "PI_FileIDList.h"
#include "PI_FileIDSeqList.h"
#include "PI_FileMgr.h"
#include "PI_PluginMgr.h"
#include "PREF_Manager.h"
#include "si_FB_DefaultExtList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

si_FB_DefaultExtList *theList = nullptr;

int
filter(const char *name, const char *)
{
    const char *dot = strrchr(name, '.');
    return theList->accepts(0, name, dot ? dot + 1 : nullptr) ? 1 : 0;
}

bool
startOnce()
{
    static bool started = OS_Env::start() && MSG_Name::start() && MSG_Queue::start() &&
                          PREF_Manager::start() &&
                          PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()) &&
                          PI_BuiltIns::start();
    return started;
}

// n files: n / 2 frames in sequences of 50, the rest single files.
std::string
makeDirectory(int n)
{
    char pattern[] = "/tmp/vonk_bench_filelist.XXXXXX";
    if (!mkdtemp(pattern))
        return "";
    std::string dir = pattern;
    for (int i = 0; i < n; i++)
    {
        char name[64];
        if (i < n / 2)
            snprintf(name, sizeof(name), "shot%03d.%04d.tif", i / 50, i % 50 + 1);
        else
        {
            // Letters instead of a number, so that they stay single files.
            char letters[8] = {};
            for (int k = 0, v = i; k < 4; k++, v /= 26)
                letters[3 - k] = char('a' + v % 26);
            snprintf(name, sizeof(name), "note_%s.txt", letters);
        }
        FILE *f = fopen((dir + "/" + name).c_str(), "w");
        if (f)
            fclose(f);
    }
    return dir;
}

void
BM_ListDirectory(benchmark::State &state)
{
    if (!startOnce())
    {
        state.SkipWithError("the plug-in manager did not start");
        return;
    }
    int n = int(state.range(0));
    std::string dir = makeDirectory(n);
    si_FB_DefaultExtList list;
    theList = &list;
    PI_FileMgr fm("filemanager");
    PI_FileIDList directories, files;
    PI_FileIDSeqList sequences;
    for (auto _ : state)
    {
        fm.listDirectory(directories, files, dir.c_str(), 1, filter);
        fm.findSequences(sequences, files);
        benchmark::DoNotOptimize(sequences.size());
    }
    state.counters["per_file"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["sequences"] = double(sequences.size());
    theList = nullptr;
    std::system(("rm -rf '" + dir + "'").c_str());
}

} // namespace

BENCHMARK(BM_ListDirectory)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
