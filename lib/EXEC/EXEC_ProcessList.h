#ifndef EXEC_ProcessList_h
#define EXEC_ProcessList_h

#include "IM_Context.h"
#include "IM_Region.h"
#include "MSG_Address.h"
#include "UT_PtrTable.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class EXEC_FusionNote;
class EXEC_Instr;
class EXEC_ProcessNode;
class IM_Op;
class IM_Slice;

// The plan of work of one render request: steps in the order they were
// added (an input always before the steps that read it), the last one being
// the final step whose result the request wants. Nodes build it on the main
// thread; the executioner takes it over, prepares, plans and runs it.
//
// The step map remembers which step produces a node's output in a context,
// so that plans that nodes built separately share the steps they have in
// common when they are merged.
class EXEC_ProcessList
{
public:
    // A node's output in a context and the step registered for it. A list
    // holds each node and context once, in the order they were first
    // registered.
    struct Registered
    {
        MSG_Address node;
        IM_Context context;
        EXEC_ProcessNode *step;
    };
    typedef std::vector<Registered> StepMap;

    EXEC_ProcessList();
    // Deletes the instructions, then the steps.
    ~EXEC_ProcessList();

    EXEC_ProcessList(const EXEC_ProcessList &) = delete;
    EXEC_ProcessList &operator=(const EXEC_ProcessList &) = delete;

