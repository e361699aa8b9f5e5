/*
 * Carries button presses into the viewer's extra-value table, and outside changes of the tracking
 * key back to the transport. The way out runs from a control's UI_Value through onToggle or
 * onTransport to write, which sets the table and sends EXTRA_VALUE. The way back is onValues,
 * which serves the transport but not the toggles; their stored settings are read in the
 * constructor. The controls work on UI_Values that the strip owns, so the destructor takes the
 * controls down before it deletes the values.
 */
#include "CIV_DockStripTrack.h"

#include "DOCK_ChildCreator.h"
#include "IV_Dock.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_IconButton.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_VCRController.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "UT_Value.h"

namespace {

typedef MSG_Handlers<CIV_DockStripTrack> Handlers;

DOCK_ChildCreator *theCreator = nullptr;

const char *const theTrackingKey = "track_tracking";
// Indexed by Toggle, as is theIconSets, so both arrays and the enum must keep the same order. The
// key doubles as the toggle's help tag.
const char *const theToggleKeys[CIV_DockStripTrack::NUM_TOGGLES] = {
    "track_feature", "track_search", "track_points",
    "track_path",    "track_name",   "track_position"};
const char *const theIconSets[CIV_DockStripTrack::NUM_TOGGLES] = {
    "TrackEdit/Feature", "TrackEdit/Search", "TrackEdit/Points",
    "TrackEdit/Path",    "TrackEdit/Name",   "TrackEdit/Position"};
// Indexed like the controller's getButton, so a moved entry would put its help on the wrong
// button.
const char *const theTransportHelp[SI_VCRController::NUM_BUTTONS] = {
    "track_step_rev", "track_play_rev", "track_stop", "track_play_fwd", "track_step_fwd"};

DOCK_Child *
makeStrip(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new CIV_DockStripTrack(creator, name, dock);
}

} // namespace

const MSG_Handlers<CIV_DockStripTrack> CIV_DockStripTrack::theHandlers = {
    Handlers::onThenBase<&CIV_DockStripTrack::onValues>(IV_Notify::getTable(),
                                                        IV_Notify::EXTRA_VALUE),
};

const char *
CIV_DockStripTrack::getToggleKey(int toggle)
{
    // An index outside the array yields an empty string instead of a read past its end.
    return toggle >= 0 && toggle < NUM_TOGGLES ? theToggleKeys[toggle] : "";
}

// Written out case by case, so the stored codes do not depend on the controller's enum values.
// PLAY_FORWARD has no case of its own: it shares the default, 0, with any unlisted position.
int
CIV_DockStripTrack::codeOfPosition(int position)
{
    switch (position)
    {
    case SI_VCRController::STEP_REVERSE: return 4;
    case SI_VCRController::PLAY_REVERSE: return 5;
    case SI_VCRController::STOP: return 2;
    case SI_VCRController::STEP_FORWARD: return 1;
    default: return 0;
    }
}

// Undoes codeOfPosition: PLAY_REVERSE is stored as 5, and 5 gives PLAY_REVERSE again. Code 2 falls
// to the default together with unknown codes such as 3, so an unexpected number shows a stopped
// transport.
int
CIV_DockStripTrack::positionOfCode(int code)
{
    switch (code)
    {
    case 0: return SI_VCRController::PLAY_FORWARD;
    case 1: return SI_VCRController::STEP_FORWARD;
    case 4: return SI_VCRController::STEP_REVERSE;
    case 5: return SI_VCRController::PLAY_REVERSE;
    default: return SI_VCRController::STOP;
    }
}

CIV_DockStripTrack::CIV_DockStripTrack(DOCK_ChildCreator *creator, const char *name,
                                       DOCK_Dock *dock)
    : CIV_DockChild(creator, name, dock, nullptr), myTracking(new UI_Value(0))
{
    IV_State *state = getState();
    // Without a state there is no table to read, and the toggles all start at 1.
    const UT_ValueMap *values = state ? &state->getExtraValues() : nullptr;
    int start = 1;
    for (int i = 0; i < NUM_TOGGLES; ++i)
    {
        int stored = 0;
        if (values && values->getInt(theToggleKeys[i], stored))
            start = stored;
        myToggles[i] = new UI_Value(start);
    }

    auto *toggles = new SI_Container(true, 6, new UI_LayoutHorizontal(0, 0, 1, 0, false));
    UI_Container *contents = getContents();
    if (contents && toggles)
    {
        for (int i = 0; i < NUM_TOGGLES; ++i)
        {
            auto *toggle = new SI_IconButton(theIconSets[i], nullptr, UI_Button::TOGGLE, 37, 0,
                                             0, 0, 0);
            // The button uses the strip's own value, which therefore has to outlive it.
            toggle->setValue(myToggles[i]);
            // Each toggle names what it shows in its pop-up help.
            toggle->setHelpTag(theToggleKeys[i]);
            toggles->addChild(toggle);
        }
        contents->addChild(toggles);
        contents->addChild(new UI_Feel(SI_Looks::lookOf(1), 10, 10));
        contents->addChild(new SI_Label("Track", 17));
        myTransport = new SI_VCRController;
        for (int i = 0; i < SI_VCRController::NUM_BUTTONS; ++i)
            if (SI_Button *button = myTransport->getButton(i))
                button->setHelpTag(theTransportHelp[i]);
        myTransport->setValue(myTracking);
        contents->addChild(myTransport);
    }
    else
        delete toggles;
    if (state)
        myTracking->setInt(state->getPlayMode());

    // Interest is registered last, so that setting the start values above cannot reach the
    // handlers and write to the table.
    myTracking->addInterest(this, static_cast<UI_EventMethod>(&CIV_DockStripTrack::onTransport));
    for (UI_Value *value : myToggles)
        value->addInterest(this, static_cast<UI_EventMethod>(&CIV_DockStripTrack::onToggle));
}

