#include "OP_Exec.h"

#include "MSG_Handlers.h"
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
#include "UT_Scratch.h"
#include "UT_String.h"

#include <algorithm>
#include <memory>
#include <new>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

// Pushes a list as the calling thread's current error list for the scope,
// then hands its errors on to the list that was current before.
class ErrorScope
{
public:
    explicit ErrorScope(UT_ErrorList &list) : myList(list), myMgr(UT_ErrorMgr::get())
    {
        myList.clear();
        if (myMgr)
            myMgr->pushErrorList(&myList);
    }
    ~ErrorScope()
    {
        if (!myMgr)
            return;
        myMgr->popErrorList();
        myMgr->addErrors(myList);
    }
    ErrorScope(const ErrorScope &) = delete;
    ErrorScope &operator=(const ErrorScope &) = delete;

private:
    UT_ErrorList &myList;
    UT_ErrorMgr *myMgr;
};

} // namespace

namespace {

// Pushes a list on the stack of lists being filled by cooks for the scope.
template <typename Stack>
class CookingScope
{
public:
    CookingScope(Stack &stack, typename Stack::value_type entry) : myStack(stack)
    {
        myStack.push_back(entry);
    }
    ~CookingScope() { myStack.pop_back(); }
    CookingScope(const CookingScope &) = delete;
    CookingScope &operator=(const CookingScope &) = delete;

private:
    Stack &myStack;
};

// The nodes whose cooks are running, innermost last.
std::vector<const OP_Exec *> &
cookingNodes()
{
    static std::vector<const OP_Exec *> nodes;
    return nodes;
}

// Questions that nest along inputs (cooks, descriptors, full sizes,
// sample ranges) count their depth here. Past the limit, the node asked
// answers everything upstream first, from the far end on, so that a long
// chain never runs the stack out.
constexpr int kQuestionDepth = 64;
int theQuestionDepth = 0;

// Cooks that gave no step during the outermost question, by node and
// context. Deep in a chain (or while answering upstream first) a request
// for one of them gives null at once: cooking it again would nest down to
// the first failing node every time.
std::set<std::pair<const void *, IM_Context>> theFailedCooks;
int thePriming = 0;

// While project text is read, nodes are asked for their descriptors (to
// update their parameter flags) before all their connections are made: a
// group's children, say, before the group's ports are. Each such question
// along a chain cooks down to the node that is not connected yet, so that
// reading a chain would cost its length squared. While any reader is at
// work, a failed cook is therefore kept with its errors, by node and
// context, until the node goes out of date (as a kept list is); the last
// reader done forgets them all, so that a cook that failed on something
// outside the project (a missing file) is tried again afterwards.
int theReaders = 0;
std::unordered_map<const void *, std::map<IM_Context, UT_ErrorList>> theKeptFailures;

class QuestionDepth
{
public:
    QuestionDepth() { ++theQuestionDepth; }
    ~QuestionDepth()
    {
        if (--theQuestionDepth == 0 && thePriming == 0)
            theFailedCooks.clear();
    }
    QuestionDepth(const QuestionDepth &) = delete;
    QuestionDepth &operator=(const QuestionDepth &) = delete;

    static bool tooDeep() { return theQuestionDepth > kQuestionDepth; }
    static bool failedBefore(const void *node, const IM_Context &context)
    {
        return (thePriming > 0 || tooDeep()) && !theFailedCooks.empty() &&
               theFailedCooks.count({node, context}) != 0;
    }
};

// Answers a question upstream as a fresh, shallow one.
class PrimingScope
{
public:
    PrimingScope() : mySaved(theQuestionDepth)
    {
        ++thePriming;
        theQuestionDepth = 0;
    }
    ~PrimingScope()
    {
        theQuestionDepth = mySaved;
        --thePriming;
    }
    PrimingScope(const PrimingScope &) = delete;
    PrimingScope &operator=(const PrimingScope &) = delete;

private:
    int mySaved;
};

} // namespace

