#ifndef EXEC_ProcessNode_h
#define EXEC_ProcessNode_h

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "IM_Region.h"
#include "MSG_Address.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class EXEC_DescRef;
class EXEC_FusionNote;
class IM_CacheList;
class IM_Img;
class IM_Op;

// One step of an image-processing list: an operation with its input steps,
// the context it was made for, the descriptor of its result, the cache
// list of the node whose result it is and the addresses of the nodes that
// want progress messages about it. A step without operation only gathers
// inputs (a join step).
//
// The step holds one reference on its operation and one on its cache list.
// Whenever an input slot is set, replaced or cleared through the step, the
// consumer count of the step it names goes up or down with it.
class EXEC_ProcessNode
{
public:
    EXEC_ProcessNode();
    // Releases the operation and the cache list, deletes the cached and
    // reuse images and releases the reuse records; the consumer counts of
    // the inputs stay as they are.
    ~EXEC_ProcessNode();

    EXEC_ProcessNode(const EXEC_ProcessNode &) = delete;
    EXEC_ProcessNode &operator=(const EXEC_ProcessNode &) = delete;

    // References the new operation and releases the old one.
    void setOp(IM_Op *op);
    IM_Op *getOp() const { return myOp; }
    // Leaves the step without operation and hands its reference to the
    // caller.
    IM_Op *takeOp()
    {
        IM_Op *op = myOp;
        myOp = nullptr;
        return op;
    }

    void setInputs(const std::vector<EXEC_ProcessNode *> &inputs);
    void setInputs(EXEC_ProcessNode *const *inputs, size_t count);
    const std::vector<EXEC_ProcessNode *> &getInputs() const { return myInputs; }
    int getNumInputs() const { return int(myInputs.size()); }
    EXEC_ProcessNode *getInput(int i) const { return myInputs[size_t(i)]; }
    bool hasInput(const EXEC_ProcessNode *step) const;
    // The first slot naming oldStep is set to newStep; nothing happens when
    // oldStep is not an input.
    void replaceInput(EXEC_ProcessNode *oldStep, EXEC_ProcessNode *newStep);
    // How many input slots of other steps name this one.
    int getConsumers() const { return myConsumers; }

    // Attaches the cache list of the node whose result this is, with the
    // context as the key of its entries, and records the list's current
    // generation (0 without a list).
    void setCache(IM_CacheList *list, const IM_Context &context);
    IM_CacheList *getCacheList() const { return myCacheList; }
    int getCacheGeneration() const { return myCacheGeneration; }
    const IM_Context &getContext() const { return myContext; }

    // Whether a consumer may absorb this step's operation.
    void setCombinable(bool combinable) { myCombinable = combinable; }
    bool isCombinable() const { return myCombinable; }

    // The addresses told of this step's progress, in the order added; a
    // fused step lists its own before those of the step it absorbed.
    void addNotifyAddress(const MSG_Address &address);
    std::vector<MSG_Address> getNotifyAddresses() const;
    void setNotifyAddresses(const std::vector<MSG_Address> &addresses);
    // The other step's addresses, as setNotifyAddresses(other's) would set
    // them, without turning them round twice.
    void copyNotifyAddresses(const EXEC_ProcessNode &other)
    {
        myNotifyLast = other.myNotifyLast;
        myHasNotify = other.myHasNotify;
        myNotifyReversed = other.myNotifyReversed;
    }

    const IM_ImgDesc &getResultDesc() const { return myResultDesc; }
    IM_ImgDesc &getResultDesc() { return myResultDesc; }

