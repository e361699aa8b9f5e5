#include "OP_Exec.h"

#include "MSG_Handlers.h"
#include "MSG_Queue.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "EXEC_ProcessNode.h"
#include "IM_Cache.h"
#include "IM_CacheList.h"
#include "IM_Op.h"
#include "OP_Action.h"
#include "OP_BlocType.h"
#include "OP_CookWarnings.h"
#include "OP_Error.h"
#include "OP_ExecPrivate.h"
#include "OP_Notify.h"
#include "OP_NotifyTarget.h"
#include "UT_ErrorMgr.h"
#include "UT_PtrTable.h"
#include "UT_Scratch.h"
#include "UT_String.h"

#include <algorithm>
#include <functional>
#include <deque>
#include <memory>
#include <new>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Use stamps of kept lists, process-wide; larger is more recent.
uint32_t theListStamp = 0;

uint32_t
nextListStamp()
{
    return ++theListStamp;
}

} // namespace

// ---------------------------------------------------------------- kept descriptors

namespace {

// A value for each step set: searched in place while the steps are few, as
// they mostly are (the steps of one list, the lists one list borrowed
// from), and through a table over the same entries past that, so that a
// walk of a long chain makes no block per step.
template <class Value>
class StepTable
{
public:
    void clear()
    {
        myEntries.clear();
        if (!myIndex.empty())
            myIndex.clear();
    }
    const Value *find(const EXEC_ProcessNode *step) const
    {
        const Entry *entry = lookup(step);
        return entry ? &entry->second : nullptr;
    }
    void set(const EXEC_ProcessNode *step, Value value)
    {
        if (Entry *entry = lookup(step))
        {
            entry->second = value;
            return;
        }
        const bool moves = myEntries.size() == myEntries.capacity();
        myEntries.emplace_back(step, value);
        if (myEntries.size() <= kSmall)
            return;
        if (myIndex.empty() || moves)
        {
            // Made again over the entries where they are now.
            myIndex.clear();
            for (Entry &entry : myEntries)
                myIndex.insert(Index::hashKey(entry.first), &entry);
        }
        else
            myIndex.insert(Index::hashKey(step), &myEntries.back());
    }

private:
    typedef std::pair<const EXEC_ProcessNode *, Value> Entry;
    typedef UT_PtrTable<Entry> Index;

    Entry *lookup(const EXEC_ProcessNode *step) const
    {
        if (!myIndex.empty())
            return myIndex.find(Index::hashKey(step),
                                [step](const Entry *entry) { return entry->first == step; });
        for (const Entry &entry : myEntries)
            if (entry.first == step)
                return const_cast<Entry *>(&entry);
        return nullptr;
    }

    static constexpr size_t kSmall = 32;
    std::vector<Entry> myEntries;
    Index myIndex;
};

// Whether each step of a list gave its descriptor.
typedef StepTable<bool> StepResults;

// The containers of a walk of keptDesc, kept from one walk to the next, the
// input descriptors with the storage they were assigned: each node of a
// chain cooked anew asks once, for its own list. A nested walk takes its own.
template <class List>
struct DescWalk
{
    struct Frame
    {
        EXEC_ProcessNode *step;
        size_t next;
    };
    std::vector<List *> order;
    // The lists borrowed from, by their output step.
    StepTable<List *> outputs;
    std::vector<std::pair<List *, size_t>> lists;
    StepResults known;
    std::vector<Frame> steps;
    std::vector<IM_ImgDesc> descs;

    // The descriptors keep their storage for the next walk.
    void clear()
    {
        order.clear();
        outputs.clear();
        lists.clear();
        known.clear();
        steps.clear();
    }
};

} // namespace

