/*
 * Lists a palette's colours as menu items and turns a chosen item into an index. The constructor
 * registers as a palette listener and fills the strip; later group changes come through
 * handleMessage to onGroupChange, which runs rebuild again. Child position and palette index must
 * stay equal, because itemChosen writes the position as the value.
 */
#include "SI_ColorPaletteMenuStrip.h"

#include "LO_ColorSwatchColor.h"
#include "MSG_Handlers.h"
#include "PREF_Notify.h"
#include "SI_ColorPaletteCache.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"
#include "si_CPMenuButton.h"

using SI_CPMenuStripHandlers = MSG_Handlers<SI_ColorPaletteMenuStrip>;

const SI_CPMenuStripHandlers SI_ColorPaletteMenuStrip::theHandlers = {
    SI_CPMenuStripHandlers::on<&SI_ColorPaletteMenuStrip::onGroupChange>(
        PREF_Notify::getTable(), PREF_Notify::GROUP_CHANGE),
};

SI_ColorPaletteMenuStrip::SI_ColorPaletteMenuStrip(SI_ColorPaletteCache *palette)
    : UI_MenuStrip(new UI_LayoutVertical(0, 0, 0, -1, false), -1), myPalette(palette)
{
    setColumnLength(4);
    if (myPalette)
        myPalette->addListener(getAddress());
    rebuild();
}

SI_ColorPaletteMenuStrip::~SI_ColorPaletteMenuStrip()
{
    if (myPalette)
        myPalette->removeListener(getAddress());
}

MSG_Message *
SI_ColorPaletteMenuStrip::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_MenuStrip::handleMessage(msg); });
}

bool
SI_ColorPaletteMenuStrip::onGroupChange(const PREF_Notify &note)
{
    if (!myPalette || !(note.getSender() == myPalette->getAddress()))
        return false;
    rebuild();
    return true;
}

void
SI_ColorPaletteMenuStrip::rebuild()
{
    unsigned n = myPalette ? myPalette->getNumColors() : 0;
    for (unsigned i = 0; i < n; ++i)
    {
        const UT_Color &color = myPalette->getColor(i, false);
        // Children are added one at a time, so item i is missing exactly when the count is still
        // i. Existing items are recoloured in place instead of being replaced.
        if (unsigned(getNumChildren()) < i + 1)
            addChild(new si_CPMenuButton(color));
        else if (auto *look = dynamic_cast<LO_ColorSwatchColor *>(getChild(int(i))->getLook()))
        {
            look->setColor(color);
            if (getChild(int(i))->isOpen())
                getChild(int(i))->refresh(UI_REFRESH_POSTED);
        }
    }
    // Trimming from the end leaves the remaining positions unchanged: going from 12 colours to 10
    // drops items 11 and 10.
    while (unsigned(getNumChildren()) > n)
    {
        UI_Feel *last = getChild(getNumChildren() - 1);
        removeChild(last);
        delete last;
    }
}

void
SI_ColorPaletteMenuStrip::itemChosen(UI_Feel *item)
{
    UI_Value *value = getValue();
    int index = -1;
    // Without a value, or for an item that is not a child, nothing is written or announced.
    if (!value || !findChildIndex(item, index))
        return;
    value->setInt(index);
    value->changed(this, UI_VALUE_CHANGED);
}
