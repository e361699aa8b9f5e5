/*
 * Links a strip of playback controls to the viewer state in both directions. The widgets edit
 * values owned by the strip, whose callbacks pass finished changes, and the time also during a
 * drag, on to the state. State notices arrive through handleMessage and are written back with
 * showValue, which raises mySyncing so that the callbacks ignore the strip's own writes. The
 * values exist from construction, but the widgets come only with updateChildBar, so code that uses
 * a widget must cope with its absence. A creator has to be made with makeCreator before getCreator
 * returns one.
 */
#include "IV_DockStripFlipbook.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildId.h"
#include "IV_Dock.h"
#include "IV_ImgGenerator.h"
#include "IV_Notify.h"
#include "IV_PlaybackLoopingSelect.h"
#include "IV_State.h"
#include "IV_UserTimeScooter.h"
#include "SI_Container.h"
#include "SI_DynMenuList.h"
#include "SI_Label.h"
#include "SI_TextEditField.h"
#include "SI_TextEditSelect.h"
#include "SI_UserTimeScooter.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "UI_Vector.h"
#include "UT_Frame.h"
#include "UT_FrameRange.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace {

// The tolerance is absolute. From 128 upward neighbouring floats are further apart than this, so
// for large frame numbers the test amounts to equality.
bool
near(float a, float b)
{
    return std::fabs(a - b) < 0.00001f;
}

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
float
rounded(float value)
{
    return std::floor(value + 0.5f);
}

// The rates the "FPS " field offers.
class iv_FpsChoices : public SI_DynMenuList
{
public:
    // This count, the bound in getItemLabel and the array of rates have to change together.
    int getNumItems() override { return 5; }
    const char *getItemLabel(int index) override
    {
        static const char *const theRates[] = {"12", "24", "25", "30", "60"};
        return index >= 0 && index < 5 ? theRates[index] : nullptr;
    }
};

// Shared by all strips; null until makeCreator runs and again after deleteCreator.
DOCK_ChildCreator *theCreator = nullptr;

DOCK_Child *
makeStrip(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new IV_DockStripFlipbook(creator, name, dock);
}

} // namespace

DOCK_ChildCreator *
IV_DockStripFlipbook::getCreator()
{
    return theCreator;
}

bool
IV_DockStripFlipbook::makeCreator()
{
    // The transport buttons share their icons; a missing one leaves those
    // buttons to make their own.
    IV_UserTimeScooter::createVCRIcons();
    // A second call keeps the existing creator, so pointers handed out by getCreator stay good.
    if (!theCreator)
        theCreator = new DOCK_ChildCreator("Flipbook", "flipbook",
                                           DOCK_ChildId(IV_Dock::DOCK_TYPE,
                                                        DOCK_ChildId::KIND_STRIP, 1),
                                           DOCK_ChildCreator::DOCKABLE |
                                           DOCK_ChildCreator::NOT_LEFT_RIGHT |
                                           DOCK_ChildCreator::ORIENT_CONTENTS |
                                           DOCK_ChildCreator::TOGGLE |
                                           DOCK_ChildCreator::SIDE_BOTTOM,
                                           &makeStrip);
    return theCreator != nullptr;
}

void
IV_DockStripFlipbook::deleteCreator()
{
    delete theCreator;
    // Cleared so that getCreator returns null from here on and makeCreator can build a new one.
    theCreator = nullptr;
    IV_UserTimeScooter::deleteVCRIcons();
}

