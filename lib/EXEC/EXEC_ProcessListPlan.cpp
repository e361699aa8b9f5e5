#include "EXEC_ProcessList.h"

#include "EXEC_Instr.h"
#include "EXEC_ProcessNode.h"
#include "IM_Cache.h"
#include "IM_Op.h"
#include "IM_Slice.h"
#include "OS_SysInfo.h"
#include "UT_ThreadPool.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// The largest instruction tree planned use by use; above it, later copies
// of a subtree planned already stand as one use each (see plan()).
size_t theExpansionLimit = 65536;

// The input slots of a step that planning follows, in its input order.
template <typename Visit>
void
forPlannedInputs(EXEC_ProcessNode *step, Visit visit)
{
    for (int slot : step->getInputOrder())
    {
        if (slot < 0 || slot >= step->getNumInputs())
            continue;
        if (EXEC_ProcessNode *input = step->getInput(slot))
            visit(slot, input);
    }
}

// The steps the instructions of the final step use, each once, in the order
// of their first use (inputs first, in input order), without recursion.
std::vector<EXEC_ProcessNode *>
usedSteps(EXEC_ProcessNode *final)
{
    struct Frame
    {
        EXEC_ProcessNode *step;
        std::vector<EXEC_ProcessNode *> inputs;
        size_t next;
    };
    std::vector<EXEC_ProcessNode *> used;
    std::unordered_set<const EXEC_ProcessNode *> seen{final};
    std::vector<Frame> stack;
    auto push = [&stack](EXEC_ProcessNode *step) {
        Frame frame{step, {}, 0};
        forPlannedInputs(step, [&frame](int, EXEC_ProcessNode *input) {
            frame.inputs.push_back(input);
        });
        stack.push_back(std::move(frame));
    };
    push(final);
    while (!stack.empty())
    {
        Frame &top = stack.back();
        if (top.next < top.inputs.size())
        {
            EXEC_ProcessNode *input = top.inputs[top.next++];
            if (seen.insert(input).second)
                push(input);
            continue;
        }
        used.push_back(top.step);
        stack.pop_back();
    }
    return used;
}

// Appends the tree of instructions below root to out, inputs first in each
// step's input order, without recursion.
void
appendInputsFirst(EXEC_Instr *root, std::vector<EXEC_Instr *> &out)
{
    std::vector<std::pair<EXEC_Instr *, size_t>> stack{{root, 0}};
    while (!stack.empty())
    {
        EXEC_Instr *instr = stack.back().first;
        const std::vector<int> &order = instr->getStep()->getInputOrder();
        size_t &next = stack.back().second;
        if (next < order.size())
        {
            const int slot = order[next++];
            const std::vector<EXEC_Instr *> &inputs = instr->getInputs();
            if (slot >= 0 && size_t(slot) < inputs.size() && inputs[size_t(slot)])
                stack.push_back({inputs[size_t(slot)], 0});
            continue;
        }
        out.push_back(instr);
        stack.pop_back();
    }
}

