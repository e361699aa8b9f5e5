/*
 * Implements one step of an image processing graph: it works out result descriptors and a
 * memory-saving input order, and keeps computed regions for later reads of the same result. Uses
 * are numbered by the order in which their requests are registered, and that index is the k passed
 * to the reuse methods. Requests go in first; a result is then offered to the reuse lists, and
 * trimming drops what no later use reads. The methods with "plan" in their names for offering and
 * trimming make the same decisions on descriptor records and byte counts instead of pixels.
 */
#include "EXEC_ProcessNode.h"

#include "EXEC_DescRef.h"
#include "EXEC_RegionLists.h"
#include "IM_BitDepth.h"
#include "IM_Cache.h"
#include "IM_CacheList.h"
#include "IM_Img.h"
#include "IM_Op.h"
#include "IM_Paste.h"

#include <algorithm>
#include <unordered_set>

EXEC_ProcessNode::EXEC_ProcessNode()
    : myOp(nullptr),
      myCombinable(true),
      myCacheList(nullptr),
      myCacheGeneration(0),
      myPeakMemory(0),
      myConsumers(0),
      myLostReuse(false)
{
}

EXEC_ProcessNode::~EXEC_ProcessNode()
{
    // Reuse entries and cached images are owned here, so both are freed with the step. An image
    // sits in only one of the two lists, because seedReuse empties myCachedImages when it takes
    // them over. Input steps are not deleted.
    clearReuse();
    for (IM_Img *image : myCachedImages)
        delete image;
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
    // Passes the vector's storage on, so the consumer counts are kept in one place.
    setInputs(inputs.data(), inputs.size());
}

void
EXEC_ProcessNode::setInputs(EXEC_ProcessNode *const *inputs, size_t count)
{
    // Old inputs give up their count before new ones gain theirs, so an input present in both
    // lists ends unchanged. An input listed twice counts as two consumers, and null entries keep
    // their slot without counting.
    for (EXEC_ProcessNode *input : myInputs)
        if (input)
            --input->myConsumers;
    myInputs.assign(inputs, inputs + count);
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
    // Only the first matching slot changes, which is why the counts move by exactly one even if
    // oldStep is listed twice. A null oldStep finds the first empty slot.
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
    // The generation is recorded as it stands when the list is attached. The list itself is asked
    // only when there is no IM_Cache instance, and a null list resets the value to 0.
    if (!list)
        myCacheGeneration = 0;
    else if (IM_Cache *cache = IM_Cache::get())
        myCacheGeneration = cache->getGeneration(list);
    else
        myCacheGeneration = list->getGeneration();
}

void
EXEC_ProcessNode::collectInputsFirst(EXEC_ProcessNode *root, std::vector<EXEC_ProcessNode *> &order)
{
    // Depth first with an explicit stack, so that long chains cannot
    // overflow the call stack; each step is taken once, at its first
    // completion, so that shared inputs (diamonds) are not walked again.
    struct Frame
    {
        EXEC_ProcessNode *step;
        size_t next;
    };
    // Steps are marked when pushed, so a step already waiting on the stack is not pushed again. If
    // R reads A and B and both read C, the order becomes C, A, B, R.
    std::unordered_set<const EXEC_ProcessNode *> seen;
    std::vector<Frame> stack;
    order.clear();
    if (!root)
        return;
    seen.insert(root);
    stack.push_back({root, 0});
    while (!stack.empty())
    {
        Frame &top = stack.back();
        if (top.next < top.step->myInputs.size())
        {
            // The index advances before the push, so this frame resumes at its next input. The
            // push may move the frames in memory, so top must not be used after it.
            EXEC_ProcessNode *input = top.step->myInputs[top.next++];
            if (input && seen.insert(input).second)
                stack.push_back({input, 0});
            continue;
        }
        order.push_back(top.step);
        stack.pop_back();
    }
}

