/*
 * Shows a handle object for each visible point of the current track node and tracks the active
 * ones frame by frame. Notices from the node lead to nodeChanged, which reloads or rebuilds the
 * objects. Tracking is driven by a mode in the viewer's value table: onValues sees it leave the
 * stopped state and calls trackStep, which submits one request, and the notice of its end leads to
 * finishStep. That keys the results, moves the viewer's time and either stops or posts a message
 * that brings onValues round again. myBusy marks a running step and keeps a second one from
 * starting.
 */
#include "CIV_TrackOverlay.h"

#include "CIV_ExecSubmit.h"
#include "CIV_FrameMessage.h"
#include "CIV_State.h"
#include "CIV_TrackObject.h"
#include "COP_Track.h"
#include "EXEC_Notify.h"
#include "EXEC_ProcessList.h"
#include "IM_Context.h"
#include "IV_Notify.h"
#include "IV_OverlayCreator.h"
#include "OP_Notify.h"
#include "OP_NotifyParmFlag.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UI_Feel.h"
#include "UI_Value.h"
#include "UT_Value.h"

#include <cmath>
#include <string>

namespace {

typedef MSG_Handlers<CIV_TrackOverlay> Handlers;

IV_OverlayCreator *theCreator = nullptr;

const int theTrackingKey = 0;
// Equal to theDefaults[0], so the table starts out in the stopped state.
const int theStopped = 2;

// Why the point's step to frame t cannot be built.
std::string
whyNotTracked(const COP_Track &track, const CIV_TrackObject &object, const UT_Frame &t,
              bool forwards)
{
    // A std::string must not be made from a null pointer, hence the test of the name below.
    const char *name = object.getTrackName().buffer();
    const std::string text = std::string("Tracker \"") + (name ? name : "") + "\" ";
    float reference = 0.0f;
    // A missing reference frame gets its own text because the user can cure it: pointDrag adds a
    // reference key. Other causes get the general text.
    if (object.getIndex() >= 0 &&
        !track.getReferenceFrame(unsigned(object.getIndex()), float(t), forwards, reference))
        return text + "needs a reference frame: drag its point in the viewer to set one";
    return text + "cannot be tracked to frame " + std::to_string(int(std::lround(float(t))));
}

} // namespace

// The first entry is the tracking mode, the rest are display switches. The drawing of a point
// reads those under the same literal names, so a rename has to be made in both places.
const char *const CIV_TrackOverlay::theKeys[7] = {"track_tracking", "track_name",
                                                  "track_position", "track_path",
                                                  "track_points",   "track_feature",
                                                  "track_search"};
// In the order of theKeys. The switches repeat the defaults that paint falls back on: name and
// position off, the rest on.
const int CIV_TrackOverlay::theDefaults[7] = {2, 0, 0, 1, 1, 1, 1};

const MSG_Handlers<CIV_TrackOverlay> CIV_TrackOverlay::theHandlers = {
    Handlers::onThenBase<&CIV_TrackOverlay::onValues>(IV_Notify::getTable(),
                                                      IV_Notify::EXTRA_VALUE),
    Handlers::onThenBase<&CIV_TrackOverlay::onAllDone>(EXEC_Notify::getTable(),
                                                       EXEC_Notify::ALLDONE),
    Handlers::onThenBase<&CIV_TrackOverlay::onError>(EXEC_Notify::getTable(),
                                                     EXEC_Notify::ERROR),
    Handlers::onThenBase<&CIV_TrackOverlay::onUserAbort>(EXEC_Notify::getTable(),
                                                         EXEC_Notify::USERABORT),
    Handlers::onThenBase<&CIV_TrackOverlay::onParmChanged>(OP_Notify::getTable(),
                                                           OP_NOTIFY_CHANGED),
    Handlers::onThenBase<&CIV_TrackOverlay::onListChanged>(
        OP_Notify::getTable(), OP_NOTIFY_LIST_ITEM_ADDED, OP_NOTIFY_LIST_ITEM_RENAMED),
    Handlers::onThenBase<&CIV_TrackOverlay::onFlagChanged>(OP_Notify::getTable(),
                                                           OP_NOTIFY_FLAG_CHANGED),
};

