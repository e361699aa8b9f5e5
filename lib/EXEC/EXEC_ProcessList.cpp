#include "EXEC_ProcessList.h"

#include "EXEC_FusionNote.h"
#include "EXEC_Instr.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessNode.h"
#include "IM_Cache.h"
#include "IM_CacheList.h"
#include "IM_Op.h"
#include "UT_ErrorMgr.h"

#include <algorithm>
#include <memory>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <new>
#include <typeinfo>
#include <unordered_map>

EXEC_ProcessList::EXEC_ProcessList()
    : myCacheDepth(-1)
{
}

std::atomic<bool> EXEC_ProcessList::theStop(false);

EXEC_ProcessList::~EXEC_ProcessList()
{
    for (const StandInOps &s : myStandIns)
    {
        IM_Op::decRef(s.own);
        IM_Op::decRef(s.inputOp);
    }
    deleteInstrs();
    for (EXEC_ProcessNode *step : mySteps)
        delete step;
    for (EXEC_ProcessNode *step : myRemoved)
        delete step;
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, EXEC_ProcessNode *const *inputs, size_t count)
{
    EXEC_ProcessNode *step = new EXEC_ProcessNode;
    step->setOp(op);
    step->setInputs(inputs, count);
    mySteps.push_back(step);
    return step;
}

// The forms with a few inputs pass them from the stack: a cook adds its
// step without a vector of its own.
EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, const std::vector<EXEC_ProcessNode *> &inputs)
{
    return addOp(op, inputs.data(), inputs.size());
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op)
{
    return addOp(op, nullptr, size_t(0));
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, EXEC_ProcessNode *in0)
{
    EXEC_ProcessNode *inputs[] = {in0};
    return addOp(op, inputs, 1);
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1)
{
    EXEC_ProcessNode *inputs[] = {in0, in1};
    return addOp(op, inputs, 2);
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1,
                        EXEC_ProcessNode *in2)
{
    EXEC_ProcessNode *inputs[] = {in0, in1, in2};
    return addOp(op, inputs, 3);
}

EXEC_ProcessNode *
EXEC_ProcessList::addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1,
                        EXEC_ProcessNode *in2, EXEC_ProcessNode *in3)
{
    EXEC_ProcessNode *inputs[] = {in0, in1, in2, in3};
    return addOp(op, inputs, 4);
}

const EXEC_ProcessList::Registered *
EXEC_ProcessList::findRegistered(const MSG_Address &node, const IM_Context &context) const
{
    if (myStepIndex.empty())
    {
        for (const Registered &entry : myStepMap)
            if (entry.node == node && entry.context == context)
                return &entry;
        return nullptr;
    }
    return myStepIndex.find(UT_PtrTable<Registered>::hashKey(uint64_t(node.getValue())),
                            [&node, &context](const Registered *entry) {
                                return entry->node == node && entry->context == context;
                            });
}

EXEC_ProcessList::Registered *
EXEC_ProcessList::findRegistered(const MSG_Address &node, const IM_Context &context)
{
    return const_cast<Registered *>(
        static_cast<const EXEC_ProcessList *>(this)->findRegistered(node, context));
}

void
EXEC_ProcessList::indexStepMap()
{
    myStepIndex.clear();
    if (myStepMap.size() <= kIndexedSteps)
        return;
    for (Registered &entry : myStepMap)
        myStepIndex.insert(UT_PtrTable<Registered>::hashKey(uint64_t(entry.node.getValue())),
                           &entry);
}

void
EXEC_ProcessList::reserveStepMap(size_t registrations)
{
    if (registrations <= myStepMap.capacity())
        return;
    // Growing by half again at least, as registering one by one would:
    // many small merges into one list move it a few times only.
    myStepMap.reserve(std::max(registrations, myStepMap.capacity() * 3 / 2));
    // The index names the entries where they were.
    if (!myStepIndex.empty())
        indexStepMap();
}

EXEC_ProcessNode *
EXEC_ProcessList::findStep(const MSG_Address &node, const IM_Context &context) const
{
    const Registered *entry = findRegistered(node, context);
    return entry ? entry->step : nullptr;
}

void
EXEC_ProcessList::setStep(const MSG_Address &node, const IM_Context &context,
                          EXEC_ProcessNode *step)
{
    if (Registered *entry = findRegistered(node, context))
    {
        entry->step = step;
        return;
    }
    // A kept list registers its node's step and its input's: one block.
    if (myStepMap.empty())
        myStepMap.reserve(2);
    // The index holds places in the array: made again when it moves.
    const bool moves = myStepMap.size() == myStepMap.capacity();
    myStepMap.push_back({node, context, step});
    if (myStepIndex.empty() || moves)
    {
        if (myStepMap.size() > kIndexedSteps)
            indexStepMap();
    }
    else
        myStepIndex.insert(UT_PtrTable<Registered>::hashKey(uint64_t(node.getValue())),
                           &myStepMap.back());
}

