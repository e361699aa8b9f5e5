/*
 * Runs the grain overlay's buttons through the viewer's value table. Each press ends in a handler
 * that sets a "grain_" entry and sends an EXTRA_VALUE notice; the strip never calls the overlay
 * itself. Notices of the same kind lead back to refreshButtons, which reads the box count and
 * status text from the table. The shared creator must be made before getCreator is of use, and the
 * buttons must be deleted before the values they are bound to.
 */
#include "CIV_DockStripGrain.h"

#include "DOCK_ChildCreator.h"
#include "IV_Dock.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_Value.h"

namespace {

typedef MSG_Handlers<CIV_DockStripGrain> Handlers;

DOCK_ChildCreator *theCreator = nullptr;

DOCK_Child *
makeStrip(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new CIV_DockStripGrain(creator, name, dock);
}

// Sets the value table's entry and announces it.
void
announce(IV_State *state, const char *key, int value)
{
    // The state is used untested, so callers check getState() first. The entry is set before the
    // notice because receivers read the table when it arrives.
    state->getExtraValues().set(key, UT_Value(value), true);
    state->notify(IV_Notify::EXTRA_VALUE, 0);
}

} // namespace

// The row uses onThenBase, so that CIV_DockChild also gets the notice after onValues.
const MSG_Handlers<CIV_DockStripGrain> CIV_DockStripGrain::theHandlers = {
    Handlers::onThenBase<&CIV_DockStripGrain::onValues>(IV_Notify::getTable(),
                                                        IV_Notify::EXTRA_VALUE),
};

CIV_DockStripGrain::CIV_DockStripGrain(DOCK_ChildCreator *creator, const char *name,
                                       DOCK_Dock *dock)
    : CIV_DockChild(creator, name, dock, nullptr), myAnalyzeValue(new UI_Value(0)),
      myUndoValue(new UI_Value(0)), myResetValue(new UI_Value(0)), myWidth(new UI_Value(0))
{
    // Without contents the button and label pointers stay null, which is why refreshButtons tests
    // each of them. The values exist in either case.
    if (UI_Container *contents = getContents())
    {
        auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(0, 1, 8, 0, false));
        // The three buttons share myWidth, so it has to outlive them all.
        myAnalyze = new SI_Button("  Analyze  ", myWidth, UI_Button::PUSH, 0, 0, 0, 0, 0, 0);
        myAnalyze->setValue(myAnalyzeValue);
        myUndo = new SI_Button("Undo", myWidth, UI_Button::PUSH, 0, 0, 0, 0, 0, 0);
        myUndo->setValue(myUndoValue);
        // Kept in no member, since nothing enables or disables it later.
        auto *reset = new SI_Button("Reset", myWidth, UI_Button::PUSH, 0, 0, 0, 0, 0, 0);
        reset->setValue(myResetValue);
        myStatus = new SI_Label("", 17);
        row->addChild(myAnalyze);
        row->addChild(myUndo);
        row->addChild(reset);
        row->addChild(myStatus);
        contents->addChild(row);
    }
    // Takes the first state from the table; otherwise the buttons would not reflect the box count
    // until the next notice.
    refreshButtons();
    myAnalyzeValue->addInterest(this,
                                static_cast<UI_EventMethod>(&CIV_DockStripGrain::onAnalyze));
    myUndoValue->addInterest(this, static_cast<UI_EventMethod>(&CIV_DockStripGrain::onUndo));
    myResetValue->addInterest(this, static_cast<UI_EventMethod>(&CIV_DockStripGrain::onReset));
}

CIV_DockStripGrain::~CIV_DockStripGrain()
{
    // Interests go first, so no handler of this strip can run while it is being taken apart.
    myAnalyzeValue->removeInterest(this);
    myUndoValue->removeInterest(this);
    myResetValue->removeInterest(this);
    // The buttons bound to the values go with the contents first.
    if (UI_Container *contents = getContents())
        while (contents->getNumChildren() > 0)
        {
            // Taken from the back and removed before it is deleted, so the container never lists a
            // dead child.
            UI_Feel *child = contents->getChildren().back();
            contents->removeChild(child);
            delete child;
        }
    delete myAnalyzeValue;
    delete myUndoValue;
    delete myResetValue;
    delete myWidth;
}

MSG_Message *
CIV_DockStripGrain::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CIV_DockChild::handleMessage(msg); });
}

// The count stays 0 without a state or an entry, which disables both buttons; with 3 boxes both
// are enabled. The label keeps its last text when the table has no "grain_status".
void
CIV_DockStripGrain::refreshButtons()
{
    IV_State *state = getState();
    int boxes = 0;
    if (state)
        state->getExtraValues().getInt("grain_num_boxes", boxes);
    if (myAnalyze)
        myAnalyze->setEnabled(boxes != 0);
    if (myUndo)
        myUndo->setEnabled(boxes != 0);
    UT_CharString status;
    if (myStatus && state && state->getExtraValues().getString("grain_status", status))
        myStatus->setText(status.buffer() ? status.buffer() : "");
}

// Any table change may have touched the count or the status, so both are read again before the
// redraw is posted.
void
CIV_DockStripGrain::onValues(const IV_Notify &)
{
    refreshButtons();
    refresh(UI_REFRESH_POSTED);
}

// Writes 1 on every press and sends the notice even when the entry already holds 1.
void
CIV_DockStripGrain::onAnalyze(UI_Event *)
{
    if (IV_State *state = getState())
        announce(state, "grain_compute", 1);
}

void
CIV_DockStripGrain::onReset(UI_Event *)
{
    if (IV_State *state = getState())
        announce(state, "grain_reset", 1);
}

void
CIV_DockStripGrain::onUndo(UI_Event *)
{
    // The entry works as a counter, so each press yields a new value: 2 becomes 3. If the entry is
    // missing nothing is sent, so the strip does not start the counter itself.
    IV_State *state = getState();
    int count = 0;
    if (state && state->getExtraValues().getInt("grain_undo_box", count))
        announce(state, "grain_undo_box", count + 1);
}

DOCK_ChildCreator *
CIV_DockStripGrain::getCreator()
{
    return theCreator;
}

// Makes the creator once; later calls find it and only report true.
bool
CIV_DockStripGrain::makeCreator()
{
    if (!theCreator)
    {
        theCreator = new DOCK_ChildCreator("Grain", "grain",
                                           DOCK_ChildId(IV_Dock::DOCK_TYPE,
                                                        DOCK_ChildId::KIND_STRIP, 11),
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
CIV_DockStripGrain::deleteCreator()
{
    // The commands are unlisted before the creator is deleted, and the null lets makeCreator run
    // again.
    DOCK_ChildCreator::unregisterCommands(theCreator);
    delete theCreator;
    theCreator = nullptr;
}
