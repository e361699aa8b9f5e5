/*
 * Shows one palette colour on a button and keeps it in step with both the palette and the button's
 * value. Palette changes arrive as messages that theHandlers routes to onGroupChange, value
 * changes arrive through valueChanged, and both end in updateSwatch. The pop-up strip gets the
 * same value, so a choice made there selects the button's colour too.
 */
#include "SI_ColorPaletteMenuButton.h"

#include "LO_ColorSwatchColor.h"
#include "MSG_Handlers.h"
#include "PREF_Notify.h"
#include "SI_ColorPaletteCache.h"
#include "SI_ColorPaletteMenuStrip.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_Color.h"
#include "si_CPMenuButton.h"

using SI_CPMenuButtonHandlers = MSG_Handlers<SI_ColorPaletteMenuButton>;

const SI_CPMenuButtonHandlers SI_ColorPaletteMenuButton::theHandlers = {
    SI_CPMenuButtonHandlers::on<&SI_ColorPaletteMenuButton::onGroupChange>(
        PREF_Notify::getTable(), PREF_Notify::GROUP_CHANGE),
};

SI_ColorPaletteMenuButton::SI_ColorPaletteMenuButton(SI_ColorPaletteCache *palette)
    : UI_MenuButton(new SI_ColorPaletteMenuStrip(palette), UI_MenuPopper::BELOW, PUSH, false,
                    true, si_CPMenuButton::makeSwatchLook(UT_Color(), 7, 7), 0, 0),
      myPalette(palette)
{
    // The address is registered here and taken back in the destructor, so the palette does not
    // keep notifying a deleted button.
    if (myPalette)
        myPalette->addListener(getAddress());
    updateSwatch();
    setSize(20, 20);
    setNatural(false, false);
}

SI_ColorPaletteMenuButton::~SI_ColorPaletteMenuButton()
{
    if (myPalette)
        myPalette->removeListener(getAddress());
}

MSG_Message *
SI_ColorPaletteMenuButton::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_MenuButton::handleMessage(msg); });
}

bool
SI_ColorPaletteMenuButton::onGroupChange(const PREF_Notify &note)
{
    // Group changes sent by anything other than this palette are reported as not handled.
    if (!myPalette || !(note.getSender() == myPalette->getAddress()))
        return false;
    updateSwatch();
    return true;
}

void
SI_ColorPaletteMenuButton::updateSwatch()
{
    unsigned index = getValue() ? unsigned(getValue()->getInt()) : 0u;
    auto *look = dynamic_cast<LO_ColorSwatchColor *>(getLook());
    if (!myPalette || !look || myPalette->getNumColors() == 0)
        return;
    // The remainder needs the test for zero colours above. With 12 colours, a value of 14 shows
    // entry 2.
    look->setColor(myPalette->getColor(index % myPalette->getNumColors(), false));
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
SI_ColorPaletteMenuButton::valueChanged(int reason)
{
    if (reason == UI_VALUE_NEW && getMenu())
        getMenu()->setValue(getValue());
    updateSwatch();
    UI_MenuButton::valueChanged(reason);
}
