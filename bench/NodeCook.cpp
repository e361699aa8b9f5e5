/*
 * Times cooking through chains of pass-through nodes and also weighs the memory an edit takes. It
 * replaces the global operator new and delete, so heap use through them is counted program-wide
 * and the edit benchmark can read two shared counters around its timed part. Each benchmark starts
 * the managers, links its nodes head to tail, dispatches what that queued, and requests the tail
 * once so the chain is cooked or described before timing. Nodes and lists live in an inner scope
 * that ends before the managers stop. The edit figures are kept per chain length, so that a later
 * run can divide by an earlier one.
 */
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Context.h"
#include "IM_Op.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "OP_Error.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <malloc.h>
#include <memory>
#include <new>
#include <vector>

// The bytes the program holds through operator new, now and at most since
// the last reset, so that a benchmark can report the memory one edit takes.
namespace {
// Constant-initialised, so allocations made by other files' static constructors are already
// counted correctly. Atomic because any thread may allocate.
std::atomic<int64_t> theHeld{0};
// Only rises in counted(); the edit benchmark sets it back to the bytes held before each edit.
std::atomic<int64_t> thePeak{0};

void *
counted(size_t size)
{
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // give a real pointer even for size zero.
    void *block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    // The usable size is counted, not the requested one, because uncounted() receives only the
    // pointer: both sides ask the same question of the same block, so its entry cancels exactly.
    // The atomic += yields the total right after this thread's own addition.
    const int64_t held = theHeld += int64_t(malloc_usable_size(block));
    int64_t peak = thePeak.load();
    // A failed exchange reloads peak, so the test is repeated against the newest value. With held
    // 500 and peak 400, if another thread stores 600 first, the exchange fails, peak becomes 600
    // and the loop ends, leaving the higher mark.
    while (held > peak && !thePeak.compare_exchange_weak(peak, held))
    {
    }
    return block;
}

void
uncounted(void *block)
{
    // Deleting null is legal and must leave the count alone.
    if (!block)
        return;
    // The size has to be read before free(), after which the block may not be touched.
    theHeld -= int64_t(malloc_usable_size(block));
    std::free(block);
}
} // namespace

// These forms belong together: a block from counted() must come back through uncounted(), or
// theHeld drifts and malloc memory reaches a foreign delete.
void *operator new(size_t size) { return counted(size); }
void *operator new[](size_t size) { return counted(size); }
void operator delete(void *block) noexcept { uncounted(block); }
void operator delete[](void *block) noexcept { uncounted(block); }
// The size passed in is ignored, since counted() added the usable size, which can be larger.
void operator delete(void *block, size_t) noexcept { uncounted(block); }
void operator delete[](void *block, size_t) noexcept { uncounted(block); }

// A repeated request for the output of the last of 20 chained nodes, each
// of which has cooked the context before (its kept list answers), against
// merging the same 20-step list into a fresh list directly (counter
// "ratio" = request time / merge time).

namespace {

using Clock = std::chrono::steady_clock;

// A step that touches no pixels, so what is timed is the handling of lists and steps.
class PassOp : public IM_Op
{
public:
    explicit PassOp(int inputs) : myInputs(inputs) {}
    bool threadedExecute(int) override { return true; }
    bool execute(IM_Img *, const std::vector<IM_Img *> &) override { return true; }
    int getNumInputs() const override { return myInputs; }

private:
    int myInputs;
};

// Adds one step over its input's step.
class ChainNode : public OP_Node
{
public:
    using OP_Node::OP_Node;
    bool reloadFromText(const char *) override { return false; }
    EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list) override
    {
        // The input puts its steps into the same list first, because this node's step is then
        // attached to the one it returns. The head has no input and starts the list with a step of
        // its own.
        EXEC_ProcessNode *input = getNumConnectedInputs() ? getInputOp(0, context, list) : nullptr;
        auto *op = new PassOp(input ? 1 : 0);
        EXEC_ProcessNode *step = input ? list.addOp(op, input) : list.addOp(op);
        // Gives up the reference held since new; from here on only step is used.
        IM_Op::decRef(op);
        step->addNotifyAddress(getAddress());
        // Keeping the step is what makes later requests for the same context cheap; without it the
        // request side would time a cook of the whole chain.
        cacheStep(step, context, true);
        return step;
    }
};

