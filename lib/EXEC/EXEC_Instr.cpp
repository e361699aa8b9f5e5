/*
 * Plans one use of a step: which regions it computes, which it takes from the store, and how much
 * memory that costs. Regions flow from consumer to inputs, since propagate rebuilds its inputs'
 * lists, so a consumer must propagate before them. The simulation flows the other way: simulate
 * reads the records its inputs planned, then releases them, while the caller's running byte count
 * passes from use to use. Uses of one step meet through that step under the index registerUse
 * obtains, which the second pass and the simulation both need.
 */
#include "EXEC_Instr.h"

#include "EXEC_DescRef.h"
#include "EXEC_ProcessNode.h"
#include "EXEC_RegionLists.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "UT_MemPool.h"

#include <algorithm>
#include <new>

namespace {

// Made before any instruction, so that it outlives them all.
UT_LockedLimitedPool &thePool = UTgetExecInstrPool();

} // namespace

void *
EXEC_Instr::operator new(size_t size)
{
    void *block = thePool.allocate(size);
    // The pool signals failure with null, which a throwing operator new must not return.
    if (!block)
        throw std::bad_alloc();
    return block;
}

void
EXEC_Instr::operator delete(void *block, size_t size)
{
    thePool.deallocate(block, size);
}

EXEC_Instr::EXEC_Instr(EXEC_ProcessNode *step)
    : myRecord(nullptr),
      myResult(nullptr),
      myOwnsResult(true),
      myStep(step),
      myUseIndex(-1),
      myPeakMemory(0),
      myNoCacheStore(false),
      myIdle(false),
      myConsumer(nullptr),
      myInConsumer(false),
      myMadeByInputs(false),
      myPlannedInPlace(false)
{
}

void
EXEC_Instr::setInputs(const std::vector<EXEC_Instr *> &inputs)
{
    myInputs = inputs;
    // A use has one consumer pointer, so an instruction given to a second consumer would forget
    // the first. Null inputs keep their place, because regions are matched to inputs by slot.
    for (EXEC_Instr *input : myInputs)
        if (input)
            input->myConsumer = this;
}

EXEC_Instr::~EXEC_Instr()
{
    delete myResult;
    EXEC_DescRef::release(myRecord);
}

void
EXEC_Instr::addRegion(const IM_Region &region)
{
    IM_Region clipped = myStep->clipToResult(region);
    myToCompute.push_back(clipped);
    // An empty window is replaced, not united, so that its position does not stretch the result.
    // The window is only a bounding box: rows 0-9 and 20-29 give a window of rows 0-29, while the
    // list still holds two regions.
    if (myWantedWindow.isEmpty())
        myWantedWindow = clipped;
    else if (!clipped.isEmpty())
        myWantedWindow.unionWith(clipped);
}

void
EXEC_Instr::registerUse()
{
    myUseIndex = myStep->addRequest(myToCompute);
}

void
EXEC_Instr::clearWindows()
{
    myWantedWindow = IM_Region(0, 0, myWantedWindow.getX(), myWantedWindow.getY());
    myResultWindow = IM_Region(0, 0, myResultWindow.getX(), myResultWindow.getY());
}