OP_Exec::OP_Exec(const char *name, OP_Node *parent, OP_Operator *op, XPR_EvalContext *context)
    : OP_Parameters(name, parent, op, context), myCacheList(new IM_CacheList(name))
{
    myCacheList->setObeysSwitch(true);
    myCachedContext.setReferenceKind(IM_Context::NONE);
    setAsExec(this);
}

OP_Exec::~OP_Exec()
{
    forgetCookState();
    deleteKeptLists();
    freeAllDroppedLists();
    IM_Cache::releaseList(myCacheList);
    myCacheList = nullptr;
    setAsExec(nullptr);
}

// ---------------------------------------------------------------- steps

EXEC_ProcessNode *
OP_Exec::getOutputOp(const IM_Context &context, EXEC_ProcessList &list)
{
    // The outermost question brings stale flags upstream up to date: some
    // refreshes set values that follow the inputs, which the cook reads.
    myReadSinceOutOfDate = true;
    if (theQuestionDepth == 0)
        refreshParmFlags();
    if (myDisabled)
        return getInputStep(0, context, list);

    if (context.getReferenceKind() == IM_Context::INPUT)
    {
        int n = context.getReferenceIndex();
        if (n >= 0 && unsigned(n) < getNumInputs())
        {
            IM_Context output(context);
            output.setReferenceKind(IM_Context::OUTPUT);
            return getInputStep(unsigned(n), output, list);
        }
        error(OP_Error::NOT_CONNECTED, getInputLabel(unsigned(n)));
        return nullptr;
    }

    if (!checkInputs(context))
        return nullptr;
    if (EXEC_ProcessNode *shared = list.findStep(getAddress(), context))
        return shared;

    KeptPtr kept = keptFor(context);
    if (!kept)
        return nullptr;
    kept->list.setStep(getAddress(), context, kept->step);
    if (OP_CookWarnings::isCollecting())
        collectWarnings(*kept);

    // Asked by the cook that is filling its own kept list: that list refers
    // to this one's steps instead of copying them, so that cooking a chain
    // copies nothing.
    auto &cooking = cookingLists();
    if (!cooking.empty() && cooking.back().first == &list)
    {
        std::vector<KeptPtr> &borrowed = cooking.back().second->borrowed;
        if (cooking.back().second != kept.get() &&
            std::find(borrowed.begin(), borrowed.end(), kept) == borrowed.end())
            borrowed.push_back(kept);
        list.setStep(getAddress(), context, kept->step);
        return kept->step;
    }
    return mergeKept(list, *kept);
}

OP_Exec::KeptPtr
OP_Exec::keptFor(const IM_Context &context)
{
    KeptPtr kept;
    if (findKeptList(context, kept))
        return kept;
    QuestionDepth depth;
    if (QuestionDepth::failedBefore(this, context))
        return nullptr;
    if (!theKeptFailures.empty())
    {
        auto node = theKeptFailures.find(this);
        if (node != theKeptFailures.end())
        {
            auto failure = node->second.find(context);
            if (failure != node->second.end())
            {
                // Deep in a chain or while answering upstream first, a
                // cook that failed before gives null without its errors,
                // as a cook that failed during the same question does.
                if (thePriming == 0 && !QuestionDepth::tooDeep())
                    addToCaller(failure->second);
                theFailedCooks.insert({this, context});
                return nullptr;
            }
        }
    }
    if (QuestionDepth::tooDeep())
        primeUpstream(Answer::KEPT, context);
    kept = std::make_shared<KeptList>();
    kept->uncached = isBlocOpen(OP_BlocType::CONTINUOUS);
    EXEC_ProcessNode *step;
    UT_ErrorList errors;
    {
        // The cook's errors are also the node's own, shown with the node
        // (its error state) until a cook succeeds.
        ErrorScope scope(errors);
        CookingScope cooking(cookingLists(), {&kept->list, kept.get()});
        CookingScope node(cookingNodes(), this);
        OP_CookWarnings::Recorder warnings(kept->warnings);
        const unsigned notFinite = getNotFiniteReads();
        try
        {
            step = cook(context, kept->list);
        }
        catch (const std::bad_alloc &)
        {
            step = nullptr;
            reportOutOfMemory();
        }
        // A read refused for a value that is not finite fails the cook even
        // where the node type went on with a value of its own.
        if (step && getNotFiniteReads() != notFinite)
        {
            step = nullptr;
            reportParmValue(getNotFiniteParm(), "is not a finite number");
        }
    }
    noteCookErrors(step ? nullptr : &errors);
    if (!step)
    {
        theFailedCooks.insert({this, context});
        if (theReaders > 0)
            theKeptFailures[this][context] = errors;
        return nullptr;
    }
    kept->step = step;
    keepList(context, kept);
    return kept;
}

