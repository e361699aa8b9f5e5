#ifndef EXEC_Instr_h
#define EXEC_Instr_h

#include "IM_ImgDesc.h"
#include "IM_Region.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

class EXEC_DescRef;
class EXEC_ProcessNode;
class IM_Img;

// One use of a step of an image-processing list. Planning expands the step
// graph into a tree of these (a step read along k paths gets k of them),
// works out for each the regions it computes and the regions it takes from
// the step's reuse store, and simulates the memory the run needs; running
// walks them in order, inputs before their consumer.
//
// A use that stands for a later copy of a subtree planned already (see
// EXEC_ProcessList::plan) has no input instructions: everything below it
// would compute nothing, and it takes all it needs from the store. It reads
// stand-in descriptors of those idle inputs instead.
class EXEC_Instr
{
public:
    explicit EXEC_Instr(EXEC_ProcessNode *step);
    // Deletes the result and releases the planned record.
    ~EXEC_Instr();

    EXEC_Instr(const EXEC_Instr &) = delete;
    EXEC_Instr &operator=(const EXEC_Instr &) = delete;

    // Instructions come from the "execinstr_MemPool" pool.
    static void *operator new(size_t size);
    static void operator delete(void *block, size_t size);

    EXEC_ProcessNode *getStep() const { return myStep; }
    // The inputs, one per input slot of the step (null for a null input);
    // this instruction becomes their consumer.
    void setInputs(const std::vector<EXEC_Instr *> &inputs);
    const std::vector<EXEC_Instr *> &getInputs() const { return myInputs; }
    void setNoCacheStore(bool on) { myNoCacheStore = on; }
    // The descriptors the idle inputs of a use without input instructions
    // would have, one per input slot.
    void setStandInDescs(const std::vector<IM_ImgDesc> &descs) { myStandInDescs = descs; }
    bool hasStandIns() const { return !myStandInDescs.empty(); }
    bool getNoCacheStore() const { return myNoCacheStore; }

    const IM_Region &getWantedWindow() const { return myWantedWindow; }
    const IM_Region &getResultWindow() const { return myResultWindow; }
    const std::vector<IM_Region> &getToCompute() const { return myToCompute; }
    const std::vector<IM_Region> &getToReuse() const { return myToReuse; }
    int getUseIndex() const { return myUseIndex; }
    bool isIdle() const { return myIdle; }
    uint64_t getPeakMemory() const { return myPeakMemory; }
    // The memory simulation computed this use over its input's pixels.
    bool isPlannedInPlace() const { return myPlannedInPlace; }
    IM_Img *getResult() const { return myResult; }
    bool ownsResult() const { return myOwnsResult; }

    // Clips the region to the step's result, appends it to the regions to
    // compute and grows the wanted window around it.
    void addRegion(const IM_Region &region);
    // Registers this use with the step: its request is what it computes.
    void registerUse();
    // Splits what to compute by what earlier uses asked for (all requests
    // in the first pass, those before this use in the second) and hands
    // the needed regions to the inputs. In the second pass a use also
    // computes what later uses of its step take from the store on the
    // strength of its first-pass request, even when its own consumer now
    // asks for less. The last instruction of a list keeps what its first
    // pass found reusable. False when the operation refuses a query.
    bool propagate(bool secondPass, bool last);
    // Accounts this use in the memory simulation; false when the
    // operation refuses its input descriptors.
    bool simulate(uint64_t &current, uint64_t &peak);
    // Computes this use; false on a failure of its operation or of the
    // store.
    bool run();
    // Whether this use may be computed together with other uses of its
    // step: its operation runs together, and the use computes one region,
    // takes nothing from the step's store and leaves nothing there that a
    // later use reads.
    bool canRunTogether() const;
    // Computes uses of one step, none of them an input of another, as run
    // does each: every result is made in turn, then the operation computes
    // them all in one job of the worker pool between one prepare and one
    // finish. False when any of them fails; the uses after a use that
    // fails to start compute nothing.
    static bool runTogether(const std::vector<EXEC_Instr *> &uses);
    // Posts a progress message about this use unless it is idle.
    void notify(int type) const;

    // How much of its input work a band of half the height still needs:
    // near 1 for operations whose needs shrink with the band, near 0 for
    // those that need their whole input for any band.
    float getSliceEfficiency() const;

private:
    void clearWindows();
    void resetAfterUse();
    bool makeResult(IM_Img *&sub, const std::vector<IM_Img *> &inputs,
                    const std::vector<const IM_Img *> &inputImgs);
    bool runOp(IM_Img *sub, const std::vector<IM_Img *> &inputs);
    // The start of a use up to its operation's run: the inputs' images,
    // the progress message, and for a cached operation the result made and
    // what the store holds pasted in. True when a result (sub) was made:
    // the operation is then to compute into it (unless ok is false) and
    // endUse finishes the use. An operation that does not cache runs here.
    bool startUse(IM_Img *&sub, std::vector<IM_Img *> &inputs, bool &ok);
    // Offers the result to the store and the image cache and frees sub.
    void endUse(IM_Img *sub, bool ok);
    // For a use whose consumer pastes its inputs together (a slice), or
    // the first use of an in-place chain ending in that use (last): a
    // share of the slice's result over this use's window, making that
    // result first when needed, so that the band is computed in place
    // and the paste has nothing to copy. Null when the result would not
    // fit.
    IM_Img *resultInConsumer(const EXEC_Instr *last, const IM_ImgDesc &desc);
    // A share of an input's image to compute into in place, taking over
    // its pixels; only inputs that lie in a slice's result when
    // inSliceOnly. Null when no input fits.
    IM_Img *inPlaceResult(const IM_ImgDesc &desc, const std::vector<IM_Img *> &inputs,
                          bool inSliceOnly);
    // The last use of a chain starting at this one in which each use runs
    // in place over the one before and the last one's consumer is a
    // slice, or null: computing this use into that slice's result lets
    // the whole chain run there, and the slice has nothing to copy.
    EXEC_Instr *inPlaceChainToSlice(const IM_ImgDesc &desc) const;
    // Whether this use's result may be kept beyond its consumer's run (by
    // the image cache or by the step's store for later uses).
    bool mayShareResult() const;
    // Whether the inputs of this slice write every pixel of its result.
    bool bandsCoverResult() const;
    void storeInCache(double seconds);

    IM_Region myWantedWindow;
    IM_Region myResultWindow;
    EXEC_DescRef *myRecord;
    IM_Img *myResult;
    bool myOwnsResult;
    EXEC_ProcessNode *myStep;
    int myUseIndex;
    std::vector<IM_Region> myToCompute;
    std::vector<IM_Region> myToReuse;
    std::vector<EXEC_Instr *> myInputs;
    std::vector<IM_ImgDesc> myStandInDescs;
    uint64_t myPeakMemory;
    bool myNoCacheStore;
    bool myIdle;
    // The instruction whose inputs include this one; null for the last.
    EXEC_Instr *myConsumer;
    // This use's result is a share of its consumer's result.
    bool myInConsumer;
    // This instruction's result was made by its inputs, to be computed
    // into; it is taken as the result when the instruction runs.
    bool myMadeByInputs;
    bool myPlannedInPlace;
    // When the computation of the running use began, for the cache's cost.
    std::chrono::steady_clock::time_point myStart;
};

#endif