bool
EXEC_ProcessNode::computeResultDescFromInputs()
{
    if (!myOp)
        return true;
    // An empty slot gets a default descriptor rather than being skipped, so that descs[i] still
    // belongs to input i. The inputs must already hold their own descriptors, which computeDescs
    // ensures by its order.
    std::vector<IM_ImgDesc> descs;
    descs.reserve(myInputs.size());
    for (EXEC_ProcessNode *input : myInputs)
    {
        if (input)
            descs.push_back(input->myResultDesc);
        else
            descs.emplace_back();
    }
    return myOp->computeResultDesc(descs, myResultDesc);
}

bool
EXEC_ProcessNode::computeDescs()
{
    // Inputs before their consumers, in input order; an input reached
    // again through another consumer keeps the descriptor it was given.
    std::vector<EXEC_ProcessNode *> order;
    collectInputsFirst(this, order);
    // Stops at the first failure; steps earlier in the order keep their new descriptors, while
    // later ones keep what they had.
    for (EXEC_ProcessNode *step : order)
        if (!step->computeResultDescFromInputs())
            return false;
    return true;
}

uint64_t
EXEC_ProcessNode::getResultSize() const
{
    // Without a known bit depth no size is worked out, and the step counts as 0 bytes in the
    // memory plan.
    if (myResultDesc.getBitDepth() == IM_BitDepth::UNKNOWN)
        return 0;
    return myResultDesc.getDataSize();
}

void
EXEC_ProcessNode::planInputOrder()
{
    // Inputs are planned before their consumers, each once.
    std::vector<EXEC_ProcessNode *> order;
    collectInputsFirst(this, order);
    // planOwnInputOrder reads the myPeakMemory of its inputs, so they have to be planned first.
    // Their sizes come from the result descriptors, so computeDescs belongs before this.
    for (EXEC_ProcessNode *step : order)
        step->planOwnInputOrder();
}

void
EXEC_ProcessNode::planOwnInputOrder()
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
        // An empty slot stays in the order with no cost, so myInputOrder holds one index for each
        // input slot.
        Record r{0, 0, int(i)};
        if (input)
        {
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
    // Example: A has peak 100 and size 10, B has peak 80 and size 60. A first needs 0+100+10 =
    // 110, then B needs 10+80+60 = 150, so the peak is 150. With B first, A would need 60+100+10 =
    // 170. Inputs with equal peaks come out with the higher index first, since the sorted list is
    // read backwards.
    for (auto r = records.rbegin(); r != records.rend(); ++r)
    {
        peak = std::max(peak, held + r->peak + r->size);
        held += r->size;
        myInputOrder.push_back(r->index);
    }
    // Once the inputs have run, all their results are held together, and the step's own result is
    // added only if its operation can cache. The larger of this total and the peak while the
    // inputs run is what consumers plan with.
    uint64_t total = held;
    if (myOp && myOp->canCache())
        total += getResultSize();
    myPeakMemory = std::max(total, peak);
}

IM_Region
EXEC_ProcessNode::clipToResult(const IM_Region &region) const
{
    IM_Region clipped = region;
    // Without an operation there is no result window to clip against, so the region passes through
    // unchanged.
    if (myOp)
        clipped.intersect(myResultDesc.getWindow());
    return clipped;
}