void
OP_Exec::noteCookErrors(const UT_ErrorList *failure)
{
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    if (!mgr || (!failure && getErrorSeverity() == 0))
        return;
    // The node's error scope posts "erroroccurred" or "errorcleared" when
    // its state changes.
    beginErrors();
    if (failure)
        mgr->addErrors(*failure);
    endErrors();
}

bool
OP_Exec::hasAnswer(Answer answer, const IM_Context &context) const
{
    switch (answer)
    {
    case Answer::KEPT:
        for (const auto &entry : myKeptLists)
            if (entry.first == context)
                return true;
        return false;
    case Answer::INFO: return myInfoValid && myCachedContext == context;
    case Answer::FULL_SIZE: return myFullSizeValid && myCachedContext == context;
    case Answer::SAMPLE_RANGE:
        return mySampleRangeValid &&
               myCachedContext.getReferenceIndex() == context.getReferenceIndex() &&
               myCachedContext.getReferenceKind() == context.getReferenceKind();
    }
    return false;
}

void
OP_Exec::prime(Answer answer, const IM_Context &context)
{
    switch (answer)
    {
    case Answer::KEPT:
        // Reported as the request itself would: a cook that failed is not
        // cooked again by it (see theFailedCooks).
        if (checkInputs(context))
            keptFor(context);
        break;
    // These keep their errors with the answer and report them on every
    // later question.
    case Answer::INFO:
    {
        UT_ErrorList errors;
        ErrorScope quiet(errors);
        IM_ImgDesc desc;
        getInfo(desc, context);
        errors.clear();
        break;
    }
    case Answer::FULL_SIZE:
    {
        UT_ErrorList errors;
        ErrorScope quiet(errors);
        int width = 0, height = 0;
        getFullSize(width, height, context);
        errors.clear();
        break;
    }
    case Answer::SAMPLE_RANGE:
    {
        UT_ErrorList errors;
        ErrorScope quiet(errors);
        UT_FrameRange range;
        getSampleRange(range, context.getReferenceKind(), context.getReferenceIndex());
        errors.clear();
        break;
    }
    }
}

namespace {

// A walk's arrays, kept from walk to walk instead of made anew on each of a
// chain's many short walks. A priming may walk again, nested: each its own.
struct PrimeWalk
{
    typedef std::pair<OP_Exec *, IM_Context> Question;
    struct Frame
    {
        OP_Exec *node;
        IM_Context context;
        unsigned next;
    };
    std::vector<Question> order;
    std::vector<Frame> stack;

    void clear()
    {
        order.clear();
        stack.clear();
    }
};

} // namespace

