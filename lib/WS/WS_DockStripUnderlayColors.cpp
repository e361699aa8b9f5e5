/*
 * Keeps the swatch value of the palette strip and the view state's underlay colour index in step,
 * in both directions. A pick reaches colorPicked(), which writes the index and sends a state
 * change; stateChanged() carries the index back into the value. Both compare the two numbers
 * first, so a notice that finds them equal changes nothing.
 */
#include "WS_DockStripUnderlayColors.h"

#include "SI_ColorPaletteStrip.h"
#include "SI_ColorPaletteUnderlay.h"
#include "SI_Notify.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"
#include "WS_State.h"

WS_DockStripUnderlayColors::WS_DockStripUnderlayColors(DOCK_ChildCreator *creator,
                                                       const char *name, DOCK_Dock *dock)
    : WS_DockChild(creator, name, dock,
                   new SI_ColorPaletteStrip(SI_ColorPaletteUnderlay::get(),
                                            new UI_LayoutVertical(0, 0, 0, 0, false), 23, 2)),
      myValue(new UI_Value(0))
{
    if (WS_State *state = getState())
        myValue->setInt(state->getUnderlayColorIndex());
    if (UI_Feel *swatches = getChild())
        swatches->setValue(myValue);
    myValue->addInterest(this,
                         static_cast<UI_EventMethod>(&WS_DockStripUnderlayColors::colorPicked));
}

WS_DockStripUnderlayColors::~WS_DockStripUnderlayColors()
{
    // The value is deleted last: the interest in it and the swatches' pointer to it are withdrawn
    // first, so neither outlives it.
    myValue->removeInterest(this);
    if (UI_Feel *swatches = getChild())
    {
        swatches->setValue(nullptr);
        // Contents that never went into the view are not deleted with it.
        if (!swatches->getParent())
            delete swatches;
    }
    delete myValue;
}

void
WS_DockStripUnderlayColors::colorPicked(UI_Event *)
{
    WS_State *state = getState();
    if (!state || state->getUnderlayColorIndex() == myValue->getInt())
        return;
    // The index is written before the notice goes out, so receivers already read the new colour.
    state->setUnderlayColorIndex(myValue->getInt());
    state->sendNotify(MSG_Address(), SI_Notify::STATE_CHANGED);
}

bool
WS_DockStripUnderlayColors::stateChanged(const SI_Notify &)
{
    WS_State *state = getState();
    if (!state)
        return false;
    if (state->getUnderlayColorIndex() != myValue->getInt())
    {
        myValue->setInt(state->getUnderlayColorIndex());
        myValue->changed(this, 1);
    }
    return true;
}