// --- Type ----------------------------------------------------------------------

bool
CIV_TrackOverlay::createCreator()
{
    if (!theCreator)
    {
        IV_OverlayCreator::Option strip;
        strip.name = "track";
        strip.first = 1;
        strip.second = 10;
        theCreator = new IV_OverlayCreator("Track", "track", &create, true, false, {strip});
    }
    return theCreator != nullptr;
}

IV_OverlayCreator *
CIV_TrackOverlay::getCreator()
{
    return theCreator;
}

void
CIV_TrackOverlay::destroyCreator()
{
    delete theCreator;
    // The constructor and createCreator test this pointer, so it must not go on pointing at the
    // deleted creator.
    theCreator = nullptr;
}

IV_Overlay *
CIV_TrackOverlay::create(UI_Object *, IV_State *state, const char *name)
{
    auto *overlay = new CIV_TrackOverlay(state);
    if (name)
        overlay->setOverlayName(name);
    return overlay;
}

// --- Life --------------------------------------------------------------------

CIV_TrackOverlay::CIV_TrackOverlay(IV_State *state) : CIV_CopOverlay(state, theCreator)
{
    if (!theCreator)
        setOverlayName("track");
    if (state)
        for (int i = 0; i < 7; ++i)
            state->getExtraValues().set(theKeys[i], UT_Value(theDefaults[i]), false);
    nodeChanged();
}

CIV_TrackOverlay::~CIV_TrackOverlay()
{
    if (IV_State *state = getState())
        for (const char *key : theKeys)
            state->getExtraValues().remove(key);
    deleteObjects();
}

void
CIV_TrackOverlay::deleteObjects()
{
    for (CIV_TrackObject *object : myObjects)
    {
        // Taken out of the children first, so the overlay keeps no pointer to a deleted object.
        removeChild(object);
        delete object;
    }
    myObjects.clear();
}

void
CIV_TrackOverlay::nodeChanged()
{
    auto *track = dynamic_cast<COP_Track *>(getNode());
    std::vector<unsigned> shown;
    // Objects stand for visible points only but keep the index in the node's full list: three
    // points with the second hidden give 0 and 2.
    if (track)
        for (unsigned j = 0, n = track->getNumPoints(); j < n; ++j)
            if (PRM_List *entry = track->getPoint(j))
                if (entry->hasFlag(PRM_Base::FLAG_VISIBLE))
                    shown.push_back(j);
    // The same points again (a tracked frame keyed, a value changed) are
    // reloaded in place: tracking makes no new objects per frame.
    bool same = track && shown.size() == myObjects.size();
    // The sizes are equal whenever the body runs, so the index fits both lists. One difference is
    // enough to rebuild all objects.
    for (size_t i = 0; same && i < shown.size(); ++i)
        same = myObjects[i]->getIndex() == int(shown[i]) &&
               myObjects[i]->getTrackNode() == track;
    if (!same)
    {
        deleteObjects();
        // Without a track node this list is empty, so track is not used while null.
        for (unsigned j : shown)
        {
            auto *object = new CIV_TrackObject(getState());
            object->setEntry(track->getAddress(), int(j));
            myObjects.push_back(object);
            addChild(object);
        }
    }
    for (CIV_TrackObject *object : myObjects)
    {
        PRM_List *entry = object->getEntry();
        object->loadFromNode();
        // The object checks its own copy of the flag, so it is renewed on each change; a locked
        // object refuses edits and tracking results.
        object->setLocked(entry && entry->hasFlag(PRM_Base::FLAG_LOCKED));
        object->setActive(entry && entry->hasFlag(PRM_Base::FLAG_ACTIVE));
    }
    setLayoutValid(false);
    layout();
    refresh(UI_REFRESH_POSTED);
}