namespace {

typedef std::unordered_map<const EXEC_ProcessNode *, EXEC_ProcessNode *> Correspondence;

// Remembers with the note of a step that it was valid for a copy of a
// kept step whose run reads a copy made in the same merge, so that a later
// copy of the kept step may stand for the run.
void
noteRun(EXEC_FusionNote &note, const EXEC_ProcessNode *step)
{
    const EXEC_ProcessNode *input = step->getNumInputs() > 0 ? step->getInput(0) : nullptr;
    if (!input || step->getMerge() == 0 || input->getMerge() != step->getMerge())
        return;
    note.setRun({step->getOriginSerial(), input->getOrigin()});
}

// The note of a cache list as a fusion note, or null. The class a note
// mostly is, is told without a walk of the class hierarchy: a list's
// preparation asks once for each of its steps.
std::shared_ptr<EXEC_FusionNote>
fusionNoteOf(const IM_CacheList &list)
{
    std::shared_ptr<IM_CacheNote> note = list.getNote();
    if (!note)
        return nullptr;
    // The dynamic type is read through a reference, not through the
    // pointer's operator*: a call, which typeid would evaluate.
    const IM_CacheNote &held = *note;
    if (typeid(held) == typeid(EXEC_FusionNote))
        return std::static_pointer_cast<EXEC_FusionNote>(note);
    return std::dynamic_pointer_cast<EXEC_FusionNote>(note);
}

} // namespace

bool
EXEC_ProcessList::findStandIn(const EXEC_ProcessNode *kept, StandIn &out)
{
    IM_Cache *cache = IM_Cache::get();
    IM_CacheList *list = kept->getCacheList();
    if (!cache || !list || !kept->getOp() || kept->getNumInputs() == 0 || !kept->getInput(0))
        return false;
    std::shared_ptr<EXEC_FusionNote> note = fusionNoteOf(*list);
    if (!note || !note->getOp())
        return false;
    const EXEC_FusionNote::Run run = note->getRun();
    if (run.serial != kept->getSerial() || !run.input ||
        note->getGeneration() != cache->getGeneration(list) ||
        !(note->getContext() == kept->getContext()))
        return false;
    // The operation fused up to the input: the input's noted one, or the
    // input's own when it heads the run.
    const std::shared_ptr<EXEC_FusionNote> inputNote = note->getInput();
    if (!inputNote)
        return false;
    IM_Op *inputOp = inputNote->getOp() ? inputNote->getOp() : kept->getInput(0)->getOp();
    if (!inputOp)
        return false;
    out.note = note;
    out.input = run.input;
    out.own = kept->getOp();
    out.inputOp = inputOp;
    return true;
}

EXEC_ProcessNode *
EXEC_ProcessList::addStandIn(const StandIn &standIn, const EXEC_ProcessNode *kept,
                             const std::vector<EXEC_ProcessNode *> &inputs)
{
    EXEC_ProcessNode *step = addOp(standIn.note->getOp(), inputs);
    step->setCache(kept->getCacheList(), kept->getContext());
    step->copyNotifyAddresses(*kept);
    step->setCombinable(kept->isCombinable());
    step->setFusionNote(standIn.note);
    IM_Op::incRef(standIn.own);
    IM_Op::incRef(standIn.inputOp);
    myStandIns.push_back({step, standIn.own, standIn.inputOp});
    return step;
}

EXEC_ProcessNode *
EXEC_ProcessList::merge(const EXEC_ProcessList &other, EXEC_ProcessNode *step)
{
    if (!step)
        return nullptr;

    // Steps both lists registered for the same node and context.
    Correspondence copies;
    for (const Registered &entry : other.myStepMap)
        if (EXEC_ProcessNode *mine = findStep(entry.node, entry.context))
            copies[entry.step] = mine;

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
            to->copyNotifyAddresses(*from);
            to->setCombinable(from->isCombinable());
            copies[from] = to;
            return to;
        }
    } copier{*this, copies};
    EXEC_ProcessNode *result = copier.copy(step);

    for (const Registered &entry : other.myStepMap)
    {
        auto c = copies.find(entry.step);
        if (c != copies.end())
            setStep(entry.node, entry.context, c->second);
    }
    return result;
}