bool
EXEC_Instr::propagate(bool secondPass, bool last)
{
    std::vector<IM_Region> reused;
    if (secondPass)
    {
        myStep->splitByEarlierRequests(myUseIndex, myToCompute, reused);
        // The last instruction's regions are not rebuilt by a consumer, so
        // what its first pass found in the store is kept with it.
        if (last)
            EXEC_RegionLists::combine(IM_Region::UNION, myToReuse, reused, myToReuse, true);
        else
            myToReuse = reused;
        // Later uses of the step were split against what this use asked
        // for in the first pass; its consumer may since have asked for
        // less, yet what they take from the store must still be computed
        // here.
        IM_Op *op = myStep->getOp();
        if (op && op->canCache())
        {
            std::vector<IM_Region> owed;
            myStep->owedToLaterUses(myUseIndex, owed);
            // Only what this use does not compute already is added, so no region is computed
            // twice.
            EXEC_RegionLists::combine(IM_Region::DIFFERENCE, owed, myToCompute, owed, true);
            for (const IM_Region &r : owed)
                addRegion(r);
        }
    }
    else
    {
        myStep->splitByEarlierRequests(-1, myToCompute, reused);
        myToReuse = reused;
    }

    IM_Op *op = myStep->getOp();
    // One default region makes the loop below query the operation's inputs once, and keeps the use
    // from counting as idle.
    if (op && !op->canCache() && myToCompute.empty())
        myToCompute.emplace_back();

    // The inputs' regions are rebuilt from scratch; without this, the second pass would append to
    // those of the first.
    for (EXEC_Instr *input : myInputs)
    {
        if (!input)
            continue;
        input->myToCompute.clear();
        input->clearWindows();
    }

    if (op)
    {
        std::vector<IM_Region> needed;
        for (const IM_Region &r : myToCompute)
        {
            needed.clear();
            if (!op->computeInputDescs(r, needed))
                return false;
            for (size_t i = 0; i < myInputs.size() && i < needed.size(); ++i)
                if (myInputs[i])
                    myInputs[i]->addRegion(needed[i]);
        }
    }
    else
    {
        for (const IM_Region &r : myToCompute)
            for (EXEC_Instr *input : myInputs)
                if (input)
                    input->addRegion(r);
    }

    // Decided after the default region and the owed regions are in, as either one makes the use do
    // work.
    myIdle = myToCompute.empty() && myToReuse.empty();
    if (secondPass)
        myStep->setRequest(myUseIndex, myToReuse);
    return true;
}

bool
EXEC_Instr::simulate(uint64_t &current, uint64_t &peak)
{
    myResultWindow = myWantedWindow;
    myPlannedInPlace = false;
    IM_Op *op = myStep->getOp();
    bool ok = true;
    if (!op)
    {
        myStep->planTrimReuse(myUseIndex, current, peak);
    }
    else
    {
        if (!op->canCache())
        {
            myResultWindow = IM_Region(0, 0, myResultWindow.getX(), myResultWindow.getY());
            myOwnsResult = false;
        }
        else
        {
            std::vector<IM_ImgDesc> descs = myStandInDescs;
            if (descs.empty())
                for (EXEC_Instr *input : myInputs)
                    descs.push_back(input && input->myRecord ? input->myRecord->getDesc()
                                                             : IM_ImgDesc());
            IM_ImgDesc desc;
            if (!op->computeResultDesc(descs, desc))
                ok = false;
            else
            {
                // The operation may yield less than was wanted; with no overlap the window starts
                // empty, and the reused regions below can still fill it.
                if (!myResultWindow.intersect(desc.getWindow()))
                    myResultWindow = IM_Region();
                for (const IM_Region &r : myToReuse)
                    if (!r.isEmpty())
                    {
                        if (myResultWindow.isEmpty())
                            myResultWindow = r;
                        else
                            myResultWindow.unionWith(r);
                    }
                desc.setWindow(myResultWindow);
                // The cheapest source comes first: a record from the step's store, then an input's
                // record, and only then a new one, which alone adds to the count here.
                if (!myRecord)
                {
                    myRecord = myStep->stealReuseRecord(myResultWindow);
                    if (myRecord)
                        myOwnsResult = false;
                }
                if (!myRecord && !myToCompute.empty())
                {
                    for (size_t i = 0; i < myInputs.size(); ++i)
                    {
                        EXEC_Instr *in = myInputs[i];
                        // An input that does not own its result is passed over, since its pixels
                        // belong to the store too and must not be overwritten.
                        if (!in || !in->myRecord || !in->myOwnsResult ||
                            in->myResultWindow.isEmpty())
                            continue;
                        const IM_ImgDesc &d = in->myRecord->getDesc();
                        // The input's pixels become the result, so window, depth and channels must
                        // match exactly. With a 40 MB input the count stays at 40 MB, where a
                        // separate result would bring it to 80 MB until the input is released.
                        if (d.getWindow() == myResultWindow &&
                            d.getBitDepth() == desc.getBitDepth() &&
                            d.getChannels() == desc.getChannels() && op->canRunInPlace(int(i)))
                        {
                            // This extra reference keeps the shared record alive when the input's
                            // own reference is released below.
                            EXEC_DescRef::addRef(in->myRecord);
                            myRecord = in->myRecord;
                            myPlannedInPlace = true;
                            in->myOwnsResult = false;
                            myOwnsResult = true;
                            break;
                        }
                    }
                }
                if (!myRecord)
                {
                    myRecord = EXEC_DescRef::create(desc);
                    myOwnsResult = true;
                    current += desc.getDataSize();
                    peak = std::max(peak, current);
                }
            }
            myPeakMemory = current;
        }
        if (ok)
        {
            myStep->planTrimReuse(myUseIndex, current, peak);
            if (!myResultWindow.isEmpty() && myRecord)
            {
                uint64_t bytes = 0;
                // A result the store accepts is no longer owned, which stops the consumer from
                // planning to run in place over it.
                if (myStep->planOfferResult(myUseIndex, myRecord, myToCompute, bytes))
                    myOwnsResult = false;
                current += bytes;
                peak = std::max(peak, current);
            }
        }
    }
    for (EXEC_Instr *input : myInputs)
    {
        if (!input)
            continue;
        // Inputs are released only after the result is counted, because both exist while the
        // operation runs. The subtraction is capped, so a release larger than the unsigned count
        // leaves 0 and does not wrap around.
        current -= std::min(current, EXEC_DescRef::release(input->myRecord));
        input->myRecord = nullptr;
        input->myOwnsResult = true;
    }
    myPeakMemory = std::max(myPeakMemory, current);
    return ok;
}