bool
OP_Exec::keptDesc(KeptList &top, IM_ImgDesc &desc)
{
    if (!top.descDone)
    {
        UT_Scratch<DescWalk<KeptList>> walk;
        // The lists reachable through borrowing whose descriptor is not
        // known yet, a list after those it borrowed from.
        std::vector<KeptList *> &order = walk->order;
        StepTable<KeptList *> &outputs = walk->outputs;
        {
            const uint64_t mark = KeptList::nextWalkMark();
            top.walkMark = mark;
            std::vector<std::pair<KeptList *, size_t>> &stack = walk->lists;
            stack.push_back({&top, 0});
            while (!stack.empty())
            {
                auto &entry = stack.back();
                if (entry.second < entry.first->borrowed.size())
                {
                    KeptList *next = entry.first->borrowed[entry.second++].get();
                    if (next->walkMark != mark)
                    {
                        next->walkMark = mark;
                        // A list answering with a step of a list it
                        // borrowed from leaves that list its step.
                        if (!outputs.find(next->step))
                            outputs.set(next->step, next);
                        if (!next->descDone)
                            stack.emplace_back(next, 0);
                    }
                }
                else
                {
                    order.push_back(entry.first);
                    stack.pop_back();
                }
            }
        }

        // Each list's steps in the order EXEC_ProcessNode::computeDescs
        // takes them (inputs first, in input order, up to the first step
        // that refuses its inputs), stopping at the steps of other lists,
        // whose descriptors and errors are known by then.
        // Reused from list to list: a list holds a few steps of its own, so
        // that containers made per list would cost more than its walk.
        StepResults &known = walk->known;
        std::vector<DescWalk<KeptList>::Frame> &stack = walk->steps;
        std::vector<IM_ImgDesc> &descs = walk->descs;
        UT_ErrorMgr *mgr = UT_ErrorMgr::get();
        for (KeptList *kept : order)
        {
            kept->descErrors.clear();
            if (mgr)
                mgr->pushErrorList(&kept->descErrors);
            known.clear();
            bool ok = true;
            stack.clear();
            stack.push_back({kept->step, 0});
            while (ok && !stack.empty())
            {
                DescWalk<KeptList>::Frame &frame = stack.back();
                const std::vector<EXEC_ProcessNode *> &inputs = frame.step->getInputs();
                if (frame.next < inputs.size())
                {
                    EXEC_ProcessNode *input = inputs[frame.next++];
                    if (!input)
                        continue;
                    KeptList *const *other = outputs.find(input);
                    if (other && *other != kept && (*other)->descDone)
                    {
                        if (mgr)
                            mgr->addErrors((*other)->descErrors);
                        ok = (*other)->descOk;
                        continue;
                    }
                    if (const bool *found = known.find(input))
                    {
                        ok = *found;
                        continue;
                    }
                    stack.push_back({input, 0});
                    continue;
                }
                EXEC_ProcessNode *step = frame.step;
                stack.pop_back();
                if (IM_Op *op = step->getOp())
                {
                    // Assigned over the descriptors of the step before, whose
                    // storage they keep.
                    descs.resize(inputs.size());
                    for (size_t i = 0; i < inputs.size(); ++i)
                    {
                        if (inputs[i])
                            descs[i] = inputs[i]->getResultDesc();
                        else
                            descs[i] = IM_ImgDesc();
                    }
                    ok = op->computeResultDesc(descs, step->getResultDesc());
                }
                known.set(step, ok);
            }
            if (mgr)
                mgr->popErrorList();
            kept->descOk = ok;
            kept->descDone = true;
        }
    }
    addToCaller(top.descErrors);
    if (!top.descOk)
        return false;
    desc = top.step->getResultDesc();
    return true;
}


void
OP_Exec::collectWarnings(const KeptList &kept)
{
    // Each list once per collector: lists are borrowed by many, and a list
    // the collector already has brought the lists it borrowed from with it
    // (what a list borrowed is fixed by the end of its cook), so the walk
    // stops there. Along a chain whose answers each reuse the lists of all
    // the nodes upstream, that makes the collecting of a request's answers
    // cost one step per list instead of one per list and answer.
    if (!OP_CookWarnings::firstSight(kept.serial))
        return;
    std::vector<const KeptList *> todo{&kept};
    while (!todo.empty())
    {
        const KeptList *k = todo.back();
        todo.pop_back();
        OP_CookWarnings::collect(k->warnings);
        for (const KeptPtr &b : k->borrowed)
            if (b && OP_CookWarnings::firstSight(b->serial))
                todo.push_back(b.get());
    }
}

