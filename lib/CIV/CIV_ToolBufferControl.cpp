/*
 * Shows the magnifying-zoom toggle above the drop targets for the viewer's buffers and keeps them
 * in step with the state. A click travels from the button's value through onMagniZoom() to the
 * state, and a change in the state comes back as a notice that updates the value. New-source
 * notices refresh the drop targets.
 */
#include "CIV_ToolBufferControl.h"

#include "CIV_State.h"
#include "IV_Notify.h"
#include "SI_Button.h"
#include "SI_Container.h"
#include "UI_Button.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "civ_NodeDropBuffer.h"
#include "civ_NodeDropControls.h"

CIV_ToolBufferControl::CIV_ToolBufferControl(IV_ToolCreator *creator, IV_State *state)
    : IV_Tool(creator, state), myMagniZoom(new UI_Value(0))
{
    buildContents();
}

CIV_ToolBufferControl::~CIV_ToolBufferControl()
{
    // The interest and the button's pointer are both removed before the value is deleted, so
    // neither refers to freed memory.
    myMagniZoom->removeInterest(this);
    if (myMagniButton)
        myMagniButton->setValue(nullptr);
    delete myMagniZoom;
}

IV_Tool *
CIV_ToolBufferControl::create(IV_ToolCreator *creator, IV_State *state)
{
    return new CIV_ToolBufferControl(creator, state);
}

void
CIV_ToolBufferControl::buildContents()
{
    // The front drop target marks the contents as built, so a second call adds nothing.
    if (myFront)
        return;
    // The cast gives null for a state of another kind, and the drop targets are then built with
    // null.
    auto *state = dynamic_cast<CIV_State *>(getState());
    myMagniZoom->setInt(getState() && getState()->getMagniZoom() ? 1 : 0);
    myMagniButton = new SI_Button("Magni Zoom", UI_Button::TOGGLE, 0, 0, 0, 0, 0, 0);
    myMagniButton->setValue(myMagniZoom);
    myMagniZoom->addInterest(this, static_cast<UI_EventMethod>(&CIV_ToolBufferControl::onMagniZoom));
    addChild(myMagniButton);
    auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(0, 0, 4, 0, false));
    // Buffer 0 is the front one and buffer 1 the reference.
    myFront = new civ_NodeDropBuffer(state, 0);
    myReference = new civ_NodeDropBuffer(state, 1);
    row->addChild(myFront);
    row->addChild(myReference);
    addChild(row);
    myControls = new civ_NodeDropControls(state);
    addChild(myControls);
}

void
CIV_ToolBufferControl::onMagniZoom(UI_Event *event)
{
    // Only UI_VALUE_CHANGED is passed to the state; other reasons are ignored.
    if (event && event->getReason() == UI_VALUE_CHANGED && getState())
        getState()->setMagniZoom(myMagniZoom->getInt() != 0);
}

using CIV_ToolBufferControlHandlers = MSG_Handlers<CIV_ToolBufferControl>;

const CIV_ToolBufferControlHandlers CIV_ToolBufferControl::theHandlers = {
    CIV_ToolBufferControlHandlers::on<&CIV_ToolBufferControl::onNewSource>(
        IV_Notify::getTable(), IV_Notify::NEW_SOURCE),
    CIV_ToolBufferControlHandlers::on<&CIV_ToolBufferControl::onMagniZoomOn>(
        IV_Notify::getTable(), IV_Notify::MAGNI_ZOOM_ON),
};

MSG_Message *
CIV_ToolBufferControl::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_Tool::handleMessage(msg); });
}

void
CIV_ToolBufferControl::onNewSource(const IV_Notify &)
{
    if (myFront)
        myFront->rebuildLook();
    if (myReference)
        myReference->rebuildLook();
    if (myControls)
        myControls->showNewSource();
}

void
CIV_ToolBufferControl::onMagniZoomOn(const IV_Notify &)
{
    if (!getState())
        return;
    const int on = getState()->getMagniZoom() ? 1 : 0;
    // The value is touched only when it differs, and it is announced as UI_VALUE_ACTIVE.
    // onMagniZoom() ignores that reason, so the state's own change is not sent back to it.
    if (myMagniZoom->getInt() != on)
    {
        myMagniZoom->setInt(on);
        myMagniZoom->changed(this, UI_VALUE_ACTIVE);
    }
}
