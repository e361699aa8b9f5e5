/*
 * Ties one toggle button to the state's thumbnail display through a value both sides share. A
 * click changes the value, thumbnailsChanged passes it to the state, and the state's change notice
 * comes back to onStateChanged; a change made elsewhere takes the second half of that path and
 * updates the button. Each side compares before it writes, which ends the round trip.
 */
#include "TL_DockStripMain.h"

#include "MSG_Handlers.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "SI_Notify.h"
#include "TL_State.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"

namespace {

UI_Layout *
layoutFor(bool vertical)
{
    if (vertical)
        return new UI_LayoutVertical(0, 1, 8, 0, false);
    return new UI_LayoutHorizontal(0, 1, 8, 0, false);
}

} // namespace

const MSG_Handlers<TL_DockStripMain> TL_DockStripMain::theHandlers = {
        MSG_Handlers<TL_DockStripMain>::on<&TL_DockStripMain::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
    MSG_Handlers<TL_DockStripMain>::on<&TL_DockStripMain::onStateDeleted>(
        SI_Notify::getTable(), SI_Notify::STATE_DELETED),
};

TL_DockStripMain::TL_DockStripMain(DOCK_ChildCreator *creator, const char *name,
                                   DOCK_Dock *dock)
    : TL_DockChild(creator, name, dock, nullptr), myThumbnails(nullptr), myState(getState())
{
    // Without a state the toggle starts on. The value takes its first number before the interest
    // is added, so setting it up writes nothing to the state.
    myThumbnails = new UI_Value(myState ? (myState->getThumbnailDisplay() ? 1 : 0) : 1);
    myThumbnails->addInterest(this,
                              static_cast<UI_EventMethod>(&TL_DockStripMain::thumbnailsChanged));
    if (myState)
        myState->addListener(getAddress());
}

TL_DockStripMain::~TL_DockStripMain()
{
    if (myState)
        myState->removeListener(getAddress());
    myState = nullptr;
    // The button still exists here, so it lets go of the value before the value is deleted.
    if (myButton)
        myButton->setValue(nullptr);
    myThumbnails->removeInterest(this);
    delete myThumbnails;
}

MSG_Message *
TL_DockStripMain::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return TL_DockChild::handleMessage(msg); });
}

void
TL_DockStripMain::thumbnailsChanged(UI_Event *)
{
    if (myState)
        myState->setThumbnailDisplay(myThumbnails->getInt() != 0);
}

void
TL_DockStripMain::onStateDeleted(const SI_Notify &note)
{
    // Clearing the pointer keeps the destructor and the toggle from calling into a deleted state.
    if (myState && note.getSender() == myState->getAddress())
        myState = nullptr;
}

void
TL_DockStripMain::onStateChanged(const SI_Notify &note)
{
    if (!myState || note.getSender() != myState->getAddress())
        return;
    const int shown = myState->getThumbnailDisplay() ? 1 : 0;
    if (myThumbnails->getInt() != shown)
    {
        myThumbnails->setInt(shown);
        myThumbnails->changed(this, UI_VALUE_CHANGED);
    }
}

void
TL_DockStripMain::updateChildBar()
{
    if (myButtons)
    {
        const bool vertical = isVertical();
        const bool isVerticalLayout =
            dynamic_cast<UI_LayoutVertical *>(myButtons->getLayout()) != nullptr;
        if (vertical != isVerticalLayout)
            myButtons->setLayout(layoutFor(vertical));
    }
    TL_DockChild::updateChildBar();
    UI_Container *contents = getContents();
    // Contents that already have a child hold the buttons from an earlier call, so a repeat adds
    // no second toggle; without contents nothing is made and a later call can try again.
    if (!contents || contents->getNumChildren() > 0)
        return;
    myButtons = new SI_Container(true, 0, layoutFor(isVertical()));
    myButton = new SI_Button("Thumbnails", UI_Button::TOGGLE, 9, 0, 0, 0, 0, 0);
    myButton->setHelpTag("timeline.thumbnails");
    myButton->setValue(myThumbnails);
    myButtons->addChild(myButton);
    contents->addChild(myButtons);
}
