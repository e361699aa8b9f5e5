/*
 * Turns a change of a menu item into the item's index in the strip's value, then runs the item's
 * command.
 */
#include "si_DynMenuButton.h"

#include "SI_Looks.h"
#include "SI_MenuStrip.h"
#include "UI_Event.h"
#include "UI_Value.h"

si_DynMenuButton::si_DynMenuButton(SI_MenuStrip *strip, const char *label)
    : SI_Button(label, UI_Button::PUSH, SI_Looks::MENU_ITEM, 0, 0, 0, 2, 1), myMenuStrip(strip)
{
}

si_DynMenuButton::~si_DynMenuButton() = default;

void
si_DynMenuButton::setValueAndNotify(UI_Value &, RE_Event *event, int reason)
{
    int index = 0;
    UI_Value *list = myMenuStrip ? myMenuStrip->getValue() : nullptr;
    // If the strip does not find this button among its children, the list keeps its value; the
    // command below runs regardless.
    if (reason == UI_VALUE_CHANGED && list && myMenuStrip->findChildIndex(this, index))
    {
        UI_Value chosen(index);
        list->setValue(chosen);
        list->changed(myMenuStrip, UI_VALUE_CHANGED);
    }
    runCommand(event);
}