// Several play settings share onPlaySetting, which can do without knowing which one changed:
// syncFromState compares each value with the state and writes just those that differ.
const MSG_Handlers<IV_DockStripFlipbook> IV_DockStripFlipbook::theHandlers = {
    MSG_Handlers<IV_DockStripFlipbook>::on<&IV_DockStripFlipbook::onCurrentTime>(
        IV_Notify::getTable(), IV_Notify::CURRENT_TIME),
    MSG_Handlers<IV_DockStripFlipbook>::on<&IV_DockStripFlipbook::onPlaySetting>(
        IV_Notify::getTable(), IV_Notify::PLAY_MODE),
    MSG_Handlers<IV_DockStripFlipbook>::on<&IV_DockStripFlipbook::onPlaySetting>(
        IV_Notify::getTable(), IV_Notify::PLAY_RANGE, IV_Notify::PLAY_FPS),
    MSG_Handlers<IV_DockStripFlipbook>::on<&IV_DockStripFlipbook::onRealFps>(
        IV_Notify::getTable(), IV_Notify::REAL_FPS),
    MSG_Handlers<IV_DockStripFlipbook>::on<&IV_DockStripFlipbook::onTimeMode>(
        IV_Notify::getTable(), IV_Notify::TIME_MODE),
    MSG_Handlers<IV_DockStripFlipbook>::on<&IV_DockStripFlipbook::onCacheChanged>(
        IV_Notify::getTable(), IV_Notify::CACHE_CHANGED),
};

IV_DockStripFlipbook::IV_DockStripFlipbook(DOCK_ChildCreator *creator, const char *name,
                                           DOCK_Dock *dock)
    : IV_DockChild(creator, name, dock, nullptr),
      myStep(new UI_Value(1)),
      myFps(new UI_Value(24.0f)),
      myTime(new UI_Value(1.0f)),
      myRange(new UI_Vector(2, false)),
      myVCR(new UI_Vector(4, true)),
      myFit(new UI_Value(0)),
      myFpsChoices(new iv_FpsChoices()),
      myResumeMode(IV_State::PLAY_STOPPED)
{
    // Start text of the rate label. The label is built later from this buffer, so a rate that
    // arrives in between is shown at once.
    std::snprintf(myRateText, sizeof(myRateText), "000.00");
    // Done before the interests are added, so filling in the first values calls none of the
    // strip's callbacks. The time is shown separately because syncFromState leaves it out.
    syncFromState();
    if (IV_State *state = getState())
        showValue(myTime, state->getCurrentTime());
    myStep->addInterest(this, static_cast<UI_EventMethod>(&IV_DockStripFlipbook::stepChanged));
    myFps->addInterest(this, static_cast<UI_EventMethod>(&IV_DockStripFlipbook::fpsChanged));
    myTime->addInterest(this, static_cast<UI_EventMethod>(&IV_DockStripFlipbook::timeChanged));
    myRange->addInterest(this,
                         static_cast<UI_EventMethod>(&IV_DockStripFlipbook::rangeChanged));
    // Interest is taken in both ends as well as in the vector, so a change to one end alone also
    // reaches rangeChanged.
    for (int i = 0; i < myRange->getSize(); ++i)
        myRange->getElement(i)->addInterest(
            this, static_cast<UI_EventMethod>(&IV_DockStripFlipbook::rangeChanged));
    // The interest goes on the elements because vcrChanged finds the button by comparing the
    // event's value with each of them.
    for (int i = 0; i < myVCR->getSize(); ++i)
        myVCR->getElement(i)->addInterest(
            this, static_cast<UI_EventMethod>(&IV_DockStripFlipbook::vcrChanged));
    myFit->addInterest(this, static_cast<UI_EventMethod>(&IV_DockStripFlipbook::fitChanged));
    // With no scooter yet this fills mySpans only; updateChildBar calls it again once there is one
    // to show them.
    updateCachedRanges();
}

IV_DockStripFlipbook::~IV_DockStripFlipbook()
{
    // The widgets go with the container; the values are the strip's.
    myScooter = nullptr;
    myRateLabel = nullptr;
    myLoopSelect = nullptr;
    // Interests come off before the deletes below, so no value calls back into a strip being
    // destroyed. The casts of the two vectors give the list the single element type it needs.
    for (UI_Value *value : {static_cast<UI_Value *>(myStep), myFps, myTime,
                            static_cast<UI_Value *>(myRange), static_cast<UI_Value *>(myVCR),
                            myFit})
        value->removeInterest(this);
    for (int i = 0; i < myRange->getSize(); ++i)
        myRange->getElement(i)->removeInterest(this);
    for (int i = 0; i < myVCR->getSize(); ++i)
        myVCR->getElement(i)->removeInterest(this);
    delete myStep;
    delete myFps;
    delete myTime;
    delete myRange;
    delete myVCR;
    delete myFit;
    delete myFpsChoices;
}