// A band of a slice that is a chain of uses, each computed over the pixels
// of the one below it as the memory simulation found, from the lowest use
// up; empty when the band is anything else.
std::vector<EXEC_Instr *>
bandChain(EXEC_Instr *top)
{
    std::vector<EXEC_Instr *> chain;
    for (EXEC_Instr *use = top; use;)
    {
        EXEC_Instr *below = nullptr;
        int count = 0;
        for (EXEC_Instr *in : use->getInputs())
            if (in)
            {
                below = in;
                ++count;
            }
        if (use->hasStandIns() || count > 1 || (count == 1 && !use->isPlannedInPlace()))
            return std::vector<EXEC_Instr *>();
        chain.push_back(use);
        use = below;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// Puts the bands of a slice that are chains of the same steps level by
// level: the lowest use of every band, then the next one of every band, and
// so on, the bands in their order, so that the uses of each step follow
// each other and can be computed together. Only where a step of the chain
// runs together: otherwise each band is best computed while its pixels are
// still cached. The memory is the same in either order: each band holds
// one image at a time, and every band's image waits for the slice. The
// uses of every step keep their order.
void
interleaveBandChains(std::vector<EXEC_Instr *> &instrs)
{
    for (size_t s = 0; s < instrs.size(); ++s)
    {
        EXEC_Instr *slice = instrs[s];
        const std::vector<EXEC_Instr *> &bands = slice->getInputs();
        if (bands.size() < 2 || !dynamic_cast<IM_Slice *>(slice->getStep()->getOp()))
            continue;
        std::vector<std::vector<EXEC_Instr *>> chains;
        bool same = true;
        bool together = false;
        for (EXEC_Instr *top : bands)
        {
            chains.push_back(bandChain(top));
            const std::vector<EXEC_Instr *> &chain = chains.back();
            const std::vector<EXEC_Instr *> &first = chains.front();
            same = same && !chain.empty() && chain.size() == first.size();
            for (size_t j = 0; same && j < chain.size(); ++j)
            {
                same = chain[j]->getStep() == first[j]->getStep();
                IM_Op *op = chain[j]->getStep()->getOp();
                together = together || (op && op->canRunTogether());
            }
            if (!same)
                break;
        }
        const size_t levels = chains.front().size();
        const size_t count = chains.size() * levels;
        if (!same || !together || count > s)
            continue;
        // The chains must be exactly the uses just before the slice.
        std::unordered_set<const EXEC_Instr *> block(instrs.begin() + long(s - count),
                                                     instrs.begin() + long(s));
        bool inBlock = block.size() == count;
        for (const std::vector<EXEC_Instr *> &chain : chains)
            for (const EXEC_Instr *use : chain)
                inBlock = inBlock && block.count(use);
        if (!inBlock)
            continue;
        // The bands in the order in which they ran.
        std::unordered_map<const EXEC_Instr *, size_t> position;
        for (size_t i = s - count; i < s; ++i)
            position[instrs[i]] = i;
        std::sort(chains.begin(), chains.end(),
                  [&position](const std::vector<EXEC_Instr *> &a,
                              const std::vector<EXEC_Instr *> &b) {
                      return position[a.front()] < position[b.front()];
                  });
        size_t at = s - count;
        for (size_t j = 0; j < levels; ++j)
            for (const std::vector<EXEC_Instr *> &chain : chains)
                instrs[at++] = chain[j];
    }
}

} // namespace

void
EXEC_ProcessList::setExpansionLimit(size_t limit)
{
    theExpansionLimit = limit;
}

size_t
EXEC_ProcessList::getExpansionLimit()
{
    return theExpansionLimit;
}

bool
EXEC_ProcessList::isUncached(const EXEC_ProcessNode *step) const
{
    return myHasUncachedFrame && step &&
           step->getContext().getFrame().compare(myUncachedFrame) == 0;
}

EXEC_Instr *
EXEC_ProcessList::buildInstrs(EXEC_ProcessNode *step, int depth)
{
    if (!step)
        return nullptr;
    std::vector<std::pair<EXEC_Instr *, int>> stack;
    auto make = [this, &stack](EXEC_ProcessNode *s, int d) {
        EXEC_Instr *instr = new EXEC_Instr(s);
        if (d == 0 || isUncached(s))
            instr->setNoCacheStore(true);
        if (s->getCacheList() && d > 0)
            --d;
        stack.push_back({instr, d});
        return instr;
    };
    EXEC_Instr *root = make(step, depth);
    while (!stack.empty())
    {
        EXEC_Instr *instr = stack.back().first;
        const int d = stack.back().second;
        stack.pop_back();
        std::vector<EXEC_Instr *> inputs(size_t(instr->getStep()->getNumInputs()), nullptr);
        forPlannedInputs(instr->getStep(), [&](int slot, EXEC_ProcessNode *input) {
            inputs[size_t(slot)] = make(input, d);
        });
        instr->setInputs(inputs);
    }
    appendInputsFirst(root, myInstrs);
    return root;
}

bool
EXEC_ProcessList::buildAndSplit(EXEC_ProcessNode *final, bool prune,
                                const std::vector<EXEC_ProcessNode *> &used,
                                std::vector<EXEC_Instr *> &standing)
{
    standing.clear();
    // A step may stand for its whole subtree when nothing below it, itself
    // included, computes without caching (such an operation runs even
    // when asked for nothing, and so does everything it then reads).
    std::unordered_set<const EXEC_ProcessNode *> cacheable;
    std::unordered_map<const EXEC_ProcessNode *, IM_ImgDesc> idleDescs;
    std::unordered_set<const EXEC_ProcessNode *> idleFailed;
    if (prune)
        for (EXEC_ProcessNode *step : used)
        {
            IM_Op *op = step->getOp();
            bool all = !op || op->canCache();
            forPlannedInputs(step, [&](int, EXEC_ProcessNode *input) {
                all = all && cacheable.count(input);
            });
            if (!all)
                continue;
            cacheable.insert(step);
            // The descriptor an idle use of the step ends with: its
            // operation's over its idle inputs, with an empty window; none
            // for a join.
            if (!op)
            {
                idleDescs[step] = IM_ImgDesc();
                continue;
            }
            std::vector<IM_ImgDesc> descs(size_t(step->getNumInputs()));
            bool ok = true;
            forPlannedInputs(step, [&](int slot, EXEC_ProcessNode *input) {
                if (idleFailed.count(input))
                    ok = false;
                else
                    descs[size_t(slot)] = idleDescs[input];
            });
            IM_ImgDesc desc;
            if (!ok || !op->computeResultDesc(descs, desc))
            {
                idleFailed.insert(step);
                continue;
            }
            desc.setWindow(IM_Region());
            idleDescs[step] = desc;
        }

    // Depth first, each use before its inputs and these in input order, so
    // that every use gets its regions from its consumer before it hands
    // its own on (the first pass of the split), and of two uses of a step
    // the one met first is the one that comes first in the instructions.
    // A later use given the very regions an earlier use of its step was
    // given would repeat that use's whole subtree: it gets no inputs.
    std::unordered_map<const EXEC_ProcessNode *, std::vector<std::vector<IM_Region>>> met;
    std::vector<std::pair<EXEC_Instr *, int>> stack;
    auto make = [this, &stack](EXEC_ProcessNode *s, int d) {
        EXEC_Instr *instr = new EXEC_Instr(s);
        if (d == 0 || isUncached(s))
            instr->setNoCacheStore(true);
        if (s->getCacheList() && d > 0)
            --d;
        stack.push_back({instr, d});
        return instr;
    };
    EXEC_Instr *root = make(final, myCacheDepth);
    root->addRegion(myResultRegion);
    std::vector<EXEC_Instr *> made;
    bool ok = true;
    while (!stack.empty())
    {
        EXEC_Instr *instr = stack.back().first;
        const int d = stack.back().second;
        stack.pop_back();
        made.push_back(instr);
        EXEC_ProcessNode *step = instr->getStep();
        bool stands = false;
        if (prune && cacheable.count(step))
        {
            std::vector<std::vector<IM_Region>> &lists = met[step];
            stands = std::find(lists.begin(), lists.end(), instr->getToCompute()) != lists.end();
            if (!stands)
                lists.push_back(instr->getToCompute());
        }
        std::vector<EXEC_Instr *> inputs(size_t(step->getNumInputs()), nullptr);
        const size_t first = stack.size();
        if (stands)
        {
            // An input whose idle descriptor could not be made is planned
            // as it is (and fails there if it must).
            std::vector<IM_ImgDesc> descs(size_t(step->getNumInputs()));
            bool known = true;
            forPlannedInputs(step, [&](int slot, EXEC_ProcessNode *input) {
                if (idleFailed.count(input))
                    known = false;
                else
                    descs[size_t(slot)] = idleDescs[input];
            });
            if (descs.empty() || !known)
                stands = false;
            else
            {
                instr->setStandInDescs(descs);
                standing.push_back(instr);
            }
        }
        if (!stands)
            forPlannedInputs(step, [&](int slot, EXEC_ProcessNode *input) {
                inputs[size_t(slot)] = make(input, d);
            });
        // Taken from the stack in input order.
        std::reverse(stack.begin() + long(first), stack.end());
        instr->setInputs(inputs);
        if (ok && !instr->propagate(false, instr == root))
            ok = false;
    }
    // The instructions that never made it into the list are freed here.
    appendInputsFirst(root, myInstrs);
    if (myInstrs.size() != made.size())
    {
        std::unordered_set<const EXEC_Instr *> listed(myInstrs.begin(), myInstrs.end());
        for (EXEC_Instr *instr : made)
            if (!listed.count(instr))
                delete instr;
    }
    return ok;
}

bool
EXEC_ProcessList::plan(uint64_t &bytes)
{
    if (mySteps.empty())
        return false;
    // The run follows the plan: the pool's workers, asleep since the last
    // run, are woken now, so that their wake-up overlaps the planning
    // instead of holding up the first operation (or band) of the run. A
    // result of fewer rows than workers leaves some idle in every
    // operation, and is too small for their wake-up to matter. A serial
    // list uses no worker.
    UT_ThreadPool *pool = IM_Op::getThreadPool();
    if (pool && !mySerial && myResultRegion.getHeight() >= pool->getNumThreads())
        pool->warmUp();
    bytes = 0;
    EXEC_ProcessNode *final = mySteps.back();
    final->computeDescs();
    final->planInputOrder();
    deleteInstrs();

    // Only the steps that are used hold cached images.
    const std::vector<EXEC_ProcessNode *> used = usedSteps(final);
    uint64_t total = 0;
    IM_Cache *cache = IM_Cache::get();
    if (cache)
        cache->lock();
    for (EXEC_ProcessNode *step : used)
    {
        total += step->fetchCached();
        step->seedReuse(false);
    }
    if (cache)
        cache->unlock();
    bytes = total;

    // The size of the tree of uses, each step read along k paths counted k
    // times (saturating).
    std::unordered_map<const EXEC_ProcessNode *, size_t> treeSize;
    for (EXEC_ProcessNode *step : used)
    {
        size_t n = 1;
        forPlannedInputs(step, [&](int, EXEC_ProcessNode *input) {
            n = std::min(theExpansionLimit + 1, n + treeSize[input]);
        });
        treeSize[step] = n;
    }
    // Within the limit every use is planned with its own subtree. Above it
    // a later use given the same regions as an earlier one of its step
    // stands alone: the earlier one computes all it asks for, so the
    // subtree below it would compute nothing. Should the split find that
    // such a use must compute after all, the whole tree is planned.
    bool prune = treeSize[final] > theExpansionLimit;
    std::vector<EXEC_Instr *> standing;
    for (;;)
    {
        if (!buildAndSplit(final, prune, used, standing))
            return false;
        for (EXEC_Instr *instr : myInstrs)
            instr->registerUse();
        const size_t n = myInstrs.size();
        for (size_t i = n; i-- > 0;)
            if (!myInstrs[i]->propagate(true, i + 1 == n))
                return false;
        bool alone = true;
        for (const EXEC_Instr *instr : standing)
            alone = alone && instr->getToCompute().empty();
        if (!prune || alone)
            break;
        prune = false;
        deleteInstrs();
        if (cache)
            cache->lock();
        for (EXEC_ProcessNode *step : used)
        {
            step->clearRequests();
            step->seedReuse(false);
        }
        if (cache)
            cache->unlock();
    }

    uint64_t current = total;
    for (EXEC_Instr *instr : myInstrs)
        if (!instr->simulate(current, bytes))
            return false;
    myPlannedBytes = bytes;
    interleaveBandChains(myInstrs);

    for (EXEC_ProcessNode *step : used)
        step->seedReuse(true);
    return true;
}

namespace {

uint64_t
systemAvailableMemory()
{
    uint64_t total, available, swapTotal, swapFree, processSize;
    if (!OSgetMemoryInfo(total, available, swapTotal, swapFree, processSize))
        return 0;
    return available;
}

std::atomic<EXEC_ProcessList::MemoryQuery> theMemoryQuery(&systemAvailableMemory);

} // namespace

void
EXEC_ProcessList::setMemoryQuery(MemoryQuery query)
{
    theMemoryQuery.store(query ? query : &systemAvailableMemory);
}

uint64_t
EXEC_ProcessList::getAvailableMemory()
{
    return theMemoryQuery.load()();
}

void
EXEC_ProcessList::insertSlice(EXEC_ProcessNode *step)
{
    if (!step)
        return;
    size_t first = mySteps.size();
    for (size_t i = 0; i < mySteps.size(); ++i)
    {
        if (mySteps[i]->hasInput(step))
        {
            if (first == mySteps.size())
                first = i;
        }
    }
    const bool isFinal = step == mySteps.back();
    if (first == mySteps.size() && !isFinal)
        return;

    IM_Slice *op = new IM_Slice;
    op->setSliceCount(2);
    EXEC_ProcessNode *slice = new EXEC_ProcessNode;
    slice->setOp(op);
    slice->setInputs({step, step});
    for (EXEC_ProcessNode *consumer : mySteps)
        if (consumer->hasInput(step))
            consumer->replaceInput(step, slice);
    if (first == mySteps.size())
        mySteps.push_back(slice);
    else
        mySteps.insert(mySteps.begin() + long(first), slice);
    mySlices[slice] = op;
    IM_Op::decRef(op);
}

bool
EXEC_ProcessList::planWithinMemory(int limit)
{
    const uint64_t available = getAvailableMemory();
    uint64_t peak = 0;
    bool ok = plan(peak);
    if (!ok)
        return false;
    if (mySlices.empty() && limit > 1 && peak > available)
    {
        // The topmost step of every run of well-sliceable instructions.
        std::vector<EXEC_ProcessNode *> sliced;
        bool flag = true;
        for (size_t i = myInstrs.size(); i-- > 0;)
        {
            EXEC_Instr *instr = myInstrs[i];
            if (instr->getSliceEfficiency() <= 0.75f)
                flag = true;
            else if (flag)
            {
                EXEC_ProcessNode *step = instr->getStep();
                if (std::find(sliced.begin(), sliced.end(), step) == sliced.end())
                    sliced.push_back(step);
                flag = false;
            }
        }
        for (EXEC_ProcessNode *step : sliced)
            insertSlice(step);
        ok = plan(peak);
        if (!ok)
            return false;
    }

    bool tooBig = peak > available;
    bool improved = true;
    for (int n = 2; n < limit && improved && tooBig;)
    {
        ++n;
        for (auto &entry : mySlices)
        {
            std::vector<EXEC_ProcessNode *> inputs = entry.first->getInputs();
            inputs.push_back(inputs.back());
            entry.first->setInputs(inputs);
            entry.second->setSliceCount(n);
        }
        const uint64_t previous = peak;
        ok = plan(peak);
        if (!ok)
            return false;
        improved = peak * 100 < previous * 95;
        tooBig = peak > available;
    }
    if (!improved)
    {
        for (auto &entry : mySlices)
        {
            std::vector<EXEC_ProcessNode *> inputs = entry.first->getInputs();
            inputs.pop_back();
            entry.first->setInputs(inputs);
            entry.second->setSliceCount(int(inputs.size()));
        }
        ok = plan(peak);
    }
    return ok;
}
