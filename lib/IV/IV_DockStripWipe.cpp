/*
 * Keeps one float value, shared by a slider and two buttons, in step with the state's wipe value
 * in both directions. The user's changes reach the state through wipeChanged(); the state's
 * notices come in through handleMessage() and the handler table and are written back under
 * mySyncing, which stops them from returning to the state. updateChildBar() builds the widgets
 * once a state exists, and until then the update methods find null pointers and return.
 * makeCreator() has to come first, as it makes the wipe icons as well as the creator.
 */
#include "IV_DockStripWipe.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_ChildId.h"
#include "IV_Dock.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "IV_WipeButton.h"
#include "IV_WipeSelect.h"
#include "SI_Container.h"
#include "LO_SplitRange.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_Slider.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Slider.h"
#include "UI_Value.h"

#include <cmath>

namespace {

// The wipe types that show no position: region and none.
constexpr int WIPE_REGION = 7;
constexpr int WIPE_NONE = 8;
// The wipe slider's knob as a share of its track.
constexpr float theKnobShare = 0.05f;

DOCK_ChildCreator *theCreator = nullptr;

DOCK_Child *
makeStrip(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock, bool)
{
    return new IV_DockStripWipe(creator, name, dock);
}

// An empty horizontal container for one part of the row; it goes to a parent container, with which
// it is later deleted.
SI_Container *
group()
{
    return new SI_Container(true, 0, new UI_LayoutHorizontal(1, 0, 2, 0, false));
}

} // namespace

// Ties each notice kind to the method that answers it. A new kind of notice needs an entry here as
// well as its method.
const MSG_Handlers<IV_DockStripWipe> IV_DockStripWipe::theHandlers = {
    MSG_Handlers<IV_DockStripWipe>::on<&IV_DockStripWipe::onConvertedImage>(
        IV_Notify::getTable(), IV_Notify::CONVERTED_IMAGE),
    MSG_Handlers<IV_DockStripWipe>::on<&IV_DockStripWipe::onBufferName>(
        IV_Notify::getTable(), IV_Notify::BUFFER_NAME),
    MSG_Handlers<IV_DockStripWipe>::on<&IV_DockStripWipe::onWipeValue>(
        IV_Notify::getTable(), IV_Notify::WIPE_VALUE),
    MSG_Handlers<IV_DockStripWipe>::on<&IV_DockStripWipe::onWipeType>(
        IV_Notify::getTable(), IV_Notify::WIPE_TYPE),
};

IV_DockStripWipe::IV_DockStripWipe(DOCK_ChildCreator *creator, const char *name,
                                   DOCK_Dock *dock)
    : IV_DockChild(creator, name, dock,
                   new SI_Container(true, 1, new UI_LayoutHorizontal(0, 0, 4, 0, false))),
      myWipe(new UI_Value(0.0f))
{
    myWipe->addInterest(this, static_cast<UI_EventMethod>(&IV_DockStripWipe::wipeChanged));
}

IV_DockStripWipe::~IV_DockStripWipe()
{
    // The interest goes first, so that nothing the widgets do to the value while they are deleted
    // calls wipeChanged() on a strip that is being destroyed.
    myWipe->removeInterest(this);
    // The widgets watch the value: they go first.
    if (UI_Container *contents = getContents())
        while (contents->getNumChildren() > 0)
        {
            UI_Feel *child = contents->getChildren().back();
            contents->removeChild(child);
            delete child;
        }
    // These pointers referred to widgets deleted with the contents. updateEnable() and
    // updateNames() take null as "not built".
    myRow = nullptr;
    myTypeSelect = nullptr;
    mySlider = nullptr;
    myFrontLabel = myReferenceLabel = nullptr;
    myFrontButton = myReferenceButton = nullptr;
    delete myWipe;
}

DOCK_ChildCreator *
IV_DockStripWipe::getCreator()
{
    return theCreator;
}

