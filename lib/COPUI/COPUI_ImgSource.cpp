/*
 * Presents a node as an image source: queries are passed to the node, descriptions are cached by
 * context, and the node's notifications become out-of-date calls. Between the begin and end of a
 * bloc the changed frames gather in myChanged and are told at the outermost end; a continuous bloc
 * also tells them as they come. myBlocDepth, myPending and myContinuous carry this between the
 * handlers. Once the node is deleted myNode is null, and queries that need it fail.
 */
#include "COPUI_ImgSource.h"

#include "MSG_Handlers.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyBloc.h"
#include "OP_NotifySampleRange.h"
#include "UT_QuietErrors.h"

#include <cmath>

namespace {

// These two bounds stand for every frame in allFrames().
const float theFirstFrame = -1000000.0f;
const float theLastFrame = 1000000.0f;

UT_FrameRange
allFrames()
{
    UT_FrameRange range;
    range.setStartEnd(UT_Frame(theFirstFrame), UT_Frame(theLastFrame));
    return range;
}

// Empty: start 1,000,000, no length.
UT_FrameRange
noFrames()
{
    return UT_FrameRange(UT_Frame(theLastFrame), 0.0f);
}

bool
isEmpty(const UT_FrameRange &range)
{
    // A tolerance instead of an exact zero, since the length is a float.
    return std::fabs(range.getLength()) < 0.00001f;
}

bool
counts(int blocType)
{
    // Begin and end both ask this, so blocs of other types never touch the depth.
    return blocType == OP_BlocType::PARM || blocType == OP_BlocType::CONTINUOUS;
}


} // namespace

using COPUI_ImgSourceHandlers = MSG_Handlers<COPUI_ImgSource>;

const COPUI_ImgSourceHandlers COPUI_ImgSource::theHandlers = {
    COPUI_ImgSourceHandlers::on<&COPUI_ImgSource::onBlocBegin>(OP_Notify::getTable(),
                                                                  OP_NOTIFY_BLOC_BEGIN),
    COPUI_ImgSourceHandlers::on<&COPUI_ImgSource::onBlocEnd>(OP_Notify::getTable(),
                                                                OP_NOTIFY_BLOC_END),
    COPUI_ImgSourceHandlers::on<&COPUI_ImgSource::onDeleted>(OP_Notify::getTable(),
                                                                OP_NOTIFY_DELETED),
    COPUI_ImgSourceHandlers::on<&COPUI_ImgSource::onEnabledChanged>(
            OP_Notify::getTable(), OP_NOTIFY_DISABLED, OP_NOTIFY_ENABLED),
    COPUI_ImgSourceHandlers::on<&COPUI_ImgSource::onOutOfDate>(OP_Notify::getTable(),
                                                                  OP_NOTIFY_OUT_OF_DATE),
    COPUI_ImgSourceHandlers::on<&COPUI_ImgSource::onNameChanged>(OP_Notify::getTable(),
                                                                    OP_NOTIFY_NAME_CHANGED),
};

COPUI_ImgSource::COPUI_ImgSource(OP_Node *node) : myNode(node), myChanged(noFrames())
{
    if (myNode)
        myNode->addListener(getAddress());
}

COPUI_ImgSource::~COPUI_ImgSource()
{
    // Null when the node went first; onDeleted has then already removed the listener.
    if (myNode)
        myNode->removeListener(getAddress());
    myCache.clear();
}

const char *
COPUI_ImgSource::getName() const
{
    return myNode ? myNode->getName().buffer() : nullptr;
}

bool
COPUI_ImgSource::getImageDesc(IM_ImgDesc &desc, const IM_Context &context)
{
    // A hit is answered without the node, and so even after the node is gone.
    auto cached = myCache.find(context);
    if (cached != myCache.end())
    {
        desc = cached->second;
        return true;
    }
    if (!myNode)
        return false;
    UT_QuietErrors quiet;
    // Filled apart from desc, so a failed query leaves the caller's description as it was and
    // caches nothing.
    IM_ImgDesc found;
    if (!myNode->getInfo(found, context))
        return false;
    // Without myKeepMany the cache holds just the latest context.
    if (!myKeepMany)
        myCache.clear();
    myCache.emplace(context, found);
    desc = found;
    return true;
}

bool
COPUI_ImgSource::getImageSize(int &width, int &height, const IM_Context &context)
{
    if (!myNode)
        return false;
    UT_QuietErrors quiet;
    return myNode->getFullSize(width, height, context);
}

bool
COPUI_ImgSource::getFrameRange(UT_FrameRange &range, int referenceKind, int referenceIndex)
{
    if (!myNode)
        return false;
    UT_QuietErrors quiet;
    return myNode->getSampleRange(range, referenceKind, referenceIndex);
}

EXEC_ProcessNode *
COPUI_ImgSource::buildSteps(const IM_Context &context, EXEC_ProcessList *list)
{
    // The list is passed on by reference, so it must not be null.
    if (!myNode || !list)
        return nullptr;
    return myNode->getOutputOp(context, *list);
}