void
EXEC_Instr::notify(int type) const
{
    if (!myIdle)
        myStep->notify(type);
}

void
EXEC_Instr::resetAfterUse()
{
    // A result lives until its consumer is done with it; the last instruction has no consumer, so
    // its result is not freed here.
    for (EXEC_Instr *input : myInputs)
    {
        if (!input)
            continue;
        input->myOwnsResult = true;
        input->myInConsumer = false;
        delete input->myResult;
        input->myResult = nullptr;
        input->myToCompute.clear();
        input->myToReuse.clear();
        input->clearWindows();
    }
}

float
EXEC_Instr::getSliceEfficiency() const
{
    IM_Op *op = myStep->getOp();
    if (!op || !op->canCache())
        return 0.0f;
    auto area = [op](const IM_Region &w, float &sum) {
        std::vector<IM_Region> needed;
        if (!op->computeInputDescs(w, needed))
            return false;
        sum = 0.0f;
        for (const IM_Region &r : needed)
            sum += float(r.getWidth()) * float(r.getHeight());
        return true;
    };
    IM_Region half = myWantedWindow;
    half.setHeight(half.getHeight() / 2);
    float full = 0.0f, halved = 0.0f;
    if (!area(myWantedWindow, full) || !area(half, halved))
        return 0.0f;
    // An operation that needs no input for either window slices perfectly, and returning here
    // avoids dividing zero by zero.
    if (full > -0.00001f && full < 0.00001f && halved > -0.00001f && halved < 0.00001f)
        return 1.0f;
    // For a window 100 rows high, an operation reading just its own rows needs 50 of 100 for the
    // half, giving 2 - 1 = 1. One reading 10 extra rows on each side needs 70 of 120, giving about
    // 0.83, and one reading its whole input both times gives 0.
    return 2.0f - 2.0f * halved / full;
}
