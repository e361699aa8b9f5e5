#include "CMD_Manager.h"
#include "COP_MaskSimple.h"
#include "COP_Table.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Op.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Operator.h"
#include "OP_Start.h"
#include "PRM_Creator.h"
#include "PRM_DeclList.h"
#include "PRM_SampleRemap.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_PopupHelpMgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

// Cooking a chain of masked nodes into a processing list, for chains of
// 1,000 and 2,000 nodes in one run, requests of the two alternating (counter "ratio" = time of 2,000 /
// time of 1,000; linear cost gives 2). "cook" makes every node cook
// (the chain is out of date before each request); "kept" asks again with
// every node's kept list in place. "BuiltIn" is a chain of built-in node
// types (colour, then brightness, gamma, blur, f-stops, invert, transform,
// resize, printer lights, channel swap, colour curves, min/max, unsharp mask,
// rank, sharpen, vector blur, vector warp, grain and pixmath in turn; the
// two-input types take the colour source as their second input).

namespace {

using Clock = std::chrono::steady_clock;

class PassOp : public IM_Op
{
public:
    bool threadedExecute(int) override { return true; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    int getNumInputs() const override { return 2; }
};

class ChainMasked : public COP_MaskSimple
{
public:
    ChainMasked(const char *name, OP_Operator *op) : COP_MaskSimple(name, nullptr, op, true) {}
    bool reloadFromText(const char *) override { return false; }
    IM_Op *getImOp(const IM_Context &context) override
    {
        int action = 0, channel = 0;
        if (!getMaskAction(action, context.getFrame()) ||
            !getMaskChannel(channel, context.getFrame()))
            return nullptr;
        return new PassOp;
    }
};

class Source : public COP_Node
{
public:
    using COP_Node::COP_Node;
    bool reloadFromText(const char *) override { return false; }
    EXEC_ProcessNode *cook(const IM_Context &, EXEC_ProcessList &list) override
    {
        return addStep(list, new PassOp, {nullptr, nullptr});
    }
};

// A chain of n nodes after a source, made by the two functions.
struct Chain
{
    std::vector<std::unique_ptr<COP_Node>> nodes;

    Chain(int n, const std::function<COP_Node *()> &source,
          const std::function<COP_Node *(int)> &link)
    {
        nodes.emplace_back(source());
        for (int i = 0; i < n; ++i)
        {
            nodes.emplace_back(link(i));
            nodes.back()->setInput(0, nodes[size_t(i)].get(), 0);
            // A type of two required inputs takes the source as its second.
            if (nodes.back()->getOperator()->getMinInputs() > 1)
                nodes.back()->setInput(1, nodes.front().get(), 0);
        }
    }
    ~Chain()
    {
        while (!nodes.empty())
            nodes.pop_back();
    }

    // Seconds of one request for the last node's output.
    double request(const IM_Context &context, bool kept)
    {
        if (!kept)
            nodes.front()->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
        auto t0 = Clock::now();
        {
            EXEC_ProcessList list;
            benchmark::DoNotOptimize(nodes.back()->getOutputOp(context, list));
        }
        auto t1 = Clock::now();
        MSG_Queue::get()->dispatch(0);
        return std::chrono::duration<double>(t1 - t0).count();
    }
};

// Seconds per request for chains of 1,000 and 2,000 nodes, their requests
// alternating so that a change of machine load weighs on both alike.
void
timeChains(const std::function<COP_Node *()> &source, const std::function<COP_Node *(int)> &link,
           bool kept, int reps, double &small, double &large)
{
    {
        Chain one(1000, source, link);
        Chain two(2000, source, link);
        MSG_Queue::get()->dispatch(0);
        const IM_Context context(UT_Frame(1.0f));
        one.request(context, true);
        two.request(context, true);
        double a = 0, b = 0;
        for (int r = 0; r < reps; ++r)
        {
            a += one.request(context, kept);
            b += two.request(context, kept);
        }
        small += a / reps;
        large += b / reps;
    }
    MSG_Queue::get()->dispatch(0);
}

// The masked test nodes after a plain source.
void
timeMaskedChains(bool kept, int reps, double &small, double &large)
{
    PRM_DeclList templates;
    COP_MaskSimple::addParms(&templates, true, true, 31);
    std::unique_ptr<OP_Operator> op(
        new OP_Operator("masked", "Masked", &templates, nullptr, "", 1, 2, 1, 1, 0));
    std::unique_ptr<OP_Operator> sourceOp(
        new OP_Operator("src", "Source", nullptr, nullptr, "", 0, 0, 1, 1, 0));
    timeChains([&] { return new Source("src", nullptr, sourceOp.get()); },
               [&](int) { return new ChainMasked("m", op.get()); }, kept, reps, small, large);
}

// Built-in node types in turn after a colour source.
void
timeBuiltInChains(bool kept, int reps, double &small, double &large)
{
    static const char *const theTypes[] = {"brightness", "gamma",  "blur",          "fstops",
                                           "invert",     "transform", "resize", "printerlights",
                                           "channelswap", "colorcurves", "minmax",
                                           "unsharpmask", "rank", "sharpen", "vectorblur",
                                           "vectorwarp", "grain", "pixmath"};
    auto make = [](const char *type) {
        return static_cast<COP_Node *>(COP_Table::get()->createNode(type, nullptr, type));
    };
    timeChains(
        [&] {
            COP_Node *color = make("color");
            color->getSampleRemap()->setFrameRange(
                UT_FrameRange(UT_Frame(1.0f), UT_Frame(100.0f)), false);
            return color;
        },
        [&](int i) { return make(theTypes[size_t(i) % std::size(theTypes)]); }, kept, reps,
        small, large);
}

void
run(benchmark::State &state, bool kept, bool builtIn)
{
    UT_ErrorMgr::start();
    MSG_Name::start();
    MSG_Queue::start();
    CMD_Manager::start();
    UT_PopupHelpMgr::start();
    UT_DependencyMgr::start();
    PRM_Creator::start();
    OP_Start::start();
    COP_Node::start();
    double small = 0, large = 0;
    for (auto _ : state)
    {
        if (builtIn)
            timeBuiltInChains(kept, 3, small, large);
        else
            timeMaskedChains(kept, 10, small, large);
    }
    state.counters["ms_1000"] = small / double(state.iterations()) * 1000.0;
    state.counters["ms_2000"] = large / double(state.iterations()) * 1000.0;
    state.counters["ratio"] = small > 0 ? large / small : 0;
    COP_Node::stop();
    OP_Start::stop();
    PRM_Creator::stop();
    UT_DependencyMgr::stop();
    UT_PopupHelpMgr::stop();
    CMD_Manager::stop();
    MSG_Queue::stop();
    MSG_Name::stop();
}

void
BM_CookMaskedChain(benchmark::State &state)
{
    run(state, false, false);
}

void
BM_KeptMaskedChain(benchmark::State &state)
{
    run(state, true, false);
}

void
BM_CookBuiltInChain(benchmark::State &state)
{
    run(state, false, true);
}

} // namespace

BENCHMARK(BM_CookMaskedChain)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptMaskedChain)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CookBuiltInChain)->Iterations(1)->Unit(benchmark::kMillisecond);