void
BM_RepeatedRequestThroughChain(benchmark::State &state)
{
    UT_ErrorMgr::start();
    MSG_Name::start();
    MSG_Queue::start();
    UT_DependencyMgr::start();
    PRM_Creator::start();
    UT_ErrorMgr::registerErrorTable(OP_Error::getTypeName(), OP_Error::getFormats(),
                                    OP_Error::NUM_ERRORS);
    {
        // Declared before the nodes, which hold a pointer to it, so it is destroyed after them.
        std::unique_ptr<OP_Operator> op(
            new OP_Operator("chain", "Chain", nullptr, nullptr, "", 0, 1, 1, 1, 0));
        std::vector<std::unique_ptr<ChainNode>> nodes;
        for (int i = 0; i < 20; ++i)
        {
            nodes.emplace_back(new ChainNode("n", nullptr, op.get()));
            if (i)
                nodes[size_t(i)]->setInput(0, nodes[size_t(i - 1)].get(), 0);
        }
        MSG_Queue::get()->dispatch(0);
        ChainNode *last = nodes.back().get();
        const IM_Context context(UT_Frame(1.0f));

        // The same steps, built once, for the plain merge.
        EXEC_ProcessList built;
        // Has to run before the loop: this request cooks all 20 nodes, and its result is a step
        // inside built, which must stay alive as long as final is used.
        EXEC_ProcessNode *final = last->getOutputOp(context, built);

        Clock::duration requestTime{}, mergeTime{};
        for (auto _ : state)
        {
            auto t0 = Clock::now();
            {
                // The list is created and destroyed inside the timed span, here and in the merge
                // below, so both sides carry that cost.
                EXEC_ProcessList list;
                benchmark::DoNotOptimize(last->getOutputOp(context, list));
            }
            auto t1 = Clock::now();
            {
                EXEC_ProcessList list;
                benchmark::DoNotOptimize(list.merge(built, final));
            }
            auto t2 = Clock::now();
            requestTime += t1 - t0;
            mergeTime += t2 - t1;
        }
        const double requestNs = std::chrono::duration<double, std::nano>(requestTime).count();
        const double mergeNs = std::chrono::duration<double, std::nano>(mergeTime).count();
        const double n = double(state.iterations());
        state.counters["request_ns"] = requestNs / n;
        state.counters["merge_ns"] = mergeNs / n;
        state.counters["ratio"] = mergeNs > 0 ? requestNs / mergeNs : 0;
        // Tail first, so each node goes before the one feeding it; the vector's own destructor
        // promises no order.
        while (!nodes.empty())
            nodes.pop_back();
    }
    // Reverse order of the starts, once the nodes and lists are gone.
    PRM_Creator::stop();
    UT_DependencyMgr::stop();
    MSG_Queue::stop();
    MSG_Name::stop();
}

// Keyed by chain length and kept between runs, since each length is a separate call of the
// benchmark.
std::map<int, double> theEditSeconds;
std::map<int, double> theEditBytes;

// One edit at the head of a chain of 1,000 and of 2,000 nodes, then the
// tail's descriptor: the edit changes every node, so the second should
// cost about twice the first (counter "x_of_1000"), in time and in the
// most memory held meanwhile beyond what was held before the edit
// (counters "peak_bytes" and "mem_x_of_1000").
void
BM_EditAtHeadOfChain(benchmark::State &state)
{
    UT_ErrorMgr::start();
    MSG_Name::start();
    MSG_Queue::start();
    UT_DependencyMgr::start();
    PRM_Creator::start();
    UT_ErrorMgr::registerErrorTable(OP_Error::getTypeName(), OP_Error::getFormats(),
                                    OP_Error::NUM_ERRORS);
    const int count = int(state.range(0));
    {
        std::unique_ptr<OP_Operator> op(
            new OP_Operator("chain", "Chain", nullptr, nullptr, "", 0, 1, 1, 1, 0));
        std::vector<std::unique_ptr<ChainNode>> nodes;
        for (int i = 0; i < count; ++i)
        {
            nodes.emplace_back(new ChainNode("n", nullptr, op.get()));
            if (i)
                nodes[size_t(i)]->setInput(0, nodes[size_t(i - 1)].get(), 0);
        }
        MSG_Queue::get()->dispatch(0);
        const IM_Context context(UT_Frame(1.0f));
        IM_ImgDesc desc;
        // Brings the chain up to date untimed, so the first edit starts from the same state as
        // later ones, which follow the getInfo() of the iteration before.
        nodes.back()->getInfo(desc, context);
        double total = 0.0, bytes = 0.0;
        int runs = 0;
        for (auto _ : state)
        {
            const int64_t before = theHeld.load();
            // Without this reset the mark from building the chain would remain. If 5,000,000 bytes
            // are held and the peak reaches 5,300,000, the edit adds 300,000.
            thePeak.store(before);
            auto t0 = Clock::now();
            nodes.front()->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
            benchmark::DoNotOptimize(nodes.back()->getInfo(desc, context));
            total += std::chrono::duration<double>(Clock::now() - t0).count();
            bytes += double(thePeak.load() - before);
            ++runs;
            state.PauseTiming();
            // Delivers what the edit queued outside the measured part, so it does not pile up into
            // the next iteration.
            MSG_Queue::get()->dispatch(0);
            state.ResumeTiming();
        }
        theEditSeconds[count] = total / (runs ? runs : 1);
        theEditBytes[count] = bytes / (runs ? runs : 1);
        state.counters["peak_bytes"] = theEditBytes[count];
        // Both lengths must have run, so with the registered order the ratios appear on the run of
        // 2,000.
        if (theEditSeconds.count(1000) && theEditSeconds.count(2000))
        {
            state.counters["x_of_1000"] = theEditSeconds[2000] / theEditSeconds[1000];
            if (theEditBytes[1000] > 0)
                state.counters["mem_x_of_1000"] = theEditBytes[2000] / theEditBytes[1000];
        }
        while (!nodes.empty())
            nodes.pop_back();
    }
    PRM_Creator::stop();
    UT_DependencyMgr::stop();
    MSG_Queue::stop();
    MSG_Name::stop();
}

} // namespace

BENCHMARK(BM_RepeatedRequestThroughChain);
// The shorter chain goes first so its figures exist for the ratio, and the fixed count averages
// both over 20 edits.
BENCHMARK(BM_EditAtHeadOfChain)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)
    ->Iterations(20);
