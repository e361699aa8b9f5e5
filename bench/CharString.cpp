/*
 * Times growing a UT_CharString from empty by single-character appends against the same loop on
 * std::string, at 64, 4096 and 1048576 characters, so that their items-per-second figures can be
 * compared size by size.
 */
#include "UT_CharString.h"

#include <benchmark/benchmark.h>
#include <string>

// Appending one character at a time, the way scanners and line readers
// build their texts.
static void BM_CharStringAppendChar(benchmark::State &state)
{
    for (auto _ : state)
    {
        // Built inside the timed loop, so each iteration pays again for growth from empty and for
        // the destruction.
        UT_CharString s;
        for (int i = 0; i < state.range(0); ++i)
            s.append(char('a' + (i & 15)));
        benchmark::DoNotOptimize(s.buffer());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CharStringAppendChar)->Arg(64)->Arg(4096)->Arg(1 << 20);

static void BM_StdStringAppendChar(benchmark::State &state)
{
    for (auto _ : state)
    {
        std::string s;
        for (int i = 0; i < state.range(0); ++i)
            s.push_back(char('a' + (i & 15)));
        benchmark::DoNotOptimize(s.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdStringAppendChar)->Arg(64)->Arg(4096)->Arg(1 << 20);