void
OP_Exec::primeUpstream(Answer answer, const IM_Context &context)
{
    // Every node and context that the question may reach along inputs
    // without an answer yet, inputs before the nodes they feed.
    // Till a node of two inputs it follows one path: inputs make no loops.
    UT_Scratch<PrimeWalk> scope;
    std::vector<PrimeWalk::Question> &order = scope->order;
    std::set<PrimeWalk::Question> seen;
    bool branched = getNumInputs() > 1;
    std::vector<PrimeWalk::Frame> &stack = scope->stack;
    stack.push_back({this, context, 0});
    while (!stack.empty())
    {
        PrimeWalk::Frame &frame = stack.back();
        if (frame.next >= frame.node->getNumInputs())
        {
            if (frame.node != this)
                order.emplace_back(frame.node, frame.context);
            stack.pop_back();
            continue;
        }
        unsigned index = frame.next++;
        IM_Context aimed;
        OP_Exec *source = execOf(frame.node->getInput(index));
        if (!source)
            continue;
        aimed = frame.context;
        aimed.setReferenceIndex(int(frame.node->getInputOutputIndex(index)));
        aimed.setReferenceKind(IM_Context::OUTPUT);
        // A disabled node cooks nothing: its first input answers for it.
        while (answer == Answer::KEPT && source && source->myDisabled)
        {
            OP_Exec *next = execOf(source->getInput(0));
            if (next)
                aimed.setReferenceIndex(int(source->getInputOutputIndex(0)));
            source = next;
        }
        if (!source || source->hasAnswer(answer, aimed))
            continue;
        if (branched && !seen.insert(PrimeWalk::Question(source, aimed)).second)
            continue;
        branched = branched || source->getNumInputs() > 1;
        stack.push_back({source, aimed, 0});
    }
    PrimingScope priming;
    for (const PrimeWalk::Question &question : order)
        question.first->prime(answer, question.second);
}

const OP_Exec *
OP_Exec::getCookingNode()
{
    const std::vector<const OP_Exec *> &nodes = cookingNodes();
    return nodes.empty() ? nullptr : nodes.back();
}

std::vector<std::pair<const EXEC_ProcessList *, OP_Exec::KeptList *>> &
OP_Exec::cookingLists()
{
    static std::vector<std::pair<const EXEC_ProcessList *, KeptList *>> lists;
    return lists;
}

void
OP_Exec::deleteKeptLists()
{
    myKeptLists.clear();
    if (!theKeptFailures.empty())
        theKeptFailures.erase(this);
}

void
OP_Exec::beginReading()
{
    ++theReaders;
}

void
OP_Exec::endReading()
{
    if (theReaders > 0 && --theReaders == 0)
        theKeptFailures.clear();
}

void
OP_Exec::cacheStep(EXEC_ProcessNode *step, const IM_Context &context, bool keep)
{
    if (!step || isBlocOpen(OP_BlocType::CONTINUOUS))
        return;
    IM_Cache *cache = IM_Cache::get();
    if (cache && !cache->getSwitch() && myCacheList->getObeysSwitch())
        return;
    if (keep)
    {
        step->setCache(myCacheList, context);
        return;
    }
    IM_Context high(context);
    high.setQuality(IM_Context::HIGH);
    step->setCache(myCacheList, high);
}

// ---------------------------------------------------------------- caches

void
OP_Exec::invalidateCaches()
{
    myInfoValid = false;
    myFullSizeValid = false;
    mySampleRangeValid = false;
}

bool
OP_Exec::getInfo(IM_ImgDesc &desc, const IM_Context &context)
{
    myReadSinceOutOfDate = true;
    if (myInfoValid && myCachedContext == context)
    {
        desc = myInfo;
        if (myInfoFailed)
            addToCaller(myInfoErrors);
        return !myInfoFailed;
    }
    // Computed into a list of its own, so that a nested question to this
    // node cannot empty the list being filled.
    UT_ErrorList errors;
    bool ok;
    {
        QuestionDepth depth;
        if (QuestionDepth::tooDeep())
            primeUpstream(Answer::INFO, context);
        ErrorScope scope(errors);
        ok = computeInfo(desc, context);
    }
    myInfoErrors = errors;
    myInfo = desc;
    myInfoValid = true;
    myInfoFailed = !ok;
    if (myCachedContext != context)
    {
        myFullSizeValid = false;
        mySampleRangeValid = false;
        myCachedContext = context;
    }
    return ok;
}