void
EXEC_ProcessList::fuseSteps()
{
    // Without the image cache the generations of the cache lists do not
    // follow the nodes' changes: every run is fused anew.
    if (!IM_Cache::get())
    {
        for (EXEC_ProcessNode *step : mySteps)
            step->combineWithInput();
        return;
    }
    // The steps that took a noted operation over, with their own operation
    // (whose reference they handed over) and their input's.
    struct TakenOver
    {
        EXEC_ProcessNode *step;
        IM_Op *own;
        IM_Op *input;
        // A stand-in holds a reference on the input's operation too.
        bool holdsInput;
    };
    std::vector<TakenOver> takenOver;
    // A stand-in has taken its run over already, with the note it carries.
    for (const StandInOps &s : myStandIns)
        takenOver.push_back({s.step, s.own, s.inputOp, true});
    myStandIns.clear();
    // Each step of this list that heads or continues a run carries its
    // note, valid for the step as it is now, until the fusion ends.
    for (EXEC_ProcessNode *step : mySteps)
    {
        if (step->getFusionNote())
            continue;
        IM_CacheList *list = step->getCacheList();
        std::shared_ptr<EXEC_FusionNote> kept;
        if (list)
            kept = fusionNoteOf(*list);
        const bool same = kept && kept->getGeneration() == step->getCacheGeneration() &&
                          kept->getContext() == step->getContext();
        if (EXEC_ProcessNode *input = step->getFusableInput())
        {
            const std::shared_ptr<EXEC_FusionNote> &inputNote = input->getFusionNote();
            // The node and the run up to it are as they were when the
            // note was made: its operation is what fusing them would give.
            if (same && inputNote && kept->getOp() && kept->hasInput(inputNote))
            {
                // The input keeps its operation until the steps nothing
                // consumes are deleted, after the fusion.
                takenOver.push_back({step, step->takeOp(), input->getOp(), false});
                step->takeOverInput(kept->getOp());
                noteRun(*kept, step);
                step->setFusionNote(std::move(kept));
                continue;
            }
            if (IM_Op *combined = step->getOp()->combine(input->getOp()))
            {
                step->absorbInput(combined);
                IM_Op::decRef(combined);
                if (list && inputNote)
                {
                    auto note = std::make_shared<EXEC_FusionNote>(
                        step->getContext(), step->getCacheGeneration(), inputNote, combined);
                    noteRun(*note, step);
                    list->setNote(note);
                    step->setFusionNote(std::move(note));
                    if (kept)
                        myReplacedNotes.push_back(std::move(kept));
                }
                continue;
            }
        }
        // A step that absorbs nothing may head a run of the steps after it.
        if (!list || !step->isCombinable() || !step->getOp())
            continue;
        if (same && !kept->getOp() && kept->hasInput(nullptr))
        {
            step->setFusionNote(std::move(kept));
            continue;
        }
        auto note = std::make_shared<EXEC_FusionNote>(step->getContext(),
                                                      step->getCacheGeneration(), nullptr, nullptr);
        list->setNote(note);
        step->setFusionNote(std::move(note));
        if (kept)
            myReplacedNotes.push_back(std::move(kept));
    }
    for (EXEC_ProcessNode *step : mySteps)
        step->setFusionNote(nullptr);
    // A noted operation is only ever combined further, never run: another
    // list may be running an operation (with the fields of its run) while
    // this one prepares. A step that ends its run with one gets its own,
    // combined from the operation it absorbed, which is one combine for
    // the run.
    // Last first: the input a step absorbed still holds the operation it
    // had (a step combined here may be another's input).
    EXEC_ProcessNode *final = mySteps.empty() ? nullptr : mySteps.back();
    for (auto it = takenOver.rbegin(); it != takenOver.rend(); ++it)
    {
        const TakenOver &t = *it;
        if (t.step == final || t.step->getConsumers() > 0)
        {
            if (IM_Op *own = t.own->combine(t.input))
            {
                t.step->setOp(own);
                IM_Op::decRef(own);
            }
        }
        IM_Op::decRef(t.own);
        if (t.holdsInput)
            IM_Op::decRef(t.input);
    }
}

void
EXEC_ProcessList::prepare()
{
    fuseSteps();

    if (mySteps.empty())
        return;
    // The steps nothing consumes go, the final one excepted; deleting a
    // step leaves its inputs' counts as they are, so the test holds
    // throughout. The step map must not name deleted steps: its entries
    // go first, while the steps can still be asked.
    EXEC_ProcessNode *final = mySteps.back();
    auto removed = [final](const EXEC_ProcessNode *step) {
        return step != final && step->getConsumers() == 0;
    };
    myStepMap.erase(std::remove_if(myStepMap.begin(), myStepMap.end(),
                                   [&removed](const Registered &entry) {
                                       return removed(entry.step);
                                   }),
                    myStepMap.end());
    indexStepMap();
    size_t keep = 0;
    for (EXEC_ProcessNode *step : mySteps)
    {
        if (removed(step))
            myRemoved.push_back(step);
        else
            mySteps[keep++] = step;
    }
    mySteps.resize(keep);
}

void
EXEC_ProcessList::deleteInstrs()
{
    for (EXEC_Instr *instr : myInstrs)
        delete instr;
    myInstrs.clear();
}