    // A new step running op (which it references; the caller keeps its own
    // reference) over the input steps, appended to the list. Inputs and op
    // may be null.
    EXEC_ProcessNode *addOp(IM_Op *op);
    EXEC_ProcessNode *addOp(IM_Op *op, EXEC_ProcessNode *in0);
    EXEC_ProcessNode *addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1);
    EXEC_ProcessNode *addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1,
                            EXEC_ProcessNode *in2);
    EXEC_ProcessNode *addOp(IM_Op *op, EXEC_ProcessNode *in0, EXEC_ProcessNode *in1,
                            EXEC_ProcessNode *in2, EXEC_ProcessNode *in3);
    EXEC_ProcessNode *addOp(IM_Op *op, const std::vector<EXEC_ProcessNode *> &inputs);
    EXEC_ProcessNode *addOp(IM_Op *op, EXEC_ProcessNode *const *inputs, size_t count);

    int getNumSteps() const { return int(mySteps.size()); }
    EXEC_ProcessNode *getStep(int i) const { return mySteps[size_t(i)]; }
    // The last step; null for an empty list.
    EXEC_ProcessNode *getFinalStep() const { return mySteps.empty() ? nullptr : mySteps.back(); }

    // The part of the final step's result the request wants.
    void setResultRegion(const IM_Region &region) { myResultRegion = region; }
    const IM_Region &getResultRegion() const { return myResultRegion; }
    // How many cache-carrying steps, counted down from the final step along
    // each path, may store their results in the image cache; -1 for all.
    void setCacheDepth(int depth) { myCacheDepth = depth; }
    int getCacheDepth() const { return myCacheDepth; }
    // The frame a batch render computes with the list: results made for
    // that frame are not stored in the image cache (no later frame can use
    // them, and a frame still being written would hold them), results of
    // other frames (a still, a look-ahead) are.
    void setUncachedFrame(const UT_Frame &frame)
    {
        myUncachedFrame = frame;
        myHasUncachedFrame = true;
    }
    // True when the step's results are not to be stored in the cache.
    bool isUncached(const EXEC_ProcessNode *step) const;

    // The step registered for a node's output in a context, or null.
    EXEC_ProcessNode *findStep(const MSG_Address &node, const IM_Context &context) const;
    // Registers (or replaces) the step of a node's output in a context.
    void setStep(const MSG_Address &node, const IM_Context &context, EXEC_ProcessNode *step);
    const StepMap &getStepMap() const { return myStepMap; }
    // Room for as many registrations in all, so that registering a known
    // number of them moves the map (and makes its index again) once at
    // most.
    void reserveStepMap(size_t registrations);
    // Registrations past which a look-up goes through an index by node:
    // the kept list of a node's cook holds one or two, a request's list
    // one for every node it reads.
    static constexpr size_t kIndexedSteps = 16;

    // What stands for a kept step (see EXEC_ProcessNode::setOrigin) whose
    // cache list's fusion note was last found valid for a copy of that
    // very step, so that a copy need not copy the run of steps up to it:
    // the note, the kept step the run reads, and the operations that make
    // the step's own fused operation should it have to run (its own and
    // the one fused up to its input).
    struct StandIn
    {
        std::shared_ptr<EXEC_FusionNote> note;
        const EXEC_ProcessNode *input = nullptr;
        IM_Op *own = nullptr;
        IM_Op *inputOp = nullptr;
    };
    // False when nothing may stand for the kept step: the image cache is
    // off, its note is not that of a run ending at it, was last valid for
    // another step or is of another generation or context. Main thread,
    // with the kept step alive.
    static bool findStandIn(const EXEC_ProcessNode *kept, StandIn &out);
    // Appends a step that stands for a copy of the kept step and of the
    // run up to it, reading the inputs: the copy of the run's input first,
    // then those of the kept step's other inputs. It carries the noted
    // operation, which preparation only combines further: a consumer that
    // fuses it takes the run over, and should nothing fuse it, it gets its
    // own operation.
    EXEC_ProcessNode *addStandIn(const StandIn &standIn, const EXEC_ProcessNode *kept,
                                 const std::vector<EXEC_ProcessNode *> &inputs);

    // Copies into this list what the given step of the other list needs,
    // reusing the steps both lists have registered for the same node and
    // context, and answers the copy of the step.
    EXEC_ProcessNode *merge(const EXEC_ProcessList &other, EXEC_ProcessNode *step);

    // Fuses steps whose operations combine and takes out the steps nothing
    // consumes, the final step excepted (deleted with the list). While the image cache runs, what
    // is fused into the step of a node's output is noted with the node's
    // cache list (EXEC_FusionNote), and a later list whose run of steps up
    // to that node is unchanged (same nodes, contexts and generations)
    // takes the noted operation over instead of fusing the run again: an
    // edit at the end of a long run fuses only the steps from the edit on.
    // The nodes of a run taken over so are not told of the list's progress,
    // the run's last node excepted (EXEC_ProcessNode::takeOverInput).
    // Noted operations are only combined further, never run (the last step
    // of a run combines its own operation with the one before).
    void prepare();

    // Plans the list into instructions: regions to compute and to reuse
    // for every use of every step, and the simulated peak memory in bytes.
    // False for an empty list or when an operation refuses its regions or
    // its input descriptors.
    bool plan(uint64_t &bytes);
    // Runs the instructions of the last plan; the step that failed (or at
    // which an abort stopped the run), null when all ran.
    EXEC_ProcessNode *execute();
    // A list run beside others (the frames a render keeps in flight) takes
    // turns with them: its instructions from the first to the last that
    // compute from inputs run only while no other such list is in that
    // stretch, in the order the lists reached it, and its instructions
    // before that stretch (its reads) only while no other list is reading
    // ahead so. Its writes after the stretch overlap the other lists' work,
    // and the lists hold one frame's intermediate images and one frame read
    // ahead at a time. A list whose plan holds less than TURN_BYTES at once
    // runs beside the others throughout: what it holds does not matter; so
    // does a serial list (below), whose work is on its own thread.
    static constexpr uint64_t TURN_BYTES = uint64_t(1) << 20;
    void setTakesTurns(bool on) { myTakesTurns = on; }
    bool takesTurns() const { return myTakesTurns; }
    // A serial list computes every operation on the thread that runs it,
    // band after band, rather than over the worker pool (IM_Op::
    // SerialScope): for lists of small images run side by side, each on a
    // thread of its own, whose images are too small to be worth the pool.
    void setSerial(bool on) { mySerial = on; }
    bool isSerial() const { return mySerial; }
    // The simulated peak of the last plan made, in bytes.
    uint64_t getPlannedBytes() const { return myPlannedBytes; }
    // The instruction tree below a step, appended inputs first; depth is
    // how many more cache-carrying steps may store their results (-1 all).
    EXEC_Instr *buildInstrs(EXEC_ProcessNode *step, int depth);
    // The size of instruction tree above which plan() lets a later use of
    // a step that repeats an earlier one stand without its subtree (which
    // would compute nothing). Tests lower it to plan small graphs so.
    static void setExpansionLimit(size_t limit);
    static size_t getExpansionLimit();
    int getNumInstrs() const { return int(myInstrs.size()); }
    EXEC_Instr *getInstr(int i) const { return myInstrs[size_t(i)]; }

    // Plans so that the simulated peak fits the available memory, slicing
    // steps into up to limit bands; the result of the last plan made.
    bool planWithinMemory(int limit);
    // Puts a slice step of two bands between the step and its consumers
    // (after the step when it is the final one, so that the slice step
    // becomes the final step).
    void insertSlice(EXEC_ProcessNode *step);
    const std::map<EXEC_ProcessNode *, IM_Slice *> &getSlices() const { return mySlices; }

    // The memory a plan must fit in: free, buffer and cache memory as the
    // system reports it, 0 when the figures cannot be read. Tests replace
    // the query; null restores the system's.
    typedef uint64_t (*MemoryQuery)();
    static void setMemoryQuery(MemoryQuery query);
    static uint64_t getAvailableMemory();

    // The process-wide stop flag, polled between instructions.
    static bool stopExecution() { return theStop.load(std::memory_order_acquire); }
    static void setStop() { theStop.store(true, std::memory_order_release); }
    static void clearStop() { theStop.store(false, std::memory_order_release); }