bool
OP_Exec::getFullSize(int &width, int &height, const IM_Context &context)
{
    myReadSinceOutOfDate = true;
    if (myFullSizeValid && myCachedContext == context)
    {
        width = myFullWidth;
        height = myFullHeight;
        if (myFullSizeFailed)
            addToCaller(myFullSizeErrors);
        return !myFullSizeFailed;
    }
    UT_ErrorList errors;
    bool ok = false;
    {
        QuestionDepth depth;
        if (QuestionDepth::tooDeep() && context.getReferenceKind() != IM_Context::INPUT)
            primeUpstream(Answer::FULL_SIZE, context);
        ErrorScope scope(errors);
        if (context.getReferenceKind() != IM_Context::INPUT)
        {
            ok = computeFullSize(width, height, context);
            if (!ok)
                width = height = 0;
            myFullWidth = width;
            myFullHeight = height;
            myFullSizeValid = true;
            myFullSizeFailed = !ok;
            if (myCachedContext != context)
            {
                myInfoValid = false;
                mySampleRangeValid = false;
                myCachedContext = context;
            }
        }
        else
        {
            int n = context.getReferenceIndex();
            if (n >= 0 && unsigned(n) < getNumInputs())
            {
                IM_Context output(context);
                output.setReferenceKind(IM_Context::OUTPUT);
                ok = getInputFullSize(width, height, output, unsigned(n));
            }
            else
                error(OP_Error::NOT_CONNECTED, getInputLabel(unsigned(n)));
        }
    }
    if (myFullSizeValid && myCachedContext == context)
        myFullSizeErrors = errors;
    return ok;
}

bool
OP_Exec::getSampleRange(UT_FrameRange &range, int kind, int index)
{
    myReadSinceOutOfDate = true;
    if (!(mySampleRangeValid && myCachedContext.getReferenceIndex() == index &&
          myCachedContext.getReferenceKind() == kind))
    {
        QuestionDepth depth;
        if (QuestionDepth::tooDeep())
        {
            IM_Context asked;
            asked.setReferenceKind(kind);
            asked.setReferenceIndex(index);
            primeUpstream(Answer::SAMPLE_RANGE, asked);
        }
        UT_ErrorList errors;
        bool ok;
        UT_ErrorMgr *mgr = UT_ErrorMgr::get();
        if (mgr)
            mgr->pushErrorList(&errors);
        ok = computeSampleRange(range, kind, index);
        if (mgr)
            mgr->popErrorList();
        mySampleRangeErrors = errors;
        mySampleRange = range;
        mySampleRangeValid = true;
        mySampleRangeFailed = !ok;
        if (myCachedContext.getReferenceIndex() != index ||
            myCachedContext.getReferenceKind() != kind)
        {
            myInfoValid = false;
            myFullSizeValid = false;
            myCachedContext.setReferenceIndex(index);
            myCachedContext.setReferenceKind(kind);
        }
    }
    range = mySampleRange;
    addToCaller(mySampleRangeErrors);
    return !mySampleRangeFailed;
}

IM_Context
OP_Exec::clampedContext(const IM_Context &context, const UT_FrameRange &range)
{
    IM_Context clamped(context);
    float frame = context.getFrame();
    float start = range.getStart();
    float last = range.getLast();
    if (start > frame)
        frame = start;
    else if (frame > last)
        frame = last;
    clamped.setFrame(UT_Frame(frame));
    return clamped;
}

bool
OP_Exec::getInfoClamped(IM_ImgDesc &desc, const IM_Context &context)
{
    UT_FrameRange range;
    if (!getSampleRange(range, context.getReferenceKind(), context.getReferenceIndex()))
        return false;
    return getInfo(desc, clampedContext(context, range));
}

bool
OP_Exec::getFullSizeClamped(int &width, int &height, const IM_Context &context)
{
    UT_FrameRange range;
    if (!getSampleRange(range, context.getReferenceKind(), context.getReferenceIndex()))
        return false;
    return getFullSize(width, height, clampedContext(context, range));
}

bool
OP_Exec::getInputInfoClamped(IM_ImgDesc &desc, const IM_Context &context, unsigned index)
{
    UT_FrameRange range;
    if (!getInputSampleRange(range, index))
        return false;
    return getInputInfo(desc, clampedContext(context, range), index);
}

bool
OP_Exec::getInputFullSizeClamped(int &width, int &height, const IM_Context &context,
                                 unsigned index)
{
    UT_FrameRange range;
    if (!getInputSampleRange(range, index))
        return false;
    return getInputFullSize(width, height, clampedContext(context, range), index);
}
