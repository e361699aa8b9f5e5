// Reading project text into a network through the project-file node
// reader: generated node blocks (inputs, parameter lines, GUI entries),
// 10,000 and 20,000 of them, each read into an empty network whose reader
// is then destroyed so that the load finishes. The two sizes run in one
// program; the second should cost at most 2.5 times the first.

#include "../fuzz/COPReaderNetwork.h"
#include "COP_Reader.h"
#include "FRD_Reader.h"
#include "UT_ErrorList.h"
#include "UT_StrStream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace
{

std::string
makeText(int nodes)
{
    std::string text = "version 2.2 \"01-May-2002\";\n\n";
    for (int i = 0; i < nodes; ++i)
    {
        const std::string n = std::to_string(i);
        const std::string prev = std::to_string(i ? i - 1 : 0);
        if (i == 0)
            text += "plate0 = plate(  )\n{\n  size: 3;\n}\n\n";
        else
            text += "plate" + n + " = plate( plate" + prev + " )\n{\n  size ( locked ): " +
                    n + ";\n  label: \"/shots/sq010/plate.####.tif\";\n}\n\n";
    }
    text += "%% Node GUI\n";
    for (int i = 0; i < nodes; ++i)
    {
        const std::string n = std::to_string(i);
        text += "plate" + n + "( " + n + ",-" + n + " thumbnail );\n";
    }
    return text;
}

std::map<int, double> theSeconds;

void
BM_COPReaderBlocks(benchmark::State &state)
{
    static const bool started = copreader::start();
    (void)started;
    const int nodes = int(state.range(0));
    const std::string text = makeText(nodes);
    OP_Operator *groupOp = copreader::theTable->find("group")->getOperator();
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto *network = new copreader::Network("project", nullptr, groupOp);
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
    theSeconds[nodes] = total / (runs ? runs : 1);
    state.SetItemsProcessed(int64_t(state.iterations()) * nodes);
    if (theSeconds.count(10000) && theSeconds.count(20000))
        state.counters["x_of_10000"] = theSeconds[20000] / theSeconds[10000];
}

} // namespace

BENCHMARK(BM_COPReaderBlocks)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