namespace {

// The copy in a request standing for each step of the kept lists merged:
// entries in blocks of many and one flat table over them, no block made
// per step.
class StepCopies
{
public:
    EXEC_ProcessNode *find(const EXEC_ProcessNode *from) const
    {
        const Entry *entry = myTable.find(UT_PtrTable<Entry>::hashKey(from));
        return entry ? entry->to : nullptr;
    }
    void set(const EXEC_ProcessNode *from, EXEC_ProcessNode *to)
    {
        const uint64_t hash = UT_PtrTable<Entry>::hashKey(from);
        if (Entry *entry = myTable.find(hash))
        {
            entry->to = to;
            return;
        }
        myEntries.push_back({from, to});
        myTable.insert(hash, &myEntries.back());
    }

private:
    struct Entry
    {
        const EXEC_ProcessNode *from;
        EXEC_ProcessNode *to;
    };
    // A deque keeps its entries in place as it grows.
    std::deque<Entry> myEntries;
    UT_PtrTable<Entry> myTable;
};

} // namespace

void
OP_Exec::prepareMerge(KeptList &kept)
{
    if (kept.mergeReady)
        return;

    // Every list reachable through borrowing, each once, a list after the
    // lists it borrowed from (so that its registrations come last, as they
    // would after successive merges).
    std::vector<const KeptList *> order;
    size_t count = 0;
    {
        const uint64_t mark = KeptList::nextWalkMark();
        kept.walkMark = mark;
        std::vector<std::pair<const KeptList *, size_t>> stack{{&kept, 0}};
        while (!stack.empty())
        {
            auto &top = stack.back();
            if (top.second < top.first->borrowed.size())
            {
                const KeptList *next = top.first->borrowed[top.second++].get();
                if (next->walkMark != mark)
                {
                    next->walkMark = mark;
                    stack.emplace_back(next, 0);
                }
            }
            else
            {
                order.push_back(top.first);
                stack.pop_back();
            }
        }
    }

    for (const KeptList *list : order)
        count += list->list.getStepMap().size();
    std::vector<Registration> &entries = kept.registrations;
    entries.reserve(entries.size() + count);
    for (const KeptList *list : order)
        for (const EXEC_ProcessList::Registered &entry : list->list.getStepMap())
            entries.push_back(entry);

    // A node and context standing for two distinct steps: only then does a
    // merge need the registrations of each step. Otherwise a registration
    // met again (a list registers the input it borrowed, which registered
    // itself) names the same step and sets nothing new in a merge: the
    // first of each is kept, in order. Found by one pass over a table by
    // node, rather than by sorting every registration of a chain.
    std::vector<Registration> firsts;
    firsts.reserve(entries.size());
    UT_PtrTable<const Registration> seen;
    for (const Registration &entry : entries)
    {
        const uint64_t hash = UT_PtrTable<const Registration>::hashKey(
            uint64_t(entry.node.getValue()));
        const Registration *before =
            seen.find(hash, [&entry](const Registration *other) {
                return other->node == entry.node && other->context == entry.context;
            });
        if (!before)
        {
            firsts.push_back(entry);
            seen.insert(hash, &firsts.back());
        }
        else if (before->step != entry.step)
        {
            kept.sameKeyTwice = true;
            break;
        }
    }
    if (!kept.sameKeyTwice)
        entries.swap(firsts);
    if (kept.sameKeyTwice)
        for (size_t i = 0; i < entries.size(); ++i)
            kept.keysOf[entries[i].step].push_back(i);
    kept.mergeReady = true;
}