bool
IV_DockStripWipe::makeCreator()
{
    // The type selectors show the shared wipe icons: without them no strip.
    if (!IV_WipeSelect::createWipeIcons())
        return false;
    if (!theCreator)
        theCreator = new DOCK_ChildCreator("Wipe Viewer Controls", "wipe",
                                           DOCK_ChildId(IV_Dock::DOCK_TYPE,
                                                        DOCK_ChildId::KIND_STRIP, 2),
                                           DOCK_ChildCreator::DOCKABLE |
                                           DOCK_ChildCreator::NOT_LEFT_RIGHT |
                                           DOCK_ChildCreator::ORIENT_CONTENTS |
                                           DOCK_ChildCreator::TOGGLE |
                                           DOCK_ChildCreator::SIDE_BOTTOM,
                                           &makeStrip);
    return theCreator != nullptr;
}

void
IV_DockStripWipe::deleteCreator()
{
    delete theCreator;
    theCreator = nullptr;
    // Counterpart of createWipeIcons() in makeCreator().
    IV_WipeSelect::deleteWipeIcons();
}

MSG_Message *
IV_DockStripWipe::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_DockChild::handleMessage(msg); });
}

void
IV_DockStripWipe::updateChildBar()
{
    IV_State *state = getState();
    // The value is brought up to date on each call, not just on the one that builds the widgets.
    // Differences below 0.00001 count as equal: 0.500001 against 0.5 changes nothing.
    if (state && !(std::fabs(myWipe->getFloat() - state->getWipeValue()) < 0.00001f))
    {
        // changed() informs those interested in the value, this strip among them; the flag makes
        // wipeChanged() ignore the call, so the state isn't set to its own value.
        mySyncing = true;
        myWipe->setFloat(state->getWipeValue());
        myWipe->changed(this, UI_VALUE_NEW);
        mySyncing = false;
    }
    IV_DockChild::updateChildBar();
    // The strip takes the width of its row in the docking strip, and its
    // contents the width beside the title bar.
    setStretchHorizontal(true);
    if (UI_Container *room = getContents())
        room->setStretchHorizontal(true);
    UI_Container *contents = getContents();
    // Everything below runs once: a filled container means the row exists.
    if (!contents || !state || contents->getNumChildren() > 0)
        return;
    myRow = new SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 0, 0, false));
    myRow->setStretchHorizontal(true);
    myRow->setStretchVertical(true);

    SI_Container *type = group();
    auto *label = new SI_Label("Wipe", 17);
    label->setStretchVertical(true);
    type->addChild(label);
    myTypeSelect = new IV_WipeSelect(state);
    myTypeSelect->setStretchVertical(true);
    type->addChild(myTypeSelect);
    type->setStretchVertical(true);
    myRow->addChild(type);

    SI_Container *position = group();
    position->setStretchHorizontal(true);
    position->setStretchVertical(true);
    // A buffer without a name gives an empty label rather than a null string.
    for (int i = 0; i < 2; ++i)
        myNames[i] = state->getBufferName(i) ? state->getBufferName(i) : "";
    myFrontLabel = new SI_Label(myNames[0].c_str(), 17, 2, 120);
    // The bar alone: the slider look without its end labels, and the
    // value shown as the bar's fill.
    LO_Look *bar = SI_Looks::lookOf(SI_Looks::SLIDER);
    // Only a split-range look has end labels to turn off; another look, or none, is used as it is.
    if (auto *split = dynamic_cast<LO_SplitRange *>(bar))
        split->setShowLabels(false);
    // The slider works directly on myWipe over 0 to 1, the same ends that the two buttons are
    // given, so no conversion is needed between them.
    mySlider = new SI_Slider(nullptr, nullptr, bar, myWipe, 0, 0.0f, 1.0f, true, false);
    mySlider->setStretchHorizontal(true);
    mySlider->setStretchVertical(true);
    // The thumb look is a few pixels wide at its natural size, too thin to
    // see or grab on the bar: the knob takes a share of the track instead.
    if (UI_Slider *feel = mySlider->getSliderFeel())
    {
        feel->setFixedKnob(false);
        feel->setKnobSize(theKnobShare);
    }
    myReferenceLabel = new SI_Label(myNames[1].c_str(), 17, 0, 120);
    // "F" and "R" sit inside the slider's frame, at its two ends.
    myFrontButton = new IV_WipeButton("F", 0.0f);
    myFrontButton->setValue(myWipe);
    myFrontButton->setStretchVertical(true);
    // Index 0 puts "F" ahead of the slider's own children, while addChild() below puts "R" behind
    // them.
    mySlider->insertChild(0, myFrontButton);
    myReferenceButton = new IV_WipeButton("R", 1.0f);
    myReferenceButton->setValue(myWipe);
    myReferenceButton->setStretchVertical(true);
    mySlider->addChild(myReferenceButton);
    // The order of this list is the order on screen: front name, slider, reference name.
    for (UI_Feel *feel : {static_cast<UI_Feel *>(myFrontLabel), static_cast<UI_Feel *>(mySlider),
                          static_cast<UI_Feel *>(myReferenceLabel)})
    {
        feel->setStretchVertical(true);
        position->addChild(feel);
    }
    myRow->addChild(position);
    contents->addChild(myRow);
    // Built enabled: the first update sets both.
    myRow->setEnabled(true);
    mySlider->setEnabled(true);
    updateEnable();
}

