/*
 * Times reading a parameter by name and spreading one change through a network, each beside a
 * plain counterpart. Both benchmarks build their nodes from makeOperator() in an inner scope
 * between start() and stop(), so everything made there is destroyed while the managers still run.
 * The two sides are timed in turn within each iteration and summed apart, so a busy machine tends
 * to slow both and the ratio suffers less than the single times.
 */
#include "MSG_Message.h"
#include "MSG_Name.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "OP_Error.h"
#include "OP_Operator.h"
#include "OP_Parameters.h"
#include "PRM_Creator.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_Value.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

// Two costs of the parameter layer, each against its plain counterpart in
// the same run (counter "ratio" = layer time / plain time):
// - evalFloat by name on a node of 64 parameters against the parameter's own
//   float getter;
// - one change at the top of 64 layers of 16 nodes, each node fed by two
//   of the layer above, against as many direct sendMessage deliveries as
//   the change makes.

namespace {

using Clock = std::chrono::steady_clock;

void
start()
{
    UT_ErrorMgr::start();
    MSG_Name::start();
    MSG_Queue::start();
    UT_DependencyMgr::start();
    PRM_Creator::start();
    UT_ErrorMgr::registerErrorTable(OP_Error::getTypeName(), OP_Error::getFormats(),
                                    OP_Error::NUM_ERRORS);
}

// Undoes start() in reverse order; call it only after the nodes and the operator are gone.
void
stop()
{
    PRM_Creator::stop();
    UT_DependencyMgr::stop();
    MSG_Queue::stop();
    MSG_Name::stop();
}

// Adds no behaviour, so the times are those of OP_Parameters itself.
class Node : public OP_Parameters
{
public:
    using OP_Parameters::OP_Parameters;
};

// Declares "p0" up to "p<parms-1>", each with its index as default, so "p63" of 64 starts at 63.
// The caller owns the result and must keep it longer than the nodes built on it.
OP_Operator *
makeOperator(int parms)
{
    PRM_DeclList list;
    for (int i = 0; i < parms; ++i)
        list.append(PRM_Decl(PRM_TYPE_FLOAT, PRM_FLAG_ANIMATE,
                             PRM_Name(("p" + std::to_string(i)).c_str()),
                             PRM_DeclDefault(float(i)), PRM_DeclRange(), PRM_UI_BY_TYPE));
    return new OP_Operator("node", "Node", &list, nullptr, "", 0, 2, 1, 1, 0);
}

void
BM_EvalFloatByName(benchmark::State &state)
{
    start();
    {
        std::unique_ptr<OP_Operator> op(makeOperator(64));
        Node node("n", nullptr, op.get());
        // The last of the 64 names, so a lookup that searched from the front would pass 63 others
        // first.
        const char *name = "p63";
        // Looked up once, outside the timing, so the plain side pays for the getter alone.
        const PRM_Parm *parm = node.getParm(name);
        const UT_Frame frame(1.0f);
        // Many calls per clock reading, so the cost of reading the clock hardly shows. The
        // counters divide by iterations times 1024: 1,000 iterations make 1,024,000 calls.
        const int reps = 1024;
        Clock::duration nodeTime{}, parmTime{};
        float sum = 0;
        for (auto _ : state)
        {
            auto t0 = Clock::now();
            for (int i = 0; i < reps; ++i)
            {
                float f = 0;
                node.evalFloat(name, f, frame);
                sum += f;
            }
            auto t1 = Clock::now();
            for (int i = 0; i < reps; ++i)
            {
                float f = 0;
                parm->getFloat(f, frame);
                sum += f;
            }
            auto t2 = Clock::now();
            nodeTime += t1 - t0;
            parmTime += t2 - t1;
            // Both loops add into sum, and handing it over here keeps the compiler from dropping
            // them as unused work.
            benchmark::DoNotOptimize(sum);
        }
        const double n = double(state.iterations()) * reps;
        const double nodeNs = std::chrono::duration<double, std::nano>(nodeTime).count();
        const double parmNs = std::chrono::duration<double, std::nano>(parmTime).count();
        state.counters["eval_ns"] = nodeNs / n;
        state.counters["getter_ns"] = parmNs / n;
        state.counters["ratio"] = parmNs > 0 ? nodeNs / parmNs : 0;
    }
    stop();
}

// The smallest message and a receiver that counts it.
class Plain : public MSG_Message
{
public:
    const char *getTypeName() const override { return "plain"; }
    void saveToString(UT_CharString &) const override {}
    bool loadFromString(const MSG_WordList &) override { return true; }
};

// Giving the interface its owner lets messages sent to its address arrive in handleMessage(). The
// null return means there is no reply to free.
class Sink
{
public:
    Sink() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *)
    {
        ++myCount;
        return nullptr;
    }
    MSG_OwnedInterface<Sink> myInterface;
    int64_t myCount = 0;
};