MSG_Message *
IV_DockStripFlipbook::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_DockChild::handleMessage(msg); });
}

// The flag is up only while changed() runs, so it shields callbacks that are called directly from
// it. Integer values drop any fraction.
void
IV_DockStripFlipbook::showValue(UI_Value *value, float number)
{
    mySyncing = true;
    if (value->getType() == UT_Value::INT)
        value->setInt(int(number));
    else
        value->setFloat(number);
    value->changed(this, UI_VALUE_NEW);
    mySyncing = false;
}

// Writes a value only where it differs from the state, so a notice caused by the strip's own edit
// ends here instead of going round again.
void
IV_DockStripFlipbook::syncFromState()
{
    IV_State *state = getState();
    if (!state)
        return;
    if (myStep->getInt() != state->getPlayBy())
        showValue(myStep, float(state->getPlayBy()));
    if (!near(myFps->getFloat(), state->getPlayFps()))
        showValue(myFps, state->getPlayFps());
    const UT_FrameRange &range = state->getPlayRange();
    const float first = range.getStart();
    const float last = range.getLast();
    if (!near(myRange->getElement(0)->getFloat(), first))
        showValue(myRange->getElement(0), first);
    if (!near(myRange->getElement(1)->getFloat(), last))
        showValue(myRange->getElement(1), last);
    // Before updateChildBar has built the scooter the cast yields null and the mode is skipped;
    // the mode is then shown when the scooter is made.
    if (auto *scooter = dynamic_cast<IV_UserTimeScooter *>(myScooter))
        scooter->showPlayMode(state->getPlayMode());
}

void
IV_DockStripFlipbook::onPlaySetting(const IV_Notify &)
{
    if (getState())
        syncFromState();
}

void
IV_DockStripFlipbook::onCurrentTime(const IV_Notify &)
{
    IV_State *state = getState();
    // Also brings a dragged slider onto whole frames: at 12.4 timeChanged sends 12 to the state,
    // and the notice for it finds 12.4 against 12 and writes 12 back.
    if (state && !near(myTime->getFloat(), state->getCurrentTime()))
        showValue(myTime, state->getCurrentTime());
}

void
IV_DockStripFlipbook::onRealFps(const IV_Notify &)
{
    IV_State *state = getState();
    if (!state)
        return;
    // Two decimals, so 23.976 reads 23.98. The text is kept even without a label, for the label to
    // start with.
    std::snprintf(myRateText, sizeof(myRateText), "%.2f", double(state->getRealFps()));
    if (myRateLabel)
    {
        myRateLabel->setText(myRateText);
        myRateLabel->refresh(UI_REFRESH_POSTED);
    }
}

void
IV_DockStripFlipbook::onTimeMode(const IV_Notify &)
{
    IV_State *state = getState();
    if (state && myScooter)
        myScooter->setUserTime(state->getUserTime());
}

void
IV_DockStripFlipbook::onCacheChanged(const IV_Notify &)
{
    if (getState())
        updateCachedRanges();
}

void
IV_DockStripFlipbook::stepChanged(UI_Event *event)
{
    // Start and drag reasons are passed over; only a finished change reaches the state.
    if (mySyncing || !getState() || event->getReason() != UI_VALUE_CHANGED)
        return;
    getState()->setPlayBy(myStep->getInt());
    // A step the state refused shows the stored one again.
    if (myStep->getInt() != getState()->getPlayBy())
        showValue(myStep, float(getState()->getPlayBy()));
}

void
IV_DockStripFlipbook::fpsChanged(UI_Event *event)
{
    if (mySyncing || !getState() || event->getReason() != UI_VALUE_CHANGED)
        return;
    getState()->setPlayFps(myFps->getFloat());
    // The state has the last word: if it holds another rate after the call, the field goes back to
    // that one.
    if (!near(myFps->getFloat(), getState()->getPlayFps()))
        showValue(myFps, getState()->getPlayFps());
}

