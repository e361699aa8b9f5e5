#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Connections.h"
#include "OP_Error.h"
#include "OP_Operator.h"
#include "UT_ErrorMgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

// The loop check of a connection made at the top of 30 chained diamonds
// (top -> left, right -> bottom, each bottom the next top) against one
// plain walk over the consumer lists of the same nodes, both in one run:
// the counter "ratio" is check time / walk time. Without its visited marks
// the check would follow every one of the 2^30 paths.

namespace {

const int theDiamonds = 30;

struct Graph
{
    Graph()
        : op("node", "Node", nullptr, nullptr, "", 1, 2, 1, 1, 0)
    {
        nodes.emplace_back(new OP_Connections("n0", nullptr, &op));
        for (int d = 0; d < theDiamonds; ++d)
        {
            OP_Connections *top = nodes.back().get();
            auto *left = new OP_Connections("l", nullptr, &op);
            auto *right = new OP_Connections("r", nullptr, &op);
            auto *bottom = new OP_Connections("b", nullptr, &op);
            left->setInput(0, top, 0);
            right->setInput(0, top, 0);
            bottom->setInput(0, left, 0);
            bottom->setInput(1, right, 0);
            nodes.emplace_back(left);
            nodes.emplace_back(right);
            nodes.emplace_back(bottom);
        }
        fresh.reset(new OP_Connections("fresh", nullptr, &op));
        MSG_Queue::get()->dispatch(0);
    }
    ~Graph()
    {
        // Bottom up, so that each node leaves no consumers behind.
        while (!nodes.empty())
            nodes.pop_back();
    }

    OP_Operator op;
    std::vector<std::unique_ptr<OP_Connections>> nodes;
    std::unique_ptr<OP_Connections> fresh;
};

// Touches every consumer entry of every node once.
size_t
plainWalk(const std::vector<std::unique_ptr<OP_Connections>> &nodes)
{
    size_t sum = 0;
    for (const auto &node : nodes)
        for (unsigned k = 0; k < node->getNumOutputs(); ++k)
            for (const OP_Connections *consumer : *node->getOutputList(k))
                sum += consumer->getNumInputs();
    return sum;
}

void
start()
{
    UT_ErrorMgr::start();
    MSG_Name::start();
    MSG_Queue::start();
    UT_ErrorMgr::registerErrorTable(OP_Error::getTypeName(), OP_Error::getFormats(),
                                    OP_Error::NUM_ERRORS);
}

void
stop()
{
    MSG_Queue::stop();
    MSG_Name::stop();
}

void
BM_LoopCheckVsPlainWalk(benchmark::State &state)
{
    start();
    {
        Graph graph;
        OP_Connections *top = graph.nodes.front().get();
        using Clock = std::chrono::steady_clock;
        Clock::duration checkTime{}, walkTime{};
        const int reps = 256;
        size_t sum = 0;
        for (auto _ : state)
        {
            auto t0 = Clock::now();
            for (int i = 0; i < reps; ++i)
                sum += top->reaches(graph.fresh.get()) ? 1 : 0;
            auto t1 = Clock::now();
            for (int i = 0; i < reps; ++i)
                sum += plainWalk(graph.nodes);
            auto t2 = Clock::now();
            checkTime += t1 - t0;
            walkTime += t2 - t1;
            benchmark::DoNotOptimize(sum);
        }
        const double n = double(state.iterations()) * reps;
        const double checkNs = std::chrono::duration<double, std::nano>(checkTime).count();
        const double walkNs = std::chrono::duration<double, std::nano>(walkTime).count();
        state.counters["check_ns"] = checkNs / n;
        state.counters["walk_ns"] = walkNs / n;
        state.counters["ratio"] = walkNs > 0 ? checkNs / walkNs : 0;
        state.counters["nodes"] = double(graph.nodes.size());
    }
    stop();
}

// The whole connection and disconnection at the top, notifications and
// out-of-date passes included (no parent, so no undo records).
void
BM_ConnectAtTop(benchmark::State &state)
{
    start();
    {
        Graph graph;
        OP_Connections *top = graph.nodes.front().get();
        for (auto _ : state)
        {
            top->setInput(0, graph.fresh.get(), 0);
            top->setInput(0, nullptr, 0);
            MSG_Queue::get()->dispatch(0);
        }
    }
    stop();
}

} // namespace

BENCHMARK(BM_LoopCheckVsPlainWalk);
BENCHMARK(BM_ConnectAtTop);