MSG_Message *
COPUI_ImgSource::handleMessage(MSG_Message *msg)
{
    // Only the node's own notifications count.
    if (!msg || !fromNode(*msg))
        return IS_ImgSource::handleMessage(msg);
    return theHandlers.handle(*this, msg, [&] { return IS_ImgSource::handleMessage(msg); });
}

bool
COPUI_ImgSource::fromNode(const MSG_Message &msg) const
{
    // False once the node is gone, so the handlers below run only while myNode is set.
    return myNode && msg.getSender() == myNode->getAddress();
}

void
COPUI_ImgSource::notifyOutOfDate(const UT_FrameRange &range)
{
    notifyChanged(range, myContinuous);
}

void
COPUI_ImgSource::dropCached(const UT_FrameRange &range)
{
    for (auto it = myCache.begin(); it != myCache.end();)
    {
        // Judged by the frame of the context: a range of 10 to 20 drops an entry for frame 15 and
        // keeps one for 25. erase returns the next entry, so the loop steps on only when it keeps
        // one.
        if (range.contains(it->first.getFrame()))
            it = myCache.erase(it);
        else
            ++it;
    }
}

void
COPUI_ImgSource::onBlocBegin(const OP_NotifyBloc &note)
{
    if (!counts(note.getBlocType()))
        return;
    // Only the outermost begin starts afresh; a nested one must keep what has been gathered so
    // far.
    if (myBlocDepth == 0)
    {
        myPending = false;
        myChanged = noFrames();
    }
    ++myBlocDepth;
    if (note.getBlocType() == OP_BlocType::CONTINUOUS)
        myContinuous = true;
}

void
COPUI_ImgSource::onBlocEnd(const OP_NotifyBloc &note)
{
    const int type = note.getBlocType();
    if (!counts(type))
        return;
    // An end whose begin was not seen, as when this source was made inside a bloc, must not take
    // the depth below zero.
    if (myBlocDepth > 0)
        --myBlocDepth;
    // Cleared before the calls below, so what they tell goes out as no longer continuous.
    if (type == OP_BlocType::CONTINUOUS)
        myContinuous = false;
    // A continuous bloc that ends inside another tells its frames now and leaves myPending set.
    // For a change of 5 to 10 in such a bloc, listeners hear of it at the change, at the inner end
    // and again at the outer end.
    if (myBlocDepth == 0)
    {
        // With nothing pending, the end of a continuous bloc still reports all frames, while that
        // of a parameter bloc reports nothing.
        if (myPending)
        {
            myPending = false;
            dropCached(myChanged);
            notifyOutOfDate(myChanged);
        }
        else if (type == OP_BlocType::CONTINUOUS)
            notifyOutOfDate(allFrames());
    }
    else if (type == OP_BlocType::CONTINUOUS)
        notifyOutOfDate(isEmpty(myChanged) ? allFrames() : myChanged);
}

void
COPUI_ImgSource::onDeleted(const OP_Notify &)
{
    // Needs no null check, because handleMessage lets through only messages from a node that is
    // still set.
    myNode->removeListener(getAddress());
    myNode = nullptr;
    // No bloc end from this node will be handled any more, so an open bloc is given up.
    myBlocDepth = 0;
}

void
COPUI_ImgSource::onEnabledChanged(const OP_Notify &)
{
    if (myBlocDepth)
    {
        // Every frame changes: the bloc's end tells all of them (the
        // accumulated range alone may be empty).
        myPending = true;
        // Later ranges in the same bloc are merged into this one, so it can only stay as wide or
        // grow.
        myChanged = allFrames();
        return;
    }
    notifyChanged(allFrames(), false);
    dropCached(allFrames());
}

void
COPUI_ImgSource::onOutOfDate(const OP_NotifySampleRange &note)
{
    const UT_FrameRange &range = note.getRange();
    if (!myBlocDepth)
    {
        // The cache is cleared first, so a listener that asks for a description while being told
        // gets a new one.
        dropCached(range);
        notifyOutOfDate(range);
        return;
    }
    myPending = true;
    // The first range is taken as it is; merging it with the empty one, which starts at 1,000,000,
    // would stretch it up to there.
    if (isEmpty(myChanged))
        myChanged = range;
    else
    {
        // Takes the earlier start and the later last frame, so the gap between two ranges counts
        // as changed too: 5 to 10 and 20 to 30 give 5 to 30.
        const UT_Frame start = range.getStart().compare(myChanged.getStart()) < 0
                                   ? range.getStart()
                                   : myChanged.getStart();
        const UT_Frame last = range.getLast().compare(myChanged.getLast()) > 0
                                  ? range.getLast()
                                  : myChanged.getLast();
        myChanged.setStartEnd(start, last);
    }
    // Tells the whole range gathered so far, not just the newest part.
    if (myContinuous)
        notifyOutOfDate(myChanged);
}

void
COPUI_ImgSource::onNameChanged(const OP_Notify &)
{
    // getName reads the name from the node on each call, so there is no copy to refresh here.
    notifyNameChanged();
}