// A drag arrives as START, a run of ACTIVE and then CHANGED. Playback is put into scrub mode for
// its length and then returns to the mode it had, so a drag during forward play ends in forward
// play.
void
IV_DockStripFlipbook::timeChanged(UI_Event *event)
{
    IV_State *state = getState();
    if (mySyncing || !state)
        return;
    switch (event->getReason())
    {
    case UI_VALUE_START:
        // Must be read before the next line, which replaces the mode with scrub.
        myResumeMode = state->getPlayMode();
        state->setPlayMode(IV_State::PLAY_SCRUB);
        break;
    case UI_VALUE_ACTIVE:
        state->setCurrentTime(UT_Frame(rounded(myTime->getFloat())));
        break;
    case UI_VALUE_CHANGED:
        // Without a drag the remembered mode is "stopped": a typed time
        // stops playback.
        state->setCurrentTime(UT_Frame(rounded(myTime->getFloat())));
        state->setPlayMode(myResumeMode);
        // Without this reset a time typed later would resume the mode of an earlier drag.
        myResumeMode = IV_State::PLAY_STOPPED;
        break;
    default:
        break;
    }
}

void
IV_DockStripFlipbook::rangeChanged(UI_Event *event)
{
    if (mySyncing || !getState() || event->getReason() != UI_VALUE_CHANGED)
        return;
    const float start = myRange->getElement(0)->getFloat();
    float end = myRange->getElement(1)->getFloat();
    // A range that ends before its start is one frame at the start.
    if (end < start)
        end = start;
    getState()->setPlayRange(UT_FrameRange(UT_Frame(start), UT_Frame(end)));
    // Brings a corrected end back into the field: 50 to 20 is stored as 50 to 50, and the field
    // still holding 20 is then rewritten as 50.
    syncFromState();
}

void
IV_DockStripFlipbook::vcrChanged(UI_Event *event)
{
    IV_State *state = getState();
    if (mySyncing || !state || event->getReason() != UI_VALUE_CHANGED)
        return;
    // Stays -1 when the event's value is no element of myVCR, and the switch then does nothing.
    // The index is matched against the button constants, so the order of the elements must agree
    // with them.
    int button = -1;
    for (int i = 0; i < myVCR->getSize(); ++i)
        if (event->getValue() == myVCR->getElement(i))
            button = i;
    const int mode = state->getPlayMode();
    switch (button)
    {
    case STEP_BACKWARD:
        state->setPlayMode(IV_State::PLAY_BACKWARD_ONE);
        break;
    case PLAY_BACKWARD:
        // Pressing the direction already playing stops it; pressing the other one turns playback
        // round without a stop between.
        state->setPlayMode(mode == IV_State::PLAY_BACKWARD ? IV_State::PLAY_STOPPED
                                                           : IV_State::PLAY_BACKWARD);
        break;
    case PLAY_FORWARD:
        state->setPlayMode(mode == IV_State::PLAY_FORWARD ? IV_State::PLAY_STOPPED
                                                          : IV_State::PLAY_FORWARD);
        break;
    case STEP_FORWARD:
        state->setPlayMode(IV_State::PLAY_FORWARD_ONE);
        break;
    default:
        break;
    }
}

// Sets the play range to the full range of the current buffer's images. Without a generator, or
// when it can give no range, the state is left as it was.
void
IV_DockStripFlipbook::fitChanged(UI_Event *event)
{
    IV_State *state = getState();
    if (mySyncing || !state || event->getReason() != UI_VALUE_CHANGED)
        return;
    IS_ImgGenerator *generator = state->getImageGenerator(state->getCurrentBuffer());
    UT_FrameRange range;
    if (!generator || !generator->getFrameRange(range))
        return;
    state->setPlayRange(range);
    // The time is brought to the nearest end of the new range: 150 with a range of 1 to 100
    // becomes 100, while 40 stays.
    const float time = state->getCurrentTime();
    if (time < float(range.getStart()))
        state->setCurrentTime(range.getStart());
    else if (time > float(range.getLast()))
        state->setCurrentTime(range.getLast());
}

