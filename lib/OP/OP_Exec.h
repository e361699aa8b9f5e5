#ifndef OP_Exec_h
#define OP_Exec_h

#include "IM_Context.h"
#include "IM_ImgDesc.h"
#include "OP_Parameters.h"
#include "UT_ErrorList.h"
#include "UT_FrameRange.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class EXEC_Notify;
class EXEC_ProcessList;
class EXEC_ProcessNode;
class IM_CacheList;
class MSG_Queue;
class OP_Action;
struct OP_CookRelays;
template <class Owner>
class MSG_Handlers;

// The cooking layer of every node: asked for its output in a context, a
// node answers with the step of an image-processing list that produces it,
// building its inputs' steps first through the same call. Node types build
// their steps in cook(); this layer runs cook() once per context and keeps
// what it built (at most kMaxKeptLists contexts, least recently used
// dropped first) until the node goes out of date, passes a disabled node's
// first input through, and caches the descriptor, full size and sample
// range of the output with the errors reported while they were computed.
// Main thread only.
class OP_Exec : public OP_Parameters
{
public:
    static constexpr size_t kMaxKeptLists = 10;
    // At most this many kept lists dropped by out-of-dates wait for the
    // queue to go idle before they are freed: a program that changes
    // parameters without running the queue frees the backlog when it would
    // grow past it.
    static constexpr size_t kMostDroppedLists = 16384;

    OP_Exec(const char *name, OP_Node *parent, OP_Operator *op, XPR_EvalContext *context);
    ~OP_Exec() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Drops the caches, every kept list and the image-cache entries of the
    // frames in the range, then notifies downstream.
    void setOutOfDate(const UT_FrameRange &range, uint64_t stamp) override;
    bool isUnreadSinceOutOfDate(const UT_FrameRange &range) const override;
    // At the end of a continuous bloc, drops what was cooked while it was
    // open (without cache lists), here and downstream, so that the next
    // request cooks steps whose results are cached.
    void blocEnded(int type) override;

    // Extra outputs a viewer may show; none here.
    virtual int getNumViewerOutputs() const;
    // What a viewer shows by default: output 0.
    virtual void getViewerDefault(int &index, int &kind) const;
    // "Viewer Output " and the index.
    virtual void getViewerOutputLabel(int index, UT_CharString &out) const;
    // False refuses to cook in the context; true here.
    virtual bool checkInputs(const IM_Context &context);
    virtual bool getInputInfo(IM_ImgDesc &desc, const IM_Context &context, unsigned index);
    virtual bool getInputFullSize(int &width, int &height, const IM_Context &context,
                                  unsigned index);
    virtual bool getInputSampleRange(UT_FrameRange &range, unsigned index);
    // Builds the node's steps into the list and answers the step of its
    // output; null here. The steps that input requests answer may belong
    // to the inputs' own kept lists: a cook reads them and names them as
    // inputs of its steps, and never changes them.
    virtual EXEC_ProcessNode *cook(const IM_Context &context, EXEC_ProcessList &list);
    virtual EXEC_ProcessNode *getInputStep(unsigned index, const IM_Context &context,
                                           EXEC_ProcessList &list);
    // The result descriptor of the node's step in the context.
    virtual bool computeInfo(IM_ImgDesc &desc, const IM_Context &context);
    // The full size of input 0.
    virtual bool computeFullSize(int &width, int &height, const IM_Context &context);
    // The sample range of input 0.
    virtual bool computeSampleRange(UT_FrameRange &range, int kind, int index);

    // The step producing what the context asks for, inside the list; null
    // when nothing can be built (errors in the caller's error list).
    EXEC_ProcessNode *getOutputOp(const IM_Context &context, EXEC_ProcessList &list);
    EXEC_ProcessNode *getInputOp(unsigned index, const IM_Context &context,
                                 EXEC_ProcessList &list)
    {
        return getInputStep(index, context, list);
    }