void
CIV_TrackOverlay::setParent(UI_Feel *parent)
{
    CIV_CopOverlay::setParent(parent);
    // A parent without a size yet leaves the geometry as it is.
    if (parent && parent->getRequestedWidth() > 0 && parent->getRequestedHeight() > 0)
    {
        setGeometry(0, 0, parent->getRequestedWidth(), parent->getRequestedHeight());
        layout();
    }
}

MSG_Message *
CIV_TrackOverlay::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CIV_CopOverlay::handleMessage(msg); });
}

bool
CIV_TrackOverlay::fromShownNode(const OP_Notify &note) const
{
    // The null test keeps a note with a null sender from matching an overlay that shows no node.
    return !getNodeAddress().isNull() && note.getSender() == getNodeAddress();
}

void
CIV_TrackOverlay::onParmChanged(const OP_Notify &note)
{
    // Held back during a step, as finishStep reloads the objects itself before it uses them.
    if (fromShownNode(note) && !myBusy)
        nodeChanged();
}

void
CIV_TrackOverlay::onListChanged(const OP_Notify &note)
{
    // Not held back by a running step: objects hold their points by index, and a changed list can
    // make an index mean another point.
    if (fromShownNode(note))
        nodeChanged();
}

// Only the flags that show, hide or lock a tracker redraw it.
void
CIV_TrackOverlay::onFlagChanged(const OP_NotifyParmFlag &note)
{
    const int wanted = PRM_Base::FLAG_ACTIVE | PRM_Base::FLAG_VISIBLE | PRM_Base::FLAG_LOCKED;
    if (fromShownNode(note) && (note.getFlags() & wanted))
        nodeChanged();
}

// --- Tracking ----------------------------------------------------------------

void
CIV_TrackOverlay::onValues(const IV_Notify &)
{
    IV_State *state = getState();
    int value = theStopped;
    if (!state || !state->getExtraValues().getInt(theKeys[theTrackingKey], value))
        return;
    // The display switches arrive by the same notice and need only the redraw below.
    if (value != myMode)
    {
        const int previous = myMode;
        myMode = value;
        // During a step a new mode is only noted, and the end of the step reads it: setting 2
        // meanwhile stops the tracking after the current frame.
        if (previous == theStopped && !myBusy)
        {
            myTrackFrame = state->getCurrentTime();
            trackStep();
        }
    }
    refresh(UI_REFRESH_POSTED);
}

void
CIV_TrackOverlay::trackStep()
{
    myBusy = true;
    // Modes 4 and 5 run backward and other values forward. From frame 10, mode 1 tracks into 11
    // and mode 4 into 9, and finishStep ends both after that one frame.
    const bool forwards = myMode != 4 && myMode != 5;
    myTrackFrame = UT_Frame(float(myTrackFrame) + (forwards ? 1.0f : -1.0f));
    IV_State *state = getState();
    auto *track = dynamic_cast<COP_Track *>(getNode());
    // Binding to a const reference keeps the default range alive for the whole method when there
    // is no state.
    const UT_FrameRange &range = state ? state->getPlayRange() : UT_FrameRange();
    if (!state || !track || !range.contains(myTrackFrame))
    {
        // Beyond the play range the tracking ends without a result, and the viewer stays on the
        // frame it has reached.
        finishStep(true, true);
        return;
    }

    IM_Context context;
    context.setQuality(IM_Context::HIGH);
    context.setFrame(myTrackFrame);
    context.setReferenceIndex(0);
    context.setReferenceKind(IM_Context::OUTPUT);
    context.setScale(1.0f, 1.0f);
    auto *list = new EXEC_ProcessList;

    UT_ErrorList errors;
    UT_ErrorMgr *mgr = UT_ErrorMgr::get();
    // Errors raised while the steps are built go to the local list. It has to be popped before
    // that list goes out of scope, so the loop below breaks and does not return.
    if (mgr)
        mgr->pushErrorList(&errors);
    std::vector<EXEC_ProcessNode *> steps;
    bool ok = true;
    for (CIV_TrackObject *object : myObjects)
    {
        if (!object->isActive())
            continue;
        EXEC_ProcessNode *step = object->buildTrackOp(context, *list, forwards);
        if (!step)
        {
            // The reason holds for the frame the viewer stands on.
            CIV_FrameMessage::show(whyNotTracked(*track, *object, myTrackFrame, forwards),
                                   state->getCurrentTime());
            ok = false;
            break;
        }
        steps.push_back(step);
    }
    if (mgr)
        mgr->popErrorList();

    // Without an active point there is nothing to track.
    if (!ok || steps.empty())
    {
        // Nothing has been submitted, so the list is still this method's to delete.
        delete list;
        finishStep(true, true);
        return;
    }
    list->addOp(nullptr, steps);
    list->setCacheDepth(2);
    // The number ties later notices to this step. A negative one leaves no request to wait for, so
    // the step is ended at once.
    myRequest = CIV_ExecSubmit::submit(list, getAddress(), 10, 1);
    if (myRequest < 0)
        finishStep(true, true);
}