namespace {

uint64_t
areaOf(const IM_Region &r)
{
    // Each side is widened before the multiplication: 70000 by 70000 gives 4,900,000,000, which
    // would not fit in 32 bits.
    return uint64_t(r.getWidth()) * uint64_t(r.getHeight());
}

// Pastes the overlap of source into target.
bool
pasteInto(IM_Img *target, const IM_Img *source)
{
    IM_Paste *paste = new IM_Paste;
    bool ok = paste->execute(target, const_cast<IM_Img *>(source));
    // Operations are reference counted, so the temporary one is dropped through decRef and not
    // deleted directly.
    IM_Op::decRef(paste);
    return ok;
}

// A new image of the source's descriptor over the window, holding the
// source's pixels there; null when it cannot be made or filled.
IM_Img *
copyPart(const IM_Img *source, const IM_Region &window, const char *label)
{
    // The copy takes everything but its window from the source. The caller owns the image
    // returned.
    IM_ImgDesc desc(*source);
    desc.setWindow(window);
    IM_Img *copy = IM_Img::create(desc, label);
    if (!copy)
        return nullptr;
    if (!pasteInto(copy, source))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

} // namespace

void
EXEC_ProcessNode::clearReuse()
{
    // The three reuse vectors run in parallel: index i is one entry in each, so they are always
    // cleared, erased and extended together. An entry may lack an image, when planned, or a
    // record, when offered as a real result.
    for (IM_Img *image : myReuseImages)
        delete image;
    for (EXEC_DescRef *record : myReuseRecords)
        EXEC_DescRef::release(record);
    myReuseImages.clear();
    myReuseRecords.clear();
    myReuseRegions.clear();
}

void
EXEC_ProcessNode::removeReuse(size_t i)
{
    delete myReuseImages[i];
    EXEC_DescRef::release(myReuseRecords[i]);
    // Later entries move down by one, so a loop that removes entry i must look at i again before
    // advancing.
    myReuseImages.erase(myReuseImages.begin() + long(i));
    myReuseRecords.erase(myReuseRecords.begin() + long(i));
    myReuseRegions.erase(myReuseRegions.begin() + long(i));
}

void
EXEC_ProcessNode::addReuse(const IM_Region &region, EXEC_DescRef *record, IM_Img *image)
{
    // Takes over the caller's reference to the record and its ownership of the image; no reference
    // is added here.
    myReuseRegions.push_back(region);
    myReuseRecords.push_back(record);
    myReuseImages.push_back(image);
}

uint64_t
EXEC_ProcessNode::fetchCached()
{
    // Request numbering restarts even when nothing is fetched below. Images from an earlier fetch
    // are kept and not fetched twice, and in that case the byte count is 0.
    myRequests.clear();
    myCumulative.clear();
    myLater.clear();
    IM_Cache *cache = IM_Cache::get();
    if (!myCacheList || !myCachedImages.empty() || !cache)
        return 0;
    cache->fetch(myCacheList, myContext, myCachedImages);
    uint64_t bytes = 0;
    for (const IM_Img *image : myCachedImages)
        bytes += image->getDataSize();
    return bytes;
}

void
EXEC_ProcessNode::seedReuse(bool take)
{
    clearReuse();
    myLostReuse = false;
    for (IM_Img *image : myCachedImages)
    {
        // With take set, the image itself moves to the reuse list, and myCachedImages is cleared
        // below so that it is not deleted twice. Otherwise both lists hold their own image.
        IM_Img *kept = take ? image : image->clone("reuse cache copy");
        addReuse(image->getWindow(), EXEC_DescRef::create(*image), kept);
    }
    if (take)
        myCachedImages.clear();
    // The cached regions are registered as a request of their own. After fetchCached or
    // clearRequests that is request 0, so the uses that follow start at 1 and split against the
    // cached regions as something already available.
    addRequest(myReuseRegions);
}

void
EXEC_ProcessNode::clearRequests()
{
    // The unions are derived from the requests and must go with them. Reuse entries stay.
    myRequests.clear();
    myCumulative.clear();
    myLater.clear();
}

int
EXEC_ProcessNode::addRequest(const std::vector<IM_Region> &regions)
{
    myRequests.push_back(regions);
    // Every union towards the last use changes with a new last request. myCumulative runs from the
    // first request forwards, so its entries still hold and are kept.
    myLater.clear();
    return int(myRequests.size()) - 1;
}

void
EXEC_ProcessNode::setRequest(int index, const std::vector<IM_Region> &regions)
{
    if (index >= 0 && size_t(index) < myRequests.size())
    {
        // An index out of range is ignored. With five requests, changing number 2 makes the unions
        // from 0, 1 and 2 stale, while those from 3 on are kept.
        myRequests[size_t(index)] = regions;
        // The unions from the uses after it still hold.
        myLaterValid = std::max(myLaterValid, size_t(index) + 1);
    }
}

void
EXEC_ProcessNode::accumulateRequests(size_t n)
{
    // Entry k is the union of requests 0 to k, built from entry k-1 and never rebuilt. n must not
    // exceed the number of requests, since myRequests[k] is read unchecked.
    while (myCumulative.size() < n)
    {
        size_t k = myCumulative.size();
        std::vector<IM_Region> next;
        EXEC_RegionLists::combine(IM_Region::UNION,
                                  k == 0 ? std::vector<IM_Region>() : myCumulative[k - 1],
                                  myRequests[k], next, true);
        myCumulative.push_back(next);
    }
}

void
EXEC_ProcessNode::splitByEarlierRequests(int n, std::vector<IM_Region> &regions,
                                         std::vector<IM_Region> &reused)
{
    // A negative or too large n means all registered requests. If that leaves none, both lists are
    // returned as they came in.
    if (n < 0 || size_t(n) > myRequests.size())
        n = int(myRequests.size());
    if (n == 0)
        return;
    accumulateRequests(size_t(n));
    const std::vector<IM_Region> &earlier = myCumulative[size_t(n) - 1];
    // Along one axis, with earlier requests 0-10 and 5-20 and regions 15-30, reused becomes 15-20
    // and regions shrinks to 20-30. The intersection has to come first, because the second call
    // overwrites regions.
    EXEC_RegionLists::combine(IM_Region::INTERSECT, regions, earlier, reused, true);
    EXEC_RegionLists::combine(IM_Region::DIFFERENCE, regions, reused, regions, true);
}

void
EXEC_ProcessNode::owedToLaterUses(int k, std::vector<IM_Region> &owed)
{
    owed.clear();
    // Use 0 has no earlier request to subtract, and an empty request owes nothing.
    if (k < 1 || size_t(k) >= myRequests.size() || myRequests[size_t(k)].empty())
        return;
    laterRequests(k, owed);
    if (owed.empty())
        return;
    // The cumulative requests are made from the requests as the uses
    // first registered them, which is what later uses split against.
    accumulateRequests(size_t(k));
    // What remains is the part of request k that a later use reads and no earlier request covered.
    // With requests 0-10, 5-20 and 15-30 along one axis and k = 1, the later 15-30 is cut to
    // 15-20, and subtracting 0-10 leaves it so.
    EXEC_RegionLists::combine(IM_Region::INTERSECT, owed, myRequests[size_t(k)], owed, true);
    EXEC_RegionLists::combine(IM_Region::DIFFERENCE, owed, myCumulative[size_t(k) - 1], owed,
                              true);
}

IM_Img *
EXEC_ProcessNode::stealReuseImage(const IM_Region &region)
{
    // Only an entry with exactly this region matches; a larger one that contains it does not. The
    // entry keeps its image and the caller owns the clone.
    for (size_t i = 0; i < myReuseRegions.size(); ++i)
        if (myReuseRegions[i] == region)
            return myReuseImages[i] ? myReuseImages[i]->clone("stolen reuse image") : nullptr;
    return nullptr;
}

EXEC_DescRef *
EXEC_ProcessNode::stealReuseRecord(const IM_Region &region)
{
    for (size_t i = 0; i < myReuseRegions.size(); ++i)
        if (myReuseRegions[i] == region)
        {
            // The entry stays in the list, so the extra reference belongs to the caller, who has
            // to release it.
            EXEC_DescRef::addRef(myReuseRecords[i]);
            return myReuseRecords[i];
        }
    return nullptr;
}

bool
EXEC_ProcessNode::pasteReused(IM_Img *result, const std::vector<IM_Region> &regions)
{
    bool pasted = false;
    for (const IM_Region &r : regions)
    {
        // Each region is tried against every entry, so one region can be filled from several:
        // 0-100 takes 0-60 from one image and 60-100 from another.
        for (size_t i = 0; i < myReuseRegions.size(); ++i)
        {
            IM_Region part = r;
            if (!myReuseImages[i] || !part.intersect(myReuseRegions[i]))
                continue;
            IM_Img *piece = myReuseImages[i]->getSubImage(part);
            if (!piece)
                continue;
            if (pasteInto(result, piece))
                pasted = true;
            delete piece;
        }
    }
    // True means that at least one piece was pasted, not that the regions are filled; coversReused
    // answers that question.
    return pasted;
}

bool
EXEC_ProcessNode::coversReused(const std::vector<IM_Region> &regions) const
{
    // Entries that hold only a record have no pixels to paste, so they do not count as cover.
    std::vector<IM_Region> held;
    for (size_t i = 0; i < myReuseRegions.size(); ++i)
        if (myReuseImages[i])
            held.push_back(myReuseRegions[i]);
    std::vector<IM_Region> missing;
    EXEC_RegionLists::combine(IM_Region::DIFFERENCE, regions, held, missing, false);
    for (const IM_Region &r : missing)
        if (!r.isEmpty())
            return false;
    return true;
}

void
EXEC_ProcessNode::laterRequests(int k, std::vector<IM_Region> &out) const
{
    out.clear();
    // The union of the requests from each use on is kept, made from the
    // last use back and only as far as asked; a changed request drops the
    // unions that hold it. A step read by many uses (the frames of a time
    // blur) would otherwise cost the square of its uses.
    const size_t n = myRequests.size();
    // There are n + 1 unions, and the last stays empty as the start for building backwards. A size
    // mismatch, as after addRequest has cleared the list, restarts the work with only that entry
    // valid.
    if (myLater.size() != n + 1)
    {
        myLater.assign(n + 1, std::vector<IM_Region>());
        myLaterValid = n;
    }
    // For k = -1 the sum wraps to 0 and covers all requests; for the last use it gives n, the
    // empty union. With four requests and k = 1, from is 2: the union of request 3 is built first,
    // then that of 2 and 3.
    const size_t from = std::min(size_t(k < -1 ? -1 : k) + 1, n);
    while (myLaterValid > from)
    {
        const size_t j = --myLaterValid;
        if (myRequests[j].empty())
            myLater[j] = myLater[j + 1];
        else
            EXEC_RegionLists::combine(IM_Region::UNION, myRequests[j], myLater[j + 1], myLater[j],
                                      true);
    }
    out = myLater[from];
}

bool
EXEC_ProcessNode::laterUsesRead(int k, const IM_Region &window) const
{
    // An empty window is read by no one, and the unions need not be built to know it.
    if (window.isEmpty())
        return false;
    std::vector<IM_Region> later;
    laterRequests(k, later);
    EXEC_RegionLists::combine(IM_Region::INTERSECT, later, std::vector<IM_Region>{window}, later,
                              true);
    return !later.empty();
}

void
EXEC_ProcessNode::laterNeeds(int k, const std::vector<IM_Region> &computed,
                             const IM_Region &window, std::vector<IM_Region> &out) const
{
    // Regions already in the reuse list are removed first, so the same pixels are not kept twice.
    // With 0-100 computed, 0-20 held and 10-50 read later, out is 20-50.
    EXEC_RegionLists::combine(IM_Region::DIFFERENCE, computed, myReuseRegions, out, true);
    EXEC_RegionLists::combine(IM_Region::INTERSECT, out, std::vector<IM_Region>{window}, out,
                              true);
    // Leaves before laterRequests, which may have unions to build.
    if (out.empty())
        return;
    std::vector<IM_Region> later;
    laterRequests(k, later);
    EXEC_RegionLists::combine(IM_Region::INTERSECT, out, later, out, true);
}

bool
EXEC_ProcessNode::offerResult(int k, const IM_Img *image, const std::vector<IM_Region> &computed)
{
    if (!image)
        return false;
    const IM_Region &window = image->getWindow();
    std::vector<IM_Region> keep;
    laterNeeds(k, computed, window, keep);
    // The whole image is worth keeping only if later uses need exactly its window, and this path
    // is taken only by steps without a cache list. True tells the caller that the full image was
    // kept; the image passed in still belongs to the caller.
    if (keep.size() == 1 && keep[0] == window && !myCacheList)
    {
        if (IM_Img *shared = image->clone("reused image"))
        {
            addReuse(window, nullptr, shared);
            return true;
        }
        myLostReuse = true;
        return false;
    }
    // Only the needed pieces are copied, so the kept memory does not depend on the full image. A
    // failed copy sets myLostReuse and the other pieces are still tried.
    for (const IM_Region &b : keep)
    {
        if (IM_Img *copy = copyPart(image, b, "reused image"))
            addReuse(b, nullptr, copy);
        else
            myLostReuse = true;
    }
    return false;
}

bool
EXEC_ProcessNode::planOfferResult(int k, EXEC_DescRef *record,
                                  const std::vector<IM_Region> &computed, uint64_t &bytes)
{
    if (!record)
        return false;
    const IM_Region &window = record->getDesc().getWindow();
    std::vector<IM_Region> keep;
    laterNeeds(k, computed, window, keep);
    if (keep.size() == 1 && keep[0] == window)
    {
        // The entry shares the caller's record through a reference of its own, so bytes does not
        // grow.
        EXEC_DescRef::addRef(record);
        addReuse(window, record, nullptr);
        return true;
    }
    for (const IM_Region &b : keep)
    {
        IM_ImgDesc desc(record->getDesc());
        desc.setWindow(b);
        // Each piece stands for a separate copy, so its size is added to the caller's count:
        // pieces of 400 and 600 bytes add 1000.
        bytes += desc.getDataSize();
        addReuse(b, EXEC_DescRef::create(desc), nullptr);
    }
    return false;
}

void
EXEC_ProcessNode::trimReuse(int k)
{
    std::vector<IM_Region> later;
    laterRequests(k, later);
    for (size_t i = 0; i < myReuseRegions.size();)
    {
        std::vector<IM_Region> still;
        EXEC_RegionLists::combine(IM_Region::INTERSECT,
                                  std::vector<IM_Region>{myReuseRegions[i]}, later, still, true);
        // No later use reads any of the entry. The next one slides into index i, so i is not
        // advanced.
        if (still.empty())
        {
            removeReuse(i);
            continue;
        }
        // Shrinking costs a copy, so it is done only when one region is left with under three
        // quarters of the area. From 100 by 100, a remaining 70 by 100 gives 28000 < 30000 and is
        // copied, while 75 by 100 gives 30000 and stays.
        if (still.size() == 1 && myReuseImages[i] &&
            4 * areaOf(still[0]) < 3 * areaOf(myReuseRegions[i]))
        {
            // The old image is deleted only once the copy exists, so a failed copy leaves the
            // larger entry usable.
            if (IM_Img *copy = copyPart(myReuseImages[i], still[0], "reused copy image"))
            {
                delete myReuseImages[i];
                myReuseImages[i] = copy;
                myReuseRegions[i] = copy->getWindow();
                // The record must describe the smaller image too, or its window would no longer
                // match the entry's region.
                if (myReuseRecords[i])
                {
                    EXEC_DescRef::release(myReuseRecords[i]);
                    myReuseRecords[i] = EXEC_DescRef::create(*copy);
                }
            }
        }
        ++i;
    }
}

void
EXEC_ProcessNode::planTrimReuse(int k, uint64_t &current, uint64_t &peak)
{
    std::vector<IM_Region> later;
    laterRequests(k, later);
    for (size_t i = 0; i < myReuseRegions.size();)
    {
        std::vector<IM_Region> still;
        EXEC_RegionLists::combine(IM_Region::INTERSECT,
                                  std::vector<IM_Region>{myReuseRegions[i]}, later, still, true);
        if (still.empty())
        {
            // The amount given back is capped at current, since the unsigned count would otherwise
            // wrap to a huge value.
            current -= std::min(current, EXEC_DescRef::release(myReuseRecords[i]));
            // The reference has just been released, so it is cleared before removeReuse releases
            // the slot's record again.
            myReuseRecords[i] = nullptr;
            removeReuse(i);
            continue;
        }
        if (still.size() == 1 && myReuseRecords[i] &&
            4 * areaOf(still[0]) < 3 * areaOf(myReuseRegions[i]))
        {
            IM_ImgDesc desc(myReuseRecords[i]->getDesc());
            desc.setWindow(still[0]);
            EXEC_DescRef *smaller = EXEC_DescRef::create(desc);
            // The smaller copy is counted before the old record is released, because trimReuse
            // holds both images while copying. With current at 5000 and a 600 byte copy, peak
            // becomes at least 5600 before the old size is taken off.
            current += desc.getDataSize();
            peak = std::max(peak, current);
            current -= std::min(current, EXEC_DescRef::release(myReuseRecords[i]));
            myReuseRecords[i] = smaller;
            myReuseRegions[i] = still[0];
        }
        ++i;
    }
}