void
IV_DockStripFlipbook::updateCachedRanges()
{
    IV_State *state = getState();
    if (!state)
        return;
    std::vector<std::vector<float>> sets;
    // At most two buffers are looked at. Those without a source are skipped, so a position in sets
    // need not be the buffer's index.
    for (int i = 0; i < state->getNumBuffers() && i < 2; ++i)
    {
        auto *generator = dynamic_cast<IV_ImgGenerator *>(state->getImageGenerator(i));
        if (!generator || !generator->getSource())
            continue;
        // The set hands the frames over in ascending order with no duplicates.
        std::set<UT_Frame, UT_FrameLess> frames;
        generator->getCachedFrames(frames);
        sets.emplace_back(frames.begin(), frames.end());
    }
    // Kept in the member whether or not there is a scooter to draw them.
    mySpans = IV_TimeSnap::cachedSpans(sets);
    if (myScooter)
    {
        std::vector<UT_FrameRange> ranges;
        for (const IV_TimeSnap::Span &span : mySpans)
            ranges.emplace_back(UT_Frame(span.start), span.length);
        myScooter->setRangesA(ranges);
        myScooter->refresh(UI_REFRESH_POSTED);
    }
}

// May run many times: the stretch settings are applied on each call, but the row is built only
// while the contents are empty. Without a state nothing is built, and a later call can still do
// it.
void
IV_DockStripFlipbook::updateChildBar()
{
    IV_DockChild::updateChildBar();
    // The strip takes the width of its row in the docking strip, and its
    // contents the width beside the title bar.
    setStretchHorizontal(true);
    if (UI_Container *room = getContents())
        room->setStretchHorizontal(true);
    UI_Container *contents = getContents();
    IV_State *state = getState();
    if (!contents || !state || contents->getNumChildren() > 0)
        return;
    auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 4, 0, false));
    row->setStretchHorizontal(true);

    // The transport buttons around the scooter; its time slider snaps
    // with Shift and Ctrl.
    auto *scooter = new IV_UserTimeScooter(state, myVCR, myFit);
    myScooter = scooter;
    myScooter->buildRow();
    myScooter->setHelpTag("flipbook_scooter");
    myScooter->setUserTime(state->getUserTime());
    // The widgets work on the strip's own values rather than copies held here, which is how an
    // edit reaches the callbacks and how showValue reaches the widgets.
    myScooter->setValue(myTime);
    myScooter->setRangeValue(myRange);
    myScooter->setStretchHorizontal(true);
    myScooter->setStretchVertical(true);
    scooter->showPlayMode(state->getPlayMode());
    row->addChild(myScooter);

    // Room for three digits of step and two of rate.
    auto *by = new SI_TextEditField("By ", nullptr, 2, 18);
    by->setVisibleColumns(3);
    by->setHelpTag("flipbook_by");
    by->setValue(myStep);
    // The list of choices stays the strip's and is deleted in its destructor.
    auto *fps = new SI_TextEditSelect("FPS ", myFpsChoices, 1);
    fps->setVisibleColumns(2);
    fps->setHelpTag("flipbook_fps");
    fps->setValue(myFps);
    myLoopSelect = new IV_PlaybackLoopingSelect(state);
    myLoopSelect->setHelpTag("flipbook_loop");
    myRateLabel = new SI_Label(myRateText, 17);
    // The order of this list is the order in the row, with the fixed word "Actual" just before the
    // measured rate.
    for (UI_Feel *feel : {static_cast<UI_Feel *>(by), static_cast<UI_Feel *>(myLoopSelect),
                          static_cast<UI_Feel *>(fps),
                          static_cast<UI_Feel *>(new SI_Label("Actual", 17)),
                          static_cast<UI_Feel *>(myRateLabel)})
    {
        feel->setStretchVertical(true);
        row->addChild(feel);
    }
    contents->addChild(row);
    // The scooter is new and has no cached ranges yet; the constructor's call came before it
    // existed.
    updateCachedRanges();
}
