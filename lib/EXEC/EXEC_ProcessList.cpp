#include "EXEC_ProcessList.h"

#include "EXEC_Instr.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessNode.h"
#include "IM_Cache.h"
#include "IM_Op.h"
#include "IM_Slice.h"
#include "OS_SysInfo.h"

#include <algorithm>

#include <unordered_map>
#include <unordered_set>

EXEC_ProcessList::EXEC_ProcessList()
    : myCacheDepth(-1)
{
}

std::atomic<bool> EXEC_ProcessList::theStop(false);

EXEC_ProcessList::~EXEC_ProcessList()
{
    deleteInstrs();
    for (EXEC_ProcessNode *step : mySteps)
        delete step;
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, const std::vector<EXEC_ProcessNode *> &inputs)
{
    EXEC_ProcessNode *step = new EXEC_ProcessNode;
    step->setOp(op);
    step->setInputs(inputs);
    mySteps.push_back(step);
    return step;
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op)
{
    return addOp(op, std::vector<EXEC_ProcessNode *>());
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, EXEC_ProcessNode *in0)
{
    return addOp(op, std::vector<EXEC_ProcessNode *>{in0});
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1)
{
    return addOp(op, std::vector<EXEC_ProcessNode *>{in0, in1});
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1,
                        EXEC_ProcessNode *in2)
{
    return addOp(op, std::vector<EXEC_ProcessNode *>{in0, in1, in2});
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1,
                        EXEC_ProcessNode *in2, EXEC_ProcessNode *in3)
{
    return addOp(op, std::vector<EXEC_ProcessNode *>{in0, in1, in2, in3});
}

EXEC_ProcessNode *
EXEC_ProcessList::findStep(const MSG_Address &node, const IM_Context &context) const
{
    auto n = myStepMap.find(node);
    if (n == myStepMap.end())
        return nullptr;
    auto c = n->second.find(context);
    return c == n->second.end() ? nullptr : c->second;
}

void
EXEC_ProcessList::setStep(const MSG_Address &node, const IM_Context &context,
                          EXEC_ProcessNode *step)
{
    myStepMap[node][context] = step;
}

namespace {

typedef std::unordered_map<const EXEC_ProcessNode *, EXEC_ProcessNode *> Correspondence;

} // namespace

EXEC_ProcessNode *
EXEC_ProcessList::merge(const EXEC_ProcessList &other, EXEC_ProcessNode *step)
{
    if (!step)
        return nullptr;

    // Steps both lists registered for the same node and context.
    Correspondence copies;
    for (const auto &node : other.myStepMap)
    {
        auto mine = myStepMap.find(node.first);
        if (mine == myStepMap.end())
            continue;
        for (const auto &context : node.second)
        {
            auto c = mine->second.find(context.first);
            if (c != mine->second.end())
                copies[context.second] = c->second;
        }
    }

    // Copies a step after its inputs, in input order.
    struct Copier
    {
        EXEC_ProcessList &list;
        Correspondence &copies;

        EXEC_ProcessNode *copy(EXEC_ProcessNode *from)
        {
            auto found = copies.find(from);
            if (found != copies.end())
                return found->second;
            std::vector<EXEC_ProcessNode *> inputs;
            inputs.reserve(from->getInputs().size());
            for (EXEC_ProcessNode *input : from->getInputs())
                inputs.push_back(input ? copy(input) : nullptr);
            EXEC_ProcessNode *to = list.addOp(from->getOp(), inputs);
            to->setCache(from->getCacheList(), from->getContext());
            to->setNotifyAddresses(from->getNotifyAddresses());
            to->setCombinable(from->isCombinable());
            copies[from] = to;
            return to;
        }
    } copier{*this, copies};
    EXEC_ProcessNode *result = copier.copy(step);

    for (const auto &node : other.myStepMap)
    {
        for (const auto &context : node.second)
        {
            auto c = copies.find(context.second);
            if (c != copies.end())
                myStepMap[node.first][context.first] = c->second;
        }
    }
    return result;
}

