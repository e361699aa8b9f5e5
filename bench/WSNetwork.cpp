// Showing a group of 1,000 and of 2,000 nodes in a worksheet view: the
// drawn network is rebuilt for the group (chains of ten nodes, every fifth
// node feeding a branch). The two sizes run in one program; the second
// should cost at most 2.2 times the first.

#include "COPBenchUtil.h"
#include "COP_Network.h"
#include "MSG_Queue.h"
#include "UT_ErrorList.h"
#include "WS_Network.h"
#include "WS_Preferences.h"
#include "WS_State.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace
{

std::map<int, double> theSeconds;

void
BM_WSNetworkRebuild(benchmark::State &state)
{
    if (!COPbenchStarted())
    {
        state.SkipWithError("the node layers did not start");
        return;
    }
    const int nodes = int(state.range(0));
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    {
        COP_Network group("project", nullptr, COP_Table::get()->find("group")->getOperator());
        OP_Node *previous = nullptr;
        for (int i = 0; i < nodes; ++i)
        {
            const bool head = i % 10 == 0;
            std::string name = "n" + std::to_string(i);
            OP_Node *node =
                COP_Table::get()->createNode(head ? "source" : "blur", &group, name.c_str());
            node->setXY(float(i % 10) * 1.5f, float(i / 10) * 2.0f);
            group.adoptChild(node);
            if (!head && previous)
                node->setInput(0, previous, 0);
            // Every fifth node also feeds the next chain's second node.
            previous = i % 5 == 4 && i >= 10 ? group.findChild(("n" + std::to_string(i - 9)).c_str())
                                             : node;
        }
        WS_State view;
        WS_Network network(nullptr, &view);
        double total = 0.0;
        int runs = 0;
        for (auto _ : state)
        {
            auto t0 = std::chrono::steady_clock::now();
            network.setNode(&group);
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            ++runs;
            state.PauseTiming();
            network.setNode(nullptr);
            MSG_Queue::get()->dispatch(0);
            state.ResumeTiming();
        }
        theSeconds[nodes] = total / (runs ? runs : 1);
    }
    MSG_Queue::get()->dispatch(0);
    UT_ErrorMgr::get()->popErrorList();
    if (theSeconds.count(1000) && theSeconds.count(2000))
        state.counters["x_of_1000"] = theSeconds[2000] / theSeconds[1000];
}

} // namespace

BENCHMARK(BM_WSNetworkRebuild)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);