    // Fuses the first input's operation into this step's when both can be
    // combined into one operation; true when that happened. An input left
    // without consumers hands its notify addresses over.
    bool combineWithInput();
    // The first input when its operation may be fused into this step's
    // (both have one, the input is combinable and reads the same other
    // inputs), else null; whether the operations combine is the
    // operations' matter.
    EXEC_ProcessNode *getFusableInput() const;
    // Fuses that input with the operation combined from the two, which the
    // step references: the step then reads the input's first input, and
    // takes over the input's notify addresses as combineWithInput does.
    void absorbInput(IM_Op *combined);
    // Fuses the input as absorbInput does with the operation noted for the
    // run of steps up to this one, which is not computed again on its own:
    // the step keeps its own notify addresses only, so that the nodes of
    // the run before it are not told of a use that changes nothing of
    // theirs, however long the run.
    void takeOverInput(IM_Op *noted);
    // The fusion note that stands for this step while its list is being
    // prepared (EXEC_ProcessList::prepare); null otherwise.
    const std::shared_ptr<EXEC_FusionNote> &getFusionNote() const { return myFusionNote; }
    void setFusionNote(std::shared_ptr<EXEC_FusionNote> note) { myFusionNote = std::move(note); }
    // Unique for the process: which step a copy was made from.
    uint64_t getSerial() const { return mySerial; }
    // The step this one is a copy of, made with the copies of its inputs
    // in one merge (merge: a number from nextMerge, 0 for none), as a node
    // copies its kept steps (which it never changes, and keeps alive while
    // it uses them) into a request. The origin is only compared, never
    // read: the kept step may be gone while the copy prepares.
    void setOrigin(const EXEC_ProcessNode *from, uint64_t merge)
    {
        myOrigin = from;
        myOriginSerial = from ? from->mySerial : 0;
        myMerge = from ? merge : 0;
    }
    const EXEC_ProcessNode *getOrigin() const { return myOrigin; }
    uint64_t getOriginSerial() const { return myOriginSerial; }
    uint64_t getMerge() const { return myMerge; }
    static uint64_t nextMerge()
    {
        static std::atomic<uint64_t> last{0};
        return ++last;
    }
    // Result descriptors of this step and of everything it depends on;
    // false at the first operation that refuses its inputs.
    bool computeDescs();
    // The order in which the inputs are evaluated (the ones needing most
    // memory first) and the peak memory of this step and its inputs.
    void planInputOrder();
    const std::vector<int> &getInputOrder() const { return myInputOrder; }
    int getInputOrder(int i) const { return myInputOrder[size_t(i)]; }
    uint64_t getPeakMemory() const { return myPeakMemory; }
    // Bytes of the result; 0 while its bit depth is not determined.
    uint64_t getResultSize() const;

    // Posts an EXEC_Notify of the type to the notify addresses through the
    // locked queue; nothing without addresses.
    void notify(int type) const;

    // The region clipped to the result's window when the step has an
    // operation (the all-zero box when they do not overlap).
    IM_Region clipToResult(const IM_Region &region) const;

    // The reuse store: the pieces of this step's results (or of its images
    // in the image cache) that later uses of the step in the same request
    // read. Each use has a request, in execution order; request 0 holds
    // the windows of the cached images. While planning, entries carry
    // descriptor records only; while running, images.

    // Clears the requests and fetches this step's images from the image
    // cache (caller holds the cache lock) unless it holds some already;
    // answers their bytes.
    uint64_t fetchCached();
    const std::vector<IM_Img *> &getCachedImages() const { return myCachedImages; }
    // Empties the store and refills it from the cached images (shared
    // copies, or the images themselves when taking them over); their
    // windows become a new request.
    void seedReuse(bool take);

    // Forgets every request (a plan made again from the seeds).
    void clearRequests();
    int addRequest(const std::vector<IM_Region> &regions);
    void setRequest(int index, const std::vector<IM_Region> &regions);
    int getNumRequests() const { return int(myRequests.size()); }
    const std::vector<IM_Region> &getRequest(int i) const { return myRequests[size_t(i)]; }
    // Moves out of regions into reused what requests 0 to n - 1 asked for
    // (all requests for n < 0); nothing for n = 0.
    void splitByEarlierRequests(int n, std::vector<IM_Region> &regions,
                                std::vector<IM_Region> &reused);
    // What use k owes the uses after it: the parts of the store that they
    // take (their requests, once they are set to what they reuse) that
    // were first asked of use k, neither of an earlier use nor of the
    // cache. Use k must compute these even when its own consumer no
    // longer needs them. Call it before request k is replaced.
    void owedToLaterUses(int k, std::vector<IM_Region> &owed);

