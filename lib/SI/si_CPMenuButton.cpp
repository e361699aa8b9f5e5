/*
 * Draws one palette colour as a button and turns a change of it into a choice on the parent strip,
 * followed by the button's own command.
 */
#include "si_CPMenuButton.h"

#include "LO_AttributesList.h"
#include "LO_ColorSwatchColor.h"
#include "SI_ColorPaletteMenuStrip.h"
#include "UI_Event.h"

LO_ColorSwatchColor *
si_CPMenuButton::makeSwatchLook(const UT_Color &color, int attributeSet, unsigned kind)
{
    // Without an attributes list the look is still made, with null attributes.
    LO_AttributesList *list = LO_AttributesList::get();
    return new LO_ColorSwatchColor(color, list ? list->getAttributes(attributeSet) : nullptr, 2,
                                   2, kind);
}

si_CPMenuButton::si_CPMenuButton(const UT_Color &color)
    : UI_Button(PUSH, makeSwatchLook(color, 18, 31), 20, 20)
{
}

si_CPMenuButton::~si_CPMenuButton() = default;

void
si_CPMenuButton::setValueAndNotify(UI_Value &, RE_Event *event, int reason)
{
    if (reason != UI_VALUE_CHANGED)
        return;
    // Under any other kind of parent no choice is reported, but the command still runs.
    if (auto *strip = dynamic_cast<SI_ColorPaletteMenuStrip *>(getParent()))
        strip->itemChosen(this);
    runCommand(event);
}
