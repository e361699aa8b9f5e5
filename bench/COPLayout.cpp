// Placing one more node in a group of 2,000 and of 4,000 placed nodes: a
// blur connected to a node in the middle of a grid, placed right of its
// input and then moved off the nodes it touches. The two sizes run in one
// program; the second should cost at most 2.5 times the first.

#include "COPBenchUtil.h"
#include "FRD_Reader.h"
#include "COP_Network.h"
#include "COP_Node.h"
#include "COP_Reader.h"
#include "COP_Table.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "MSG_UndoDisabled.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OP_Start.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "UT_StrStream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace
{

std::map<int, double> theSeconds;

void
BM_COPLayoutPlaceOne(benchmark::State &state)
{
    if (!COPbenchStarted())
    {
        state.SkipWithError("the node layers did not start");
        return;
    }
    const int nodes = int(state.range(0));
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    COP_Network net("project", nullptr, COP_Table::get()->find("group")->getOperator());
    // A grid, 50 nodes a row, two units apart.
    OP_Node *middle = nullptr;
    for (int i = 0; i < nodes; ++i)
    {
        std::string name = "n" + std::to_string(i);
        OP_Node *node = COP_Table::get()->createNode("source", &net, name.c_str());
        node->setXY(float(i % 50) * 2.0f, float(i / 50) * 2.0f);
        net.adoptChild(node);
        if (i == nodes / 2)
            middle = node;
    }
    double total = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        net.beginBloc(OP_BlocType::LOCATION, "");
        OP_Node *blur = net.createChild("blur", "added");
        blur->setInput(0, middle, 0);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        net.endBloc(OP_BlocType::LOCATION);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        if (!blur->hasPosition())
            state.SkipWithError("the node was not placed");
        net.removeChild(blur);
        delete blur;
        MSG_Queue::get()->dispatch(0);
        state.ResumeTiming();
    }
    UT_ErrorMgr::get()->popErrorList();
    theSeconds[nodes] = total / (runs ? runs : 1);
    if (theSeconds.count(2000) && theSeconds.count(4000))
        state.counters["x_of_2000"] = theSeconds[4000] / theSeconds[2000];
}

struct Times
{
    std::map<int, double> read, close;
};
Times theLoads, theMerges;

// Reading project text of 4,000 and of 8,000 unconnected nodes, each with
// its place in the GUI section, into a group network through the project
// reader, then closing it. With record false the read runs with undo off,
// as a project load does; with record true it is one undo step, as a merge
// of node text into an open network is, and the step is kept.
std::string
gridText(int nodes)
{
    std::string text = "version 2.2 \"01-May-2002\";\n\n";
    for (int i = 0; i < nodes; ++i)
        text += "n" + std::to_string(i) + " = source(  )\n{\n}\n\n";
    text += "%% Node GUI\n";
    for (int i = 0; i < nodes; ++i)
        text += "n" + std::to_string(i) + "( " + std::to_string((i % 50) * 2) + ",-" +
                std::to_string((i / 50) * 2) + " );\n";
    return text;
}

// Reads the text of that many nodes into a fresh group network per run and
// closes it; the seconds of each go into the times by the node count.
void
readAndClose(benchmark::State &state, bool record, Times &times, const std::string &text,
             int nodes)
{
    if (!COPbenchStarted())
    {
        state.SkipWithError("the node layers did not start");
        return;
    }
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    double load = 0.0, close = 0.0;
    int runs = 0;
    for (auto _ : state)
    {
        auto *net = new COP_Network("project", nullptr,
                                    COP_Table::get()->find("group")->getOperator());
        UT_StrStream stream;
        stream.setData(text.data(), int64_t(text.size()));
        auto t0 = std::chrono::steady_clock::now();
        {
            std::unique_ptr<MSG_UndoDisabled> off(record ? nullptr : new MSG_UndoDisabled);
            COP_Reader reader(net);
            if (!FRD_Reader::readSection(stream, &reader, nullptr, nullptr))
                state.SkipWithError("the text did not read");
        }
        auto t1 = std::chrono::steady_clock::now();
        if (net->getNumChildren() != nodes)
            state.SkipWithError("the network is not what the text holds");
        delete net;
        auto t2 = std::chrono::steady_clock::now();
        load += std::chrono::duration<double>(t1 - t0).count();
        close += std::chrono::duration<double>(t2 - t1).count();
        ++runs;
        state.PauseTiming();
        MSG_Queue::get()->dispatch(0);
        state.ResumeTiming();
    }
    UT_ErrorMgr::get()->popErrorList();
    times.read[nodes] = load / (runs ? runs : 1);
    times.close[nodes] = close / (runs ? runs : 1);
    state.counters["read_s"] = times.read[nodes];
    state.counters["close_s"] = times.close[nodes];
    if (times.read.count(4000) && times.read.count(8000))
    {
        state.counters["read_x_of_4000"] = times.read[8000] / times.read[4000];
        state.counters["close_x_of_4000"] = times.close[8000] / times.close[4000];
    }
}

// Each should cost about twice as much for 8,000 nodes as for 4,000
// (counters "read_x_of_4000", "close_x_of_4000").
void
BM_COPLoadAndClose(benchmark::State &state)
{
    readAndClose(state, false, theLoads, gridText(int(state.range(0))), int(state.range(0)));
}

void
BM_COPMergeAndClose(benchmark::State &state)
{
    readAndClose(state, true, theMerges, gridText(int(state.range(0))), int(state.range(0)));
}

// Reading one source feeding n blurs, none with a place (no GUI section):
// the reader places them all as it ends. Twelve consumers should take well
// under 0.1 s (counter "read_s").
Times theFanOuts;

void
BM_COPReadFanOut(benchmark::State &state)
{
    const int consumers = int(state.range(0));
    std::string text = "version 2.2 \"01-May-2002\";\n\ns = source(  )\n{\n}\n";
    for (int i = 0; i < consumers; ++i)
        text += "c" + std::to_string(i) + " = blur( s )\n{\n}\n";
    readAndClose(state, false, theFanOuts, text, consumers + 1);
}

// Reading two sources feeding n nodes between them, none with a place: a
// blur of the first, then merges that take the first source first and the
// second, in turn. Twelve consumers should take well under 0.1 s (counter
// "read_s"), and a hundred not much more than ten times that.
Times theMergeFanOuts;

void
BM_COPReadFanOutMerges(benchmark::State &state)
{
    const int consumers = int(state.range(0));
    std::string text = "version 2.2 \"01-May-2002\";\n\ns = source(  )\n{\n}\n\n"
                       "t = source(  )\n{\n}\n";
    for (int i = 0; i < consumers; ++i)
    {
        const char *inputs = i % 3 == 0 ? "s" : i % 3 == 1 ? "s, t" : "t, s";
        text += "c" + std::to_string(i) + " = " + (i % 3 ? "over" : "blur") + "( " + inputs +
                " )\n{\n}\n";
    }
    readAndClose(state, false, theMergeFanOuts, text, consumers + 2);
}

} // namespace

BENCHMARK(BM_COPReadFanOutMerges)->Arg(12)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_COPReadFanOut)->Arg(8)->Arg(12)->Arg(100)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_COPLoadAndClose)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_COPMergeAndClose)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_COPLayoutPlaceOne)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond)
    ->Iterations(50);