void
BM_ChangeThroughLayers(benchmark::State &state)
{
    // Makes 1 + 64 * 16 = 1,025 nodes. The first layer has 16 connections and the other 63 have 32
    // each, so deliveries ends at 16 + 2,016 = 2,032.
    const int layers = 64, width = 16;
    start();
    {
        std::unique_ptr<OP_Operator> op(makeOperator(1));
        std::vector<std::unique_ptr<Node>> nodes;
        nodes.emplace_back(new Node("top", nullptr, op.get()));
        // Stays valid while the vector grows, because only the owning pointers move, not the
        // nodes.
        Node *top = nodes.front().get();
        int deliveries = 0;
        for (int l = 0; l < layers; ++l)
            for (int i = 0; i < width; ++i)
            {
                auto *node = new Node("n", nullptr, op.get());
                if (l == 0)
                {
                    // Only the top node lies above the first layer, so one input is connected.
                    node->setInput(0, top, 0);
                    deliveries += 1;
                }
                else
                {
                    // Index 0 is the top, so node i of layer l sits at 1 + l * width + i. The
                    // second input wraps round: node 15 of layer 2 takes nodes 32 and 17, which
                    // are nodes 15 and 0 of layer 1. Thus each node above feeds exactly two below.
                    Node *above = nodes[size_t(1 + (l - 1) * width)].get();
                    node->setInput(0, nodes[size_t(1 + (l - 1) * width + i)].get(), 0);
                    node->setInput(1, nodes[size_t(1 + (l - 1) * width + (i + 1) % width)].get(),
                                   0);
                    (void)above;
                    deliveries += 2;
                }
                nodes.emplace_back(node);
            }
        MSG_Queue::get()->dispatch(0);
        PRM_Id id;
        // The id is fetched once, so the timed part holds the change without a name lookup.
        top->getParmAddress("p0", id);

        Sink sink;
        // The sink sends to its own address, so one interface serves as both sender and receiver.
        MSG_Interface &from = sink.myInterface;
        const MSG_Address to = sink.myInterface.getAddress();
        Plain plain;
        Clock::duration changeTime{}, sendTime{};
        float value = 0;
        for (auto _ : state)
        {
            auto t0 = Clock::now();
            // The value rises by one each time, so a set never merely repeats the one before; the
            // first, 1, also differs from the default 0.
            top->setParmValue(id, UT_Value(value += 1.0f), UT_Frame(1.0f), true);
            auto t1 = Clock::now();
            for (int i = 0; i < deliveries; ++i)
                from.sendMessage(&plain, to);
            auto t2 = Clock::now();
            changeTime += t1 - t0;
            sendTime += t2 - t1;
            // Empties the queue between iterations, outside both sums. The benchmark's own loop
            // time still includes it, so compare the counters instead.
            MSG_Queue::get()->dispatch(0);
        }
        const double changeNs = std::chrono::duration<double, std::nano>(changeTime).count();
        const double sendNs = std::chrono::duration<double, std::nano>(sendTime).count();
        state.counters["deliveries"] = deliveries;
        // Nanoseconds per iteration, divided by 1,000 to give microseconds for one whole change;
        // the sends are given for the full set of deliveries in the same way.
        state.counters["change_us"] = changeNs / double(state.iterations()) / 1000.0;
        state.counters["sends_us"] = sendNs / double(state.iterations()) / 1000.0;
        state.counters["ratio"] = sendNs > 0 ? changeNs / sendNs : 0;
        // Bottom up, so that each node leaves no consumers behind.
        while (!nodes.empty())
            nodes.pop_back();
    }
    stop();
}

} // namespace

BENCHMARK(BM_EvalFloatByName);
BENCHMARK(BM_ChangeThroughLayers);