// True for the end of the running step's request, which is then over.
bool
CIV_TrackOverlay::endsStep(const EXEC_Notify &note)
{
    // Notices of other requests are passed over. The number is then cleared, so a second notice
    // for the same request cannot finish the step twice.
    if (!myBusy || int(note.getRequestNumber()) != myRequest)
        return false;
    myRequest = -1;
    return true;
}

void
CIV_TrackOverlay::onAllDone(const EXEC_Notify &note)
{
    // The frame is complete, so its result is keyed even when a stop was asked for meanwhile.
    if (endsStep(note))
        finishStep(myMode == theStopped, false);
}

// A failed or stopped step stops the tracking.
void
CIV_TrackOverlay::onError(const EXEC_Notify &note)
{
    if (endsStep(note))
        finishStep(true, true);
}

void
CIV_TrackOverlay::onUserAbort(const EXEC_Notify &note)
{
    if (endsStep(note))
        finishStep(true, true);
}

void
CIV_TrackOverlay::finishStep(bool stop, bool error)
{
    IV_State *state = getState();
    // A node gone while the step ran takes its results with it.
    if (!getNode())
    {
        error = true;
        stop = true;
    }
    if (!error && state)
    {
        for (CIV_TrackObject *object : myObjects)
        {
            // Parameter changes were ignored while the step ran, and applyTrackResult commits all
            // the curves, so without this reload the old copies would overwrite those changes.
            object->loadFromNode();
            // An inactive point may still hold the tracker of an earlier step, which must not be
            // keyed at this frame.
            if (object->isActive())
                object->applyTrackResult(myTrackFrame);
        }
        state->setCurrentTime(myTrackFrame);
    }
    // Worked out before the reset below, since it depends on the mode.
    const bool last = stop || myMode == 1 || myMode == 4;
    // Resetting this while the table still holds the running mode is what carries the tracking on:
    // with 3 in the table, onValues compares 3 with 2, takes it for a start and tracks the next
    // frame.
    myMode = theStopped;
    if (state)
    {
        if (last)
        {
            state->getExtraValues().set(theKeys[theTrackingKey], UT_Value(theStopped), true);
            myBusy = false;
            // The table and myMode both say stopped by now, so this notice does not start another
            // step.
            state->notify(IV_Notify::EXTRA_VALUE, 0);
        }
        else
        {
            // The next step starts when this arrives, after the keys just
            // posted have reached the node.
            getInterface().postMessage(new IV_Notify(state->getAddress(), IV_Notify::EXTRA_VALUE),
                                       getAddress());
        }
    }
    // Has to be clear when the posted message arrives, as onValues starts no step while it is set.
    myBusy = false;
    refresh(UI_REFRESH_POSTED);
}