namespace {

// The turns of the lists that take turns: tickets served in the order they
// were drawn.
struct Turns
{
    std::mutex lock;
    std::condition_variable changed;
    uint64_t next = 0;
    uint64_t serving = 0;
};

// The stretch before a list's first computing instruction (its reads), and
// the stretch from there to its last.
Turns theReadTurns;
Turns theComputeTurns;

// A list's turn of one kind, taken at most once and given back at the
// latest when the run ends.
class Turn
{
public:
    Turn(Turns &turns, bool on) : myTurns(turns), myOn(on) {}
    ~Turn() { release(); }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;

    // True when the turn was taken now.
    bool take()
    {
        if (!myOn || myHeld)
            return false;
        std::unique_lock<std::mutex> hold(myTurns.lock);
        const uint64_t ticket = myTurns.next++;
        Turns &turns = myTurns;
        myTurns.changed.wait(hold, [&turns, ticket] { return turns.serving == ticket; });
        myHeld = true;
        return true;
    }
    void release()
    {
        if (!myHeld)
            return;
        myHeld = false;
        myOn = false;
        {
            std::lock_guard<std::mutex> hold(myTurns.lock);
            ++myTurns.serving;
        }
        myTurns.changed.notify_all();
    }

private:
    Turns &myTurns;
    bool myOn;
    bool myHeld = false;
};

// An instruction that computes from inputs: neither a source (a read, a
// generator) nor an end that keeps nothing (a write).
bool
computesFromInputs(const EXEC_Instr *instr)
{
    const EXEC_ProcessNode *step = instr->getStep();
    const IM_Op *op = step->getOp();
    return op && op->canCache() && step->getNumInputs() > 0;
}

} // namespace

EXEC_ProcessNode *
EXEC_ProcessList::execute()
{
    std::unique_ptr<IM_Op::SerialScope> serial;
    if (mySerial)
        serial.reset(new IM_Op::SerialScope);
    // The stretch run in turn with the other lists. A serial list computes
    // on its own thread alone, beside the others: were it to wait for its
    // turn, the lists in flight would compute one after the other on one
    // processor.
    size_t first = myInstrs.size(), last = 0;
    if (myTakesTurns && !mySerial && myPlannedBytes >= TURN_BYTES)
        for (size_t i = 0; i < myInstrs.size(); ++i)
            if (computesFromInputs(myInstrs[i]))
            {
                first = std::min(first, i);
                last = i;
            }
    // One list at a time reads ahead of the one computing, so that the
    // lists in flight hold at most one frame read ahead; a list that is
    // done computing writes beside them.
    Turn reading(theReadTurns, first < myInstrs.size() && first > 0);
    Turn computing(theComputeTurns, first < myInstrs.size());
    for (EXEC_Instr *instr : myInstrs)
        instr->notify(EXEC_Notify::EXECBEGIN);
    size_t stopped = myInstrs.size();
    std::vector<EXEC_Instr *> together;
    for (size_t i = 0; i < myInstrs.size(); ++i)
    {
        // Uses of one step that follow each other (the bands of a step of
        // a banded plan) are computed together where they can be.
        size_t next = i + 1;
        if (next < myInstrs.size() && myInstrs[next]->getStep() == myInstrs[i]->getStep() &&
            myInstrs[i]->canRunTogether())
            while (next < myInstrs.size() &&
                   myInstrs[next]->getStep() == myInstrs[i]->getStep() &&
                   myInstrs[next]->canRunTogether())
                ++next;
        bool waited = false;
        if (next <= first)
            waited = reading.take();
        else if (i <= last)
        {
            waited = computing.take();
            reading.release();
        }
        // A stop given while a turn was awaited ends the run here.
        if (waited && stopExecution())
        {
            stopped = i;
            break;
        }
        bool ok;
        try
        {
            if (next > i + 1)
            {
                together.assign(myInstrs.begin() + long(i), myInstrs.begin() + long(next));
                ok = EXEC_Instr::runTogether(together);
            }
            else
                ok = myInstrs[i]->run();
        }
        catch (const std::bad_alloc &)
        {
            // Memory that runs out while an operation is made ready or run
            // fails its step like any other failure.
            if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
                mgr->addCommonAbort<UT_COMMON_OUT_OF_MEMORY>();
            ok = false;
        }
        if (!ok || stopExecution())
        {
            stopped = i;
            break;
        }
        for (size_t j = i; j < next; ++j)
            myInstrs[j]->notify(EXEC_Notify::EXECEND);
        if (next > last)
            computing.release();
        i = next - 1;
    }
    if (stopped == myInstrs.size())
        return nullptr;
    for (size_t i = stopped; i < myInstrs.size(); ++i)
        myInstrs[i]->notify(EXEC_Notify::EXECEND);
    return myInstrs[stopped]->getStep();
}
