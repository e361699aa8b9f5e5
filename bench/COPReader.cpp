// Reading project text into a network of the built-in node types through
// the project-file node reader: generated node blocks (inputs, parameter
// lines, GUI entries), 10,000 and 20,000 of them, and a channel swap whose
// list holds 4,000 and 8,000 entries, each read into an empty network
// whose reader is then destroyed so that the load finishes. The two sizes
// of each run in one program; the second should cost at most 2.5 times
// the first.

#include "COP_Network.h"
#include "COP_Node.h"
#include "COP_Reader.h"
#include "COP_Table.h"
#include "FRD_Reader.h"
#include "MSG_Queue.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_StrStream.h"

#include "NodeLayersStart.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace
{

std::string
makeBlocks(int nodes)
{
    std::string text = "version 2.2 \"01-May-2002\";\n\n";
    for (int i = 0; i < nodes; ++i)
    {
        const std::string n = std::to_string(i);
        const std::string prev = std::to_string(i ? i - 1 : 0);
        if (i == 0)
            text += "n0 = color(  )\n{\n  size.width: 3;\n}\n\n";
        else
            text += "n" + n + " = brightness( n" + prev + " )\n{\n  brightness ( locked ): " +
                    n + ";\n}\n\n";
    }
    text += "%% Node GUI\n";
    for (int i = 0; i < nodes; ++i)
    {
        const std::string n = std::to_string(i);
        text += "n" + n + "( " + n + ",-" + n + " thumbnail );\n";
    }
    return text;
}

// One channel swap whose channel list holds the entries, each given a
// source by its own line.
std::string
makeList(int entries)
{
    std::string text = "version 2.2 \"01-May-2002\";\n\nn = channelswap(  )\n{\n"
                       "  channel_list:";
    for (int i = 0; i < entries; ++i)
        text += " swap_channel_red";
    text += "\n  {\n";
    for (int i = 0; i < entries; ++i)
        text += "    channel_list[" + std::to_string(i) + "]: \"black\";\n";
    text += "  }\n}\n\n%% Node GUI\nn( 0,0 );\n";
    return text;
}

// Reads the text into a fresh network per run; the seconds per read.
double
readRuns(benchmark::State &state, const std::string &text, int nodes)
{
    if (!nodeLayersStarted())
    {
        state.SkipWithError("the node layers did not start");
        return 0.0;
    }
    OP_Operator *groupOp = COP_Table::get()->find("group")->getOperator();
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto *network = new COP_Network("project", nullptr, groupOp);
        UT_StrStream stream;
        stream.setData(text.data(), int64_t(text.size()));
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        {
            COP_Reader reader(network);
            if (!FRD_Reader::readSection(stream, &reader, nullptr, nullptr))
                state.SkipWithError("the text did not read");
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        if (network->getNumChildren() != nodes || errors.getNumErrors() != 0)
            state.SkipWithError("the network is not what the text holds");
        delete network;
        MSG_Queue::get()->dispatch(0);
        state.ResumeTiming();
    }
    UT_ErrorMgr::get()->popErrorList();
    return total / (runs ? runs : 1);
}

std::map<int, double> theBlocks, theLists;

void
BM_COPReaderBlocks(benchmark::State &state)
{
    const int nodes = int(state.range(0));
    theBlocks[nodes] = readRuns(state, makeBlocks(nodes), nodes);
    state.SetItemsProcessed(int64_t(state.iterations()) * nodes);
    if (theBlocks.count(10000) && theBlocks.count(20000))
        state.counters["x_of_10000"] = theBlocks[20000] / theBlocks[10000];
}

void
BM_COPReaderListEntries(benchmark::State &state)
{
    const int entries = int(state.range(0));
    theLists[entries] = readRuns(state, makeList(entries), 1);
    state.SetItemsProcessed(int64_t(state.iterations()) * entries);
    if (theLists.count(4000) && theLists.count(8000))
        state.counters["x_of_4000"] = theLists[8000] / theLists[4000];
}

} // namespace

BENCHMARK(BM_COPReaderBlocks)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_COPReaderListEntries)->Arg(1000)->Arg(4000)->Arg(8000)
    ->Unit(benchmark::kMillisecond)->Iterations(1);