void
EXEC_ProcessList::prepare()
{
    for (EXEC_ProcessNode *step : mySteps)
        step->combineWithInput();

    if (mySteps.empty())
        return;
    std::unordered_set<const EXEC_ProcessNode *> removed;
    std::vector<EXEC_ProcessNode *> kept;
    kept.reserve(mySteps.size());
    for (size_t i = 0; i + 1 < mySteps.size(); ++i)
    {
        EXEC_ProcessNode *step = mySteps[i];
        if (step->getConsumers() == 0)
        {
            removed.insert(step);
            delete step;
        }
        else
            kept.push_back(step);
    }
    kept.push_back(mySteps.back());
    mySteps.swap(kept);

    // The step map must not name deleted steps.
    if (removed.empty())
        return;
    for (auto n = myStepMap.begin(); n != myStepMap.end();)
    {
        for (auto c = n->second.begin(); c != n->second.end();)
        {
            if (removed.count(c->second))
                c = n->second.erase(c);
            else
                ++c;
        }
        if (n->second.empty())
            n = myStepMap.erase(n);
        else
            ++n;
    }
}

void
EXEC_ProcessList::deleteInstrs()
{
    for (EXEC_Instr *instr : myInstrs)
        delete instr;
    myInstrs.clear();
}

EXEC_Instr *
EXEC_ProcessList::buildInstrs(EXEC_ProcessNode *step, int depth)
{
    EXEC_Instr *instr = new EXEC_Instr(step);
    if (depth == 0)
        instr->setNoCacheStore(true);
    if (step->getCacheList() && depth > 0)
        --depth;
    std::vector<EXEC_Instr *> inputs(size_t(step->getNumInputs()), nullptr);
    const std::vector<int> &order = step->getInputOrder();
    for (int slot : order)
    {
        if (slot < 0 || slot >= step->getNumInputs())
            continue;
        if (EXEC_ProcessNode *input = step->getInput(slot))
            inputs[size_t(slot)] = buildInstrs(input, depth);
    }
    instr->setInputs(inputs);
    myInstrs.push_back(instr);
    return instr;
}

bool
EXEC_ProcessList::plan(uint64_t &bytes)
{
    if (mySteps.empty())
        return false;
    bytes = 0;
    EXEC_ProcessNode *final = mySteps.back();
    final->computeDescs();
    final->planInputOrder();

    deleteInstrs();
    buildInstrs(final, myCacheDepth);
    myInstrs.back()->addRegion(myResultRegion);

    // Only the steps that are used hold cached images.
    std::vector<EXEC_ProcessNode *> used;
    for (EXEC_Instr *instr : myInstrs)
        if (std::find(used.begin(), used.end(), instr->getStep()) == used.end())
            used.push_back(instr->getStep());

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

    const size_t n = myInstrs.size();
    for (size_t i = n; i-- > 0;)
        if (!myInstrs[i]->propagate(false, i + 1 == n))
            return false;
    for (EXEC_Instr *instr : myInstrs)
        instr->registerUse();
    for (size_t i = n; i-- > 0;)
        if (!myInstrs[i]->propagate(true, i + 1 == n))
            return false;

    uint64_t current = total;
    for (EXEC_Instr *instr : myInstrs)
        if (!instr->simulate(current, bytes))
            return false;

    for (EXEC_ProcessNode *step : used)
        step->seedReuse(true);
    return true;
}

EXEC_ProcessNode *
EXEC_ProcessList::execute()
{
    for (EXEC_Instr *instr : myInstrs)
        instr->notify(EXEC_Notify::EXECBEGIN);
    size_t stopped = myInstrs.size();
    for (size_t i = 0; i < myInstrs.size(); ++i)
    {
        bool ok = myInstrs[i]->run();
        if (!ok || stopExecution())
        {
            stopped = i;
            break;
        }
        myInstrs[i]->notify(EXEC_Notify::EXECEND);
    }
    if (stopped == myInstrs.size())
        return nullptr;
    for (size_t i = stopped; i < myInstrs.size(); ++i)
        myInstrs[i]->notify(EXEC_Notify::EXECEND);
    return myInstrs[stopped]->getStep();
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