void
IV_DockStripWipe::updateEnable()
{
    IV_State *state = getState();
    if (!state || !myRow || !mySlider)
        return;
    // With both images, type 7 or 8 leaves the row enabled and the slider disabled, and type 3
    // enables both. With one image missing both are disabled, whatever the type.
    const bool row = state->getConvertedImage(0) && state->getConvertedImage(1);
    const int type = state->getWipeType();
    const bool slider = row && type != WIPE_REGION && type != WIPE_NONE;
    // Both flags must match for the early return. Going from type 3 to type 7 leaves the row as it
    // was but changes the slider, so the update still runs.
    if (myRow->isEnabled() == row && mySlider->isEnabled() == slider)
        return;
    myRow->setEnabled(row);
    mySlider->setEnabled(slider);
    // The slider lies inside the row, so one refresh of the row serves both.
    myRow->refresh(UI_REFRESH_POSTED);
}

void
IV_DockStripWipe::updateNames()
{
    IV_State *state = getState();
    if (!state || !myFrontLabel || !myReferenceLabel)
        return;
    // The strings are replaced before the labels are set, so getFrontName() and getReferenceName()
    // agree with what is shown.
    for (int i = 0; i < 2; ++i)
        myNames[i] = state->getBufferName(i) ? state->getBufferName(i) : "";
    myFrontLabel->setText(myNames[0].c_str());
    myReferenceLabel->setText(myNames[1].c_str());
    myFrontLabel->refresh(UI_REFRESH_POSTED);
    myReferenceLabel->refresh(UI_REFRESH_POSTED);
}

void
IV_DockStripWipe::onConvertedImage(const IV_Notify &)
{
    if (getState())
        updateEnable();
}

void
IV_DockStripWipe::onWipeType(const IV_Notify &)
{
    if (getState())
        updateEnable();
}

void
IV_DockStripWipe::onBufferName(const IV_Notify &)
{
    if (getState())
        updateNames();
}

void
IV_DockStripWipe::onWipeValue(const IV_Notify &)
{
    IV_State *state = getState();
    // A notice that reports the value this strip has just set ends here, which keeps a drag from
    // going round between strip and state.
    if (!state || std::fabs(myWipe->getFloat() - state->getWipeValue()) < 0.00001f)
        return;
    mySyncing = true;
    myWipe->setFloat(state->getWipeValue());
    myWipe->changed(this, UI_VALUE_NEW);
    mySyncing = false;
}

void
IV_DockStripWipe::wipeChanged(UI_Event *event)
{
    const int reason = event->getReason();
    // The reasons are tested as a range, so this depends on the order of the UI_VALUE constants
    // from UI_VALUE_CHANGED to UI_VALUE_START. Changes written by the strip itself are dropped
    // through mySyncing.
    if (mySyncing || !getState() || reason < UI_VALUE_CHANGED || reason > UI_VALUE_START)
        return;
    getState()->setWipeValue(myWipe->getFloat());
}