EXEC_ProcessNode *
OP_Exec::mergeKept(EXEC_ProcessList &list, KeptList &kept)
{
    typedef StepCopies Copies;
    Copies copies;

    // Copies a step after its inputs, in input order, as a merge does. When
    // two distinct steps stand for the same node and context (a list that
    // was dropped and cooked again while another still used it), the
    // first copy stands for both, as it would in a copied list.
    struct Copier
    {
        EXEC_ProcessList &list;
        const KeptList &kept;
        Copies &copies;
        // The merge the copies are made in; 0 when a copy may stand for a
        // step of another kept list (see EXEC_ProcessNode::setOrigin).
        uint64_t merge;

        // The copy already standing for the step, or null.
        EXEC_ProcessNode *existing(EXEC_ProcessNode *from)
        {
            if (EXEC_ProcessNode *found = copies.find(from))
                return found;
            auto keys = kept.keysOf.find(from);
            if (keys != kept.keysOf.end())
                for (size_t k : keys->second)
                {
                    const Registration &entry = kept.registrations[k];
                    if (EXEC_ProcessNode *shared = list.findStep(entry.node, entry.context))
                    {
                        copies.set(from, shared);
                        return shared;
                    }
                }
            return nullptr;
        }

        EXEC_ProcessNode *make(EXEC_ProcessNode *from, const std::vector<EXEC_ProcessNode *> &inputs)
        {
            EXEC_ProcessNode *to = list.addOp(from->getOp(), inputs);
            to->setCache(from->getCacheList(), from->getContext());
            to->copyNotifyAddresses(*from);
            to->setCombinable(from->isCombinable());
            to->setOrigin(from, merge);
            copies.set(from, to);
            auto keys = kept.keysOf.find(from);
            if (keys != kept.keysOf.end())
                for (size_t k : keys->second)
                {
                    const Registration &entry = kept.registrations[k];
                    if (!list.findStep(entry.node, entry.context))
                        list.setStep(entry.node, entry.context, to);
                }
            return to;
        }

        // Without nesting, however long the chain of steps.
        EXEC_ProcessNode *copy(EXEC_ProcessNode *root)
        {
            if (EXEC_ProcessNode *done = existing(root))
                return done;
            // The copied inputs of every open frame on one stack of their
            // own, each frame's from its first: no vector per step.
            struct Frame
            {
                EXEC_ProcessNode *from;
                size_t next;
                size_t firstInput;
            };
            std::vector<Frame> stack;
            std::vector<EXEC_ProcessNode *> copied;
            std::vector<EXEC_ProcessNode *> inputsOfStep;
            stack.push_back({root, 0, 0});
            EXEC_ProcessNode *result = nullptr;
            while (!stack.empty())
            {
                Frame &frame = stack.back();
                const std::vector<EXEC_ProcessNode *> &inputs = frame.from->getInputs();
                if (frame.next < inputs.size())
                {
                    EXEC_ProcessNode *input = inputs[frame.next];
                    EXEC_ProcessNode *done = input ? existing(input) : nullptr;
                    if (!input || done)
                    {
                        copied.push_back(done);
                        ++frame.next;
                    }
                    else
                        stack.push_back({input, 0, copied.size()});
                    continue;
                }
                inputsOfStep.assign(copied.begin() + long(frame.firstInput), copied.end());
                copied.resize(frame.firstInput);
                EXEC_ProcessNode *to = make(frame.from, inputsOfStep);
                stack.pop_back();
                if (stack.empty())
                    result = to;
                else
                {
                    copied.push_back(to);
                    ++stack.back().next;
                }
            }
            return result;
        }
    };

    // Each list borrowed from ends in a run whose fusion a stand-in takes
    // over: the steps of this list's own cook are copied, and one stand-in
    // with the copy of its run's input for each list borrowed from, rather
    // than every step up the chain. Only the steps this list registered
    // are registered in the request.
    if (!kept.borrowed.empty() && IM_Cache::get())
    {
        std::vector<EXEC_ProcessList::StandIn> standIns(kept.borrowed.size());
        bool all = true;
        for (size_t i = 0; i < kept.borrowed.size() && all; ++i)
            all = EXEC_ProcessList::findStandIn(kept.borrowed[i]->step, standIns[i]);
        if (all)
        {
            const EXEC_ProcessList::StepMap &own = kept.list.getStepMap();
            for (const EXEC_ProcessList::Registered &entry : own)
                if (EXEC_ProcessNode *mine = list.findStep(entry.node, entry.context))
                    copies.set(entry.step, mine);
            // The keys of the kept list are not gathered: no copy stands
            // for a step of another list.
            static const KeptList unmerged;
            Copier copier{list, unmerged, copies, EXEC_ProcessNode::nextMerge()};
            std::vector<EXEC_ProcessNode *> inputs;
            for (size_t i = 0; i < kept.borrowed.size(); ++i)
            {
                const EXEC_ProcessNode *step = kept.borrowed[i]->step;
                if (copies.find(step))
                    continue;
                inputs.assign(1, copier.copy(const_cast<EXEC_ProcessNode *>(standIns[i].input)));
                for (int k = 1; k < step->getNumInputs(); ++k)
                    inputs.push_back(step->getInput(k) ? copier.copy(step->getInput(k)) : nullptr);
                copies.set(step, list.addStandIn(standIns[i], step, inputs));
            }
            EXEC_ProcessNode *result = copier.copy(kept.step);
            for (const EXEC_ProcessList::Registered &entry : own)
            {
                if (EXEC_ProcessNode *copy = copies.find(entry.step))
                    list.setStep(entry.node, entry.context, copy);
            }
            return result;
        }
    }

    prepareMerge(kept);
    // A request reading a long chain registers a node of it per entry.
    list.reserveStepMap(list.getStepMap().size() + kept.registrations.size());
    // Steps already in the list for a node and context registered here.
    for (const Registration &entry : kept.registrations)
        if (EXEC_ProcessNode *mine = list.findStep(entry.node, entry.context))
            copies.set(entry.step, mine);
    Copier copier{list, kept, copies, kept.sameKeyTwice ? 0 : EXEC_ProcessNode::nextMerge()};
    EXEC_ProcessNode *result = copier.copy(kept.step);

    for (const Registration &entry : kept.registrations)
    {
        if (EXEC_ProcessNode *copy = copies.find(entry.step))
            list.setStep(entry.node, entry.context, copy);
    }
    return result;
}

