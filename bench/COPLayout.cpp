// Placing one more node in a group of 2,000 and of 4,000 placed nodes: a
// blur connected to a node in the middle of a grid, placed right of its
// input and then moved off the nodes it touches. The two sizes run in one
// program; the second should cost at most 2.5 times the first.

#include "CMD_Manager.h"
#include "COP_Network.h"
#include "COP_Node.h"
#include "COP_Table.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Operator.h"
#include "OP_Start.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

namespace
{

class Plain : public COP_Node
{
public:
    using COP_Node::COP_Node;
};

OP_Node *
makePlain(const char *name, OP_Node *parent, OP_Operator *op)
{
    return new Plain(name, parent, op);
}

bool
start()
{
    if (!UT_ErrorMgr::start() || !MSG_Name::start() || !MSG_Queue::start() ||
        !CMD_Manager::start() || !UT_PopupHelpMgr::start() || !UT_DependencyMgr::start() ||
        !PRM_Creator::start() || !OP_Start::start() || !COP_Node::start())
        return false;
    COP_Table::get()->add(new OP_Creator(
        &makePlain, new OP_Operator("source", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0),
        nullptr));
    COP_Table::get()->add(new OP_Creator(
        &makePlain, new OP_Operator("blur", "Blur", nullptr, nullptr, "", 1, 1, 1, 1, 0),
        nullptr));
    return true;
}

std::map<int, double> theSeconds;

void
BM_COPLayoutPlaceOne(benchmark::State &state)
{
    static const bool started = start();
    if (!started)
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

} // namespace

BENCHMARK(BM_COPLayoutPlaceOne)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond)
    ->Iterations(50);