    // A new image sharing the pixels of the entry whose region equals the
    // given one ("stolen reuse image"), or null.
    IM_Img *stealReuseImage(const IM_Region &region);
    // The record of that entry with its count raised, or null.
    EXEC_DescRef *stealReuseRecord(const IM_Region &region);
    // Pastes the parts of the entries inside the regions into the result;
    // whether anything was pasted.
    bool pasteReused(IM_Img *result, const std::vector<IM_Region> &regions);
    // Whether the store's images cover every region.
    bool coversReused(const std::vector<IM_Region> &regions) const;
    // Whether a part of a result could not be kept in the store for lack
    // of memory since the store was last seeded.
    bool lostReuse() const { return myLostReuse; }

    // Keeps of a computed result what later uses (after use k) read. True
    // when the whole result is now shared by the store.
    bool offerResult(int k, const IM_Img *image, const std::vector<IM_Region> &computed);
    // The same on a result's record; new records' sizes are added to bytes.
    bool planOfferResult(int k, EXEC_DescRef *record, const std::vector<IM_Region> &computed,
                         uint64_t &bytes);
    // Whether a use after k asks for any part of the window.
    bool laterUsesRead(int k, const IM_Region &window) const;
    // Drops what no use after k reads and copies entries of which less
    // than three quarters is still read into smaller images.
    void trimReuse(int k);
    // The same on records, accounting the bytes in current and peak.
    void planTrimReuse(int k, uint64_t &current, uint64_t &peak);

    const std::vector<IM_Region> &getReuseRegions() const { return myReuseRegions; }
    const std::vector<IM_Img *> &getReuseImages() const { return myReuseImages; }
    const std::vector<EXEC_DescRef *> &getReuseRecords() const { return myReuseRecords; }

private:
    // Every step reachable from root through its inputs, each once, inputs
    // before their consumers (depth first, in input order).
    static void collectInputsFirst(EXEC_ProcessNode *root, std::vector<EXEC_ProcessNode *> &order);
    // This step's descriptor from its inputs' current ones.
    bool computeResultDescFromInputs();
    // This step's input order and peak from its inputs' current peaks.
    void planOwnInputOrder();
    void clearReuse();
    void removeReuse(size_t i);
    void addReuse(const IM_Region &region, EXEC_DescRef *record, IM_Img *image);
    // Parts of the regions (minus the store's) inside the window that the
    // requests after k read.
    void laterNeeds(int k, const std::vector<IM_Region> &computed, const IM_Region &window,
                    std::vector<IM_Region> &out) const;
    void laterRequests(int k, std::vector<IM_Region> &out) const;
    // Makes the cumulative requests reach n entries.
    void accumulateRequests(size_t n);
    static uint64_t nextSerial()
    {
        static std::atomic<uint64_t> last{0};
        return ++last;
    }

    IM_Op *myOp;
    bool myCombinable;
    IM_CacheList *myCacheList;
    IM_Context myContext;
    int myCacheGeneration;
    std::vector<IM_Img *> myCachedImages;
    IM_ImgDesc myResultDesc;
    std::vector<std::vector<IM_Region>> myRequests;
    std::vector<std::vector<IM_Region>> myCumulative;
    // Entry k: the union of the requests from use k on, valid from entry
    // myLaterValid on; made by laterRequests.
    mutable std::vector<std::vector<IM_Region>> myLater;
    mutable size_t myLaterValid = 0;
    std::vector<IM_Region> myReuseRegions;
    std::vector<EXEC_DescRef *> myReuseRecords;
    std::vector<IM_Img *> myReuseImages;
    // The notify addresses last first, so that a fusion along a chain
    // appends the step's own to the ones it takes over from its input: the
    // last one added held in place (most steps have one, their node's),
    // the others after it in the array.
    MSG_Address myNotifyLast;
    bool myHasNotify = false;
    std::vector<MSG_Address> myNotifyReversed;
    std::vector<EXEC_ProcessNode *> myInputs;
    std::shared_ptr<EXEC_FusionNote> myFusionNote;
    std::vector<int> myInputOrder;
    uint64_t myPeakMemory;
    int myConsumers;
    bool myLostReuse;
    uint64_t mySerial = nextSerial();
    const EXEC_ProcessNode *myOrigin = nullptr;
    uint64_t myOriginSerial = 0;
    uint64_t myMerge = 0;
};

#endif
