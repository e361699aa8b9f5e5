#include "si_CPMenuButton.h"

#include "LO_AttributesList.h"
#include "LO_ColorSwatchColor.h"
#include "SI_ColorPaletteMenuStrip.h"
#include "UI_Event.h"

namespace {

LO_Attributes *
attributeSet(int n)
{
    LO_AttributesList *list = LO_AttributesList::get();
    return list ? list->getAttributes(n) : nullptr;
}

} // namespace

si_CPMenuButton::si_CPMenuButton(const UT_Color &color)
    : UI_Button(PUSH, new LO_ColorSwatchColor(color, attributeSet(18), 2, 2, 31), 20, 20)
{
}

si_CPMenuButton::~si_CPMenuButton() = default;

void
si_CPMenuButton::setValueAndNotify(UI_Value &, RE_Event *event, int reason)
{
    if (reason != UI_VALUE_CHANGED)
        return;
    if (auto *strip = dynamic_cast<SI_ColorPaletteMenuStrip *>(getParent()))
        strip->itemChosen(this);
    runCommand(event);
}