    bool getInfo(IM_ImgDesc &desc, const IM_Context &context);
    bool getFullSize(int &width, int &height, const IM_Context &context);
    bool getSampleRange(UT_FrameRange &range, int kind, int index);
    // The same at the context's frame clamped into the sample range.
    bool getInfoClamped(IM_ImgDesc &desc, const IM_Context &context);
    bool getFullSizeClamped(int &width, int &height, const IM_Context &context);
    bool getInputInfoClamped(IM_ImgDesc &desc, const IM_Context &context, unsigned index);
    bool getInputFullSizeClamped(int &width, int &height, const IM_Context &context,
                                 unsigned index);

    // A node without inputs is never disabled.
    void setDisabled(bool disabled);
    bool isDisabled() const { return myDisabled; }

    // Gives a step the node's cache list so that its results are cached,
    // keyed by the context (by a high-quality copy of it unless keep).
    // Nothing during a continuous bloc or while the image cache is off.
    void cacheStep(EXEC_ProcessNode *step, const IM_Context &context, bool keep);
    // Forgets the cached descriptor, full size and sample range.
    void invalidateCaches();

    // Bracket the reading of project text: while any reader is at work, a
    // cook that failed is not tried again for the same node and context
    // until the node goes out of date; its errors are reported again.
    static void beginReading();
    static void endReading();
    // The node whose own cook is running on the main thread (the innermost
    // while inputs cook), or null: whom a warning added now is about.
    static const OP_Exec *getCookingNode();

    IM_CacheList *getCacheList() const { return myCacheList; }
    int getNumKeptLists() const { return int(myKeptLists.size()); }

    // Who hears the node's cooking state ("exec_begin", "exec_executing",
    // "exec_caching", "exec_end"): only those that show it ask, so that a
    // cook of a long chain does not send four notices per node to every
    // listener. A plain listener hears none of them.
    void addCookStateListener(const MSG_Address &listener);
    // Removes the first equal entry.
    void removeCookStateListener(const MSG_Address &listener);

    // The node whose cooking state also counts the cooks of this one, so
    // that a network shows its children cooking: the parent, or null at
    // the top. A step's progress is heard by its node alone and applied
    // from there up this chain, without passing the notice on.
    virtual OP_Exec *getCookStateOwner() const;

private:
    // The handled messages (tests/OP/data/handlers.txt).
    static const MSG_Handlers<OP_Exec> theHandlers;
    // "disable" and "enable" record the opposite request for undo.
    void onDisable(const OP_Action &);
    void onEnable(const OP_Action &);
    // A step's progress goes to the node's listeners as the node's own,
    // and to those of each cook-state owner above it.
    void onExecBegin(const EXEC_Notify &);
    void onExecuting(const EXEC_Notify &);
    void onExecCaching(const EXEC_Notify &);
    void onExecEnd(const EXEC_Notify &);
    // Applies the code to the node's cooking state and, the first time in
    // a turn of the queue, asks for the state to be told at the turn's end:
    // the cook-state listeners then hear only the step from what they were
    // told last, straight from the node, and nothing when it is the same.
    // The queue's relays are looked up once by the caller for the chain of
    // owners.
    void postCookState(MSG_Queue &queue, OP_CookRelays &all, int code);
    // postCookState on this node and every cook-state owner above it.
    void postCookStateUp(int code);
    // Leaves the node's relay idle and without listeners, so that the
    // turn's end tells nobody on behalf of a node that is gone.
    void forgetCookState();

    // What a node keeps for one context: the list its cook built and the
    // step of its output. See the source for how lists share their inputs'
    // steps while they are built.
    struct KeptList;
    typedef std::shared_ptr<KeptList> KeptPtr;