private:
    void deleteInstrs();
    // The registration of the node and context, or null.
    Registered *findRegistered(const MSG_Address &node, const IM_Context &context);
    const Registered *findRegistered(const MSG_Address &node, const IM_Context &context) const;
    void indexStepMap();
    // The fusion of prepare().
    void fuseSteps();
    // Builds the instructions of the final step and makes the first pass
    // of the split as it goes; with prune, a use repeating an earlier one
    // gets no inputs and is listed in standing. False when an operation
    // refuses its regions or an idle descriptor cannot be made.
    bool buildAndSplit(EXEC_ProcessNode *final, bool prune,
                       const std::vector<EXEC_ProcessNode *> &used,
                       std::vector<EXEC_Instr *> &standing);

    static std::atomic<bool> theStop;

    std::vector<EXEC_ProcessNode *> mySteps;
    // The steps prepare() took out (nothing consumed them once fused),
    // deleted with the list: a list that fused a long chain is run and
    // answered before thousands of steps are freed.
    std::vector<EXEC_ProcessNode *> myRemoved;
    // The notes this list's fusion replaced, released with the list: each
    // holds the operation fused up to its node, and those of a long chain
    // would otherwise all go while the list prepares, before it runs.
    std::vector<std::shared_ptr<EXEC_FusionNote>> myReplacedNotes;
    IM_Region myResultRegion;
    int myCacheDepth;
    UT_Frame myUncachedFrame{1.0f};
    bool myHasUncachedFrame = false;
    bool myTakesTurns = false;
    bool mySerial = false;
    uint64_t myPlannedBytes = 0;
    StepMap myStepMap;
    // The registrations of myStepMap by node, once it holds more than
    // kIndexedSteps of them; made again when the array moves.
    UT_PtrTable<Registered> myStepIndex;
    std::vector<EXEC_Instr *> myInstrs;
    std::map<EXEC_ProcessNode *, IM_Slice *> mySlices;
    // The stand-ins not prepared yet, with a reference on each operation.
    struct StandInOps
    {
        EXEC_ProcessNode *step;
        IM_Op *own;
        IM_Op *inputOp;
    };
    std::vector<StandInOps> myStandIns;
};

#endif
