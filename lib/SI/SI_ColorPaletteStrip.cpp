/*
 * Shows a palette as swatches and carries edits both ways. From the palette, a group change
 * reaches onGroupChange and rebuild copies the entries into one UI_Value per swatch. From the
 * user, a changed value calls swatchChanged, which finds the swatch and writes its colour to the
 * palette entry at the same position. The strip owns those values, so a swatch is removed through
 * dropLast, which also deletes its value.
 */
#include "SI_ColorPaletteStrip.h"

#include "MSG_Handlers.h"
#include "PREF_Notify.h"
#include "SI_ColorPaletteCache.h"
#include "SI_ColorSwatchButton.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UT_Color.h"

#include <vector>

using SI_CPStripHandlers = MSG_Handlers<SI_ColorPaletteStrip>;

const SI_CPStripHandlers SI_ColorPaletteStrip::theHandlers = {
    SI_CPStripHandlers::on<&SI_ColorPaletteStrip::onGroupChange>(PREF_Notify::getTable(),
                                                                 PREF_Notify::GROUP_CHANGE),
};

SI_ColorPaletteStrip::SI_ColorPaletteStrip(SI_ColorPaletteCache *palette, UI_Layout *layout,
                                           int swatchSize, int swatchInset)
    : SI_ButtonStrip(ONE_OF, layout, SI_Looks::COMPLEX_WIDGET, true), myPalette(palette),
      mySwatchSize(swatchSize), mySwatchInset(swatchInset)
{
    if (myPalette)
        myPalette->addListener(getAddress());
    rebuild();
}

SI_ColorPaletteStrip::~SI_ColorPaletteStrip()
{
    if (myPalette)
        myPalette->removeListener(getAddress());
    // The swatches go while this object is still a whole strip, since dropLast has to withdraw its
    // interest from each value.
    while (getNumChildren() > 0)
        dropLast();
}

MSG_Message *
SI_ColorPaletteStrip::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_ButtonStrip::handleMessage(msg); });
}

bool
SI_ColorPaletteStrip::onGroupChange(const PREF_Notify &note)
{
    if (!myPalette || !(note.getSender() == myPalette->getAddress()))
        return false;
    rebuild();
    return true;
}

void
SI_ColorPaletteStrip::dropLast()
{
    UI_Feel *last = getChild(getNumChildren() - 1);
    auto *swatch = dynamic_cast<SI_ColorSwatchButton *>(last);
    // The value must be fetched before the swatch is deleted, as it can be reached only through
    // the swatch. It is deleted after the swatch, which therefore never outlives the value it
    // shows.
    UI_Value *value = swatch ? swatch->getColorValue() : nullptr;
    removeChild(last);
    delete last;
    if (value)
    {
        value->removeInterest(this);
        delete value;
    }
}

void
SI_ColorPaletteStrip::rebuild()
{
    unsigned n = myPalette ? myPalette->getNumColors() : 0;
    for (unsigned i = 0; i < n; ++i)
    {
        UT_Color color = myPalette->getColor(i, false);
        // The copy is converted before its components are read, because the values hold RGB and
        // swatchChanged reads them back as RGB.
        color.setType(UT_Color::RGB);
        const float rgb[3] = {color[0], color[1], color[2]};
        if (unsigned(getNumChildren()) < i + 1)
        {
            auto *value = new UI_Value(std::vector<float>(rgb, rgb + 3));
            // The interest is what brings later edits of this value to swatchChanged; dropLast
            // removes it again.
            value->addInterest(this,
                               static_cast<UI_EventMethod>(&SI_ColorPaletteStrip::swatchChanged));
            addChild(new SI_ColorSwatchButton(value, UI_Button::TOGGLE, mySwatchSize,
                                              mySwatchInset));
            continue;
        }
        auto *swatch = dynamic_cast<SI_ColorSwatchButton *>(getChild(int(i)));
        UI_Value *value = swatch ? swatch->getColorValue() : nullptr;
        if (!value)
            continue;
        bool differs = false;
        for (int k = 0; k < 3; ++k)
            differs = differs || value->getFloatElement(k) != rgb[k];
        // Unchanged swatches are not announced. After an edit is stored, the palette's notice
        // finds equal numbers here, which keeps the edit from going round again.
        if (!differs)
            continue;
        for (int k = 0; k < 3; ++k)
            value->setFloatElement(rgb[k], k);
        // Announced once all three components are set, so listeners do not read a mix of old and
        // new colour.
        value->changed(this, UI_VALUE_CHANGED);
    }
    while (unsigned(getNumChildren()) > n)
        dropLast();
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
SI_ColorPaletteStrip::swatchChanged(UI_Event *event)
{
    int reason = event ? event->getReason() : 0;
    if (!myPalette || (reason != UI_VALUE_CHANGED && reason != UI_VALUE_ACTIVE))
        return;
    UI_Value *changed = event->getValue();
    int count = getNumChildren();
    // The second bound keeps swatches without a palette entry from being written.
    for (int i = 0; i < count && unsigned(i) < myPalette->getNumColors(); ++i)
    {
        auto *swatch = dynamic_cast<SI_ColorSwatchButton *>(getChild(i));
        // The swatch is identified by its value's pointer, not by colour, so two swatches of equal
        // colour stay distinct.
        if (!swatch || !changed || swatch->getColorValue() != changed)
            continue;
        myPalette->setColor(unsigned(i),
                            UT_Color(UT_Color::RGB, changed->getFloatElement(0),
                                     changed->getFloatElement(1), changed->getFloatElement(2)));
    }
}
