#include "EXEC_ProcessNode.h"

#include "EXEC_Notify.h"
#include "IM_BitDepth.h"
#include "IM_Cache.h"
#include "IM_CacheList.h"
#include "IM_Op.h"
#include "MSG_LockedQueue.h"

#include <algorithm>

EXEC_ProcessNode::EXEC_ProcessNode()
    : myOp(nullptr),
      myCombinable(true),
      myCacheList(nullptr),
      myCacheGeneration(0),
      myPeakMemory(0),
      myConsumers(0)
{
}

EXEC_ProcessNode::~EXEC_ProcessNode()
{
    IM_Op::decRef(myOp);
    IM_Cache::releaseList(myCacheList);
}

void
EXEC_ProcessNode::setOp(IM_Op *op)
{
    // Referenced first, so that setting the same operation again keeps it.
    if (op)
        IM_Op::incRef(op);
    IM_Op::decRef(myOp);
    myOp = op;
}

void
EXEC_ProcessNode::setInputs(const std::vector<EXEC_ProcessNode *> &inputs)
{
    for (EXEC_ProcessNode *input : myInputs)
        if (input)
            --input->myConsumers;
    myInputs = inputs;
    for (EXEC_ProcessNode *input : myInputs)
        if (input)
            ++input->myConsumers;
}

bool
EXEC_ProcessNode::hasInput(const EXEC_ProcessNode *step) const
{
    return std::find(myInputs.begin(), myInputs.end(), step) != myInputs.end();
}

void
EXEC_ProcessNode::replaceInput(EXEC_ProcessNode *oldStep, EXEC_ProcessNode *newStep)
{
    auto it = std::find(myInputs.begin(), myInputs.end(), oldStep);
    if (it == myInputs.end())
        return;
    *it = newStep;
    if (oldStep)
        --oldStep->myConsumers;
    if (newStep)
        ++newStep->myConsumers;
}

void
EXEC_ProcessNode::setCache(IM_CacheList *list, const IM_Context &context)
{
    // Referenced first, so that attaching the same list again keeps it.
    if (list)
        list->incRef();
    IM_Cache::releaseList(myCacheList);
    myCacheList = list;
    myContext = context;
    if (!list)
        myCacheGeneration = 0;
    else if (IM_Cache *cache = IM_Cache::get())
        myCacheGeneration = cache->getGeneration(list);
    else
        myCacheGeneration = list->getGeneration();
}

bool
EXEC_ProcessNode::combineWithInput()
{
    if (!myOp || myInputs.empty())
        return false;
    EXEC_ProcessNode *input = myInputs[0];
    // A join step has no operation to hand over.
    if (!input || !input->myOp || !input->myCombinable || input->myInputs.empty())
        return false;
    // Both must read the same steps apart from the one being absorbed.
    for (size_t i = 1; i < myInputs.size(); ++i)
    {
        EXEC_ProcessNode *theirs = i < input->myInputs.size() ? input->myInputs[i] : nullptr;
        if (myInputs[i] != theirs)
            return false;
    }
    IM_Op *combined = myOp->combine(input->myOp);
    if (!combined)
        return false;
    // The combined operation comes with the one reference the step holds.
    IM_Op::decRef(myOp);
    myOp = combined;
    myNotifyAddresses.insert(myNotifyAddresses.end(), input->myNotifyAddresses.begin(),
                             input->myNotifyAddresses.end());
    replaceInput(input, input->myInputs[0]);
    return true;
}

bool
EXEC_ProcessNode::computeDescs()
{
    std::vector<IM_ImgDesc> descs;
    descs.reserve(myInputs.size());
    for (EXEC_ProcessNode *input : myInputs)
    {
        if (!input)
        {
            descs.emplace_back();
            continue;
        }
        if (!input->computeDescs())
            return false;
        descs.push_back(input->myResultDesc);
    }
    if (!myOp)
        return true;
    return myOp->computeResultDesc(descs, myResultDesc);
}

uint64_t
EXEC_ProcessNode::getResultSize() const
{
    if (myResultDesc.getBitDepth() == IM_BitDepth::UNKNOWN)
        return 0;
    return myResultDesc.getDataSize();
}

void
EXEC_ProcessNode::planInputOrder()
{
    struct Record
    {
        uint64_t peak;
        uint64_t size;
        int index;
    };
    std::vector<Record> records;
    records.reserve(myInputs.size());
    for (size_t i = 0; i < myInputs.size(); ++i)
    {
        EXEC_ProcessNode *input = myInputs[i];
        Record r{0, 0, int(i)};
        if (input)
        {
            input->planInputOrder();
            r.peak = input->myPeakMemory;
            r.size = input->getResultSize();
        }
        records.push_back(r);
    }
    std::stable_sort(records.begin(), records.end(),
              [](const Record &a, const Record &b) { return a.peak < b.peak; });

    // From the largest peak down: while an input runs, the results of the
    // inputs before it are held.
    uint64_t held = 0, peak = 0;
    myInputOrder.clear();
    for (auto r = records.rbegin(); r != records.rend(); ++r)
    {
        peak = std::max(peak, held + r->peak + r->size);
        held += r->size;
        myInputOrder.push_back(r->index);
    }
    uint64_t total = held;
    if (myOp && myOp->canCache())
        total += getResultSize();
    myPeakMemory = std::max(total, peak);
}

void
EXEC_ProcessNode::notify(int type) const
{
    if (myNotifyAddresses.empty())
        return;
    MSG_LockedQueue *queue = MSG_LockedQueue::get();
    if (!queue)
        return;
    EXEC_Notify *msg = new EXEC_Notify(type);
    if (!msg)
        return;
    msg->addTargets(myNotifyAddresses);
    queue->postMessage(msg);
}