CIV_DockStripTrack::~CIV_DockStripTrack()
{
    // Interests go first, so that nothing in the teardown calls back into this object.
    myTracking->removeInterest(this);
    for (UI_Value *value : myToggles)
        value->removeInterest(this);
    // The controls bound to the values go with the contents first.
    if (UI_Container *contents = getContents())
        while (contents->getNumChildren() > 0)
        {
            // Detaching the child before deleting it also lowers the count that ends the loop.
            UI_Feel *child = contents->getChildren().back();
            contents->removeChild(child);
            delete child;
        }
    delete myTracking;
    for (UI_Value *value : myToggles)
        delete value;
}

MSG_Message *
CIV_DockStripTrack::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CIV_DockChild::handleMessage(msg); });
}

void
CIV_DockStripTrack::write(const char *key, int value)
{
    IV_State *state = getState();
    int stored = 0;
    // An equal value stops here without an announcement, so pressing a control into the state
    // already stored disturbs no listener.
    if (!state || !state->getExtraValues().getInt(key, stored) || stored == value)
        return;
    // Stored before the notification, so that a listener reading the table finds the new value.
    state->getExtraValues().set(key, UT_Value(value), true);
    state->notify(IV_Notify::EXTRA_VALUE, 0);
}

void
CIV_DockStripTrack::onToggle(UI_Event *event)
{
    // A null event writes all the toggles. Otherwise the event's value is matched by pointer, so a
    // press on the path toggle writes "track_path" alone.
    for (int i = 0; i < NUM_TOGGLES; ++i)
        if (!event || event->getValue() == myToggles[i])
            write(theToggleKeys[i], myToggles[i]->getInt());
}

void
CIV_DockStripTrack::onTransport(UI_Event *)
{
    write(theTrackingKey, codeOfPosition(myTracking->getInt()));
}

void
CIV_DockStripTrack::onValues(const IV_Notify &)
{
    IV_State *state = getState();
    int code = 0;
    // The note is not examined, so this runs for a change of any key. A missing tracking key
    // leaves the transport as it is.
    if (!state || !state->getExtraValues().getInt(theTrackingKey, code))
        return;
    const int position = positionOfCode(code);
    // Ends the round trip of the strip's own writes: PLAY_REVERSE is written as 5, the
    // notification maps 5 back to PLAY_REVERSE, and nothing is left to change.
    if (position != myTracking->getInt())
    {
        myTracking->setInt(position);
        myTracking->changed(this, 1);
    }
}

// --- Type ----------------------------------------------------------------------

DOCK_ChildCreator *
CIV_DockStripTrack::getCreator()
{
    return theCreator;
}

bool
CIV_DockStripTrack::makeCreator()
{
    // A repeated call keeps the first creator, so it is registered once.
    if (!theCreator)
    {
        theCreator = new DOCK_ChildCreator("Track", "track",
                                           DOCK_ChildId(IV_Dock::DOCK_TYPE,
                                                        DOCK_ChildId::KIND_STRIP, 9),
                                           DOCK_ChildCreator::DOCKABLE |
                                           DOCK_ChildCreator::NOT_LEFT_RIGHT |
                                           DOCK_ChildCreator::ORIENT_CONTENTS |
                                           DOCK_ChildCreator::TOGGLE | DOCK_ChildCreator::OWN_ROW |
                                           DOCK_ChildCreator::SIDE_TOP, &makeStrip);
        // Listed, so that the viewer finds it by its tag when the overlay
        // opens and the Window commands reach it.
        DOCK_ChildCreator::registerCommands(theCreator);
    }
    return theCreator != nullptr;
}

void
CIV_DockStripTrack::deleteCreator()
{
    // Unregistered while the creator still exists. The null below lets a later makeCreator build a
    // new one.
    DOCK_ChildCreator::unregisterCommands(theCreator);
    delete theCreator;
    theCreator = nullptr;
}