    bool findKeptList(const IM_Context &context, KeptPtr &out);
    // The kept list of the context: found, or cooked and kept; null when
    // the cook gives no step.
    KeptPtr keptFor(const IM_Context &context);
    // Gives the node the errors of its failed cook, or none after one that
    // worked (null).
    void noteCookErrors(const UT_ErrorList *failure);
    // The node and context whose kept list answers a request for the
    // output in the context, disabled nodes and input references followed
    // as getOutputOp follows them; null (with getOutputOp's errors) when
    // nothing can answer.
    OP_Exec *resolveRequest(const IM_Context &context, IM_Context &resolved);
    // The result descriptor of the kept list's step, computed once per
    // kept list on top of the descriptors of the lists it borrowed from,
    // with the errors reported while it was computed.
    static bool keptDesc(KeptList &kept, IM_ImgDesc &desc);
    // Which answer the walks along inputs bring up to date beforehand.
    enum class Answer
    {
        KEPT,
        INFO,
        FULL_SIZE,
        SAMPLE_RANGE
    };
    // Called when a nested question is asked too deep in a chain: brings
    // the answers of everything upstream of this node up to date from the
    // far end on, so that the question itself nests only a few levels.
    void primeUpstream(Answer answer, const IM_Context &context);
    bool hasAnswer(Answer answer, const IM_Context &context) const;
    void prime(Answer answer, const IM_Context &context);
    void keepList(const IM_Context &context, const KeptPtr &kept);
    void deleteKeptLists();
    // Drops the kept lists as deleteKeptLists does, leaving the freeing of
    // their steps to when the queue is idle (at once without a queue): an
    // edit upstream of a long chain drops a list per node, which need not
    // be freed before the request that follows the edit is built.
    void dropKeptListsWhenIdle();
    // The lists dropped so and not freed yet; freeDroppedLists frees a
    // share of them and asks to be called again for the rest, and
    // freeAllDroppedLists frees them all (a node going, the lists of the
    // queue that dropped them going with it).
    static std::vector<KeptPtr> &droppedLists();
    static void freeDroppedLists();
    static void freeAllDroppedLists();
    struct Registration;
    // Copies into the list what the kept list's step needs, reusing the
    // steps the list already has for the same node and context, exactly as
    // EXEC_ProcessList::merge does with a list that holds every step.
    static EXEC_ProcessNode *mergeKept(EXEC_ProcessList &list, KeptList &kept);
    // Hands the warnings of the kept list's cooks to the collector.
    static void collectWarnings(const KeptList &kept);
    static void prepareMerge(KeptList &kept);
    // The kept lists whose cook is running, with the list each fills, the
    // innermost cook last. Only the innermost one's input requests borrow:
    // any other list asking gets copies, which is always sound.
    static std::vector<std::pair<const EXEC_ProcessList *, KeptList *>> &cookingLists();
    // The input's node and a copy of the context aimed at the output that
    // feeds the input; null (error 1) when nothing is connected.
    OP_Exec *inputSource(unsigned index, const IM_Context &context, IM_Context &aimed);
    // Runs a clamped query: false when the sample range cannot be had.
    static IM_Context clampedContext(const IM_Context &context, const UT_FrameRange &range);
    // The cooking layer of an input's source, or null.
    static OP_Exec *execOf(const OP_Connections *source)
    {
        return source ? source->asExec() : nullptr;
    }

    IM_CacheList *myCacheList;
    std::vector<MSG_Address> myCookStateListeners;
    // The kept lists and their contexts, at most kMaxKeptLists, looked
    // through: the array keeps its storage when they are dropped, so that
    // the next cook after an out-of-date keeps its list without a block.
    std::vector<std::pair<IM_Context, KeptPtr>> myKeptLists;
    IM_ImgDesc myInfo;
    int myFullWidth = 0;
    int myFullHeight = 0;
    UT_FrameRange mySampleRange;
    IM_Context myCachedContext;
    bool myDisabled = false;
    // Whether a question was answered since the last out-of-date, and one
    // range the node was made out of date for since.
    bool myReadSinceOutOfDate = true;
    UT_FrameRange myUnreadRange;
    bool myInfoFailed = false;
    bool myInfoValid = false;
    UT_ErrorList myInfoErrors;
    bool myFullSizeFailed = false;
    bool myFullSizeValid = false;
    UT_ErrorList myFullSizeErrors;
    bool mySampleRangeFailed = false;
    bool mySampleRangeValid = false;
    UT_ErrorList mySampleRangeErrors;
};

#endif