bool
OP_Exec::findKeptList(const IM_Context &context, KeptPtr &out)
{
    for (auto &entry : myKeptLists)
        if (entry.first == context)
        {
            entry.second->useStamp = nextListStamp();
            out = entry.second;
            return true;
        }
    return false;
}

void
OP_Exec::keepList(const IM_Context &context, const KeptPtr &kept)
{
    if (myKeptLists.size() >= kMaxKeptLists)
    {
        // Keep the kMaxKeptLists - 1 most recently used; the new one makes
        // the last place. Each list is kept for one context only, and its
        // stamp is unique.
        std::vector<uint32_t> ranked;
        ranked.reserve(myKeptLists.size());
        for (const auto &entry : myKeptLists)
            ranked.push_back(entry.second->useStamp);
        std::sort(ranked.begin(), ranked.end(), std::greater<uint32_t>());
        const uint32_t oldestKept = ranked[kMaxKeptLists - 2];
        myKeptLists.erase(std::remove_if(myKeptLists.begin(), myKeptLists.end(),
                                         [oldestKept](const auto &entry) {
                                             return entry.second->useStamp < oldestKept;
                                         }),
                          myKeptLists.end());
    }
    kept->useStamp = nextListStamp();
    for (auto &entry : myKeptLists)
        if (entry.first == context)
        {
            entry.second = kept;
            return;
        }
    myKeptLists.emplace_back(context, kept);
}

// ---------------------------------------------------------------- dropped lists

void
OP_Exec::dropKeptListsWhenIdle()
{
    MSG_Queue *queue = MSG_Queue::get();
    if (queue && !myKeptLists.empty())
    {
        if (droppedLists().size() >= kMostDroppedLists)
            freeAllDroppedLists();
        std::vector<KeptPtr> &dropped = droppedLists();
        for (auto &entry : myKeptLists)
            dropped.push_back(std::move(entry.second));
        queue->callWhenIdle(&OP_Exec::freeDroppedLists);
    }
    deleteKeptLists();
}

std::vector<OP_Exec::KeptPtr> &
OP_Exec::droppedLists()
{
    // Never destroyed: what is left at exit is left to the process's end.
    static auto *lists = new std::vector<KeptPtr>;
    return *lists;
}

void
OP_Exec::freeDroppedLists()
{
    // A share per call, so that what arrives meanwhile waits little.
    constexpr size_t kShare = 256;
    std::vector<KeptPtr> &dropped = droppedLists();
    for (size_t k = 0; k < kShare && !dropped.empty(); ++k)
    {
        // Out of the vector before it is freed.
        KeptPtr last = std::move(dropped.back());
        dropped.pop_back();
    }
    if (!dropped.empty())
        if (MSG_Queue *queue = MSG_Queue::get())
            queue->callWhenIdle(&OP_Exec::freeDroppedLists);
}

void
OP_Exec::freeAllDroppedLists()
{
    std::vector<KeptPtr> &dropped = droppedLists();
    // Taken out first: a list freed may free a node's last reference to
    // something whose destruction asks again.
    std::vector<KeptPtr> lists;
    lists.swap(dropped);
}
