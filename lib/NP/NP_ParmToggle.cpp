/*
 * Binds a toggle button to a new integer value of 0; buildValueRow() then replaces that 0 with the
 * parameter's value, so the value has to be set first.
 */
#include "NP_ParmToggle.h"

#include "PRM_Base.h"
#include "SI_Button.h"
#include "UI_Button.h"
#include "UI_Container.h"
#include "UI_Value.h"
#include "UT_CharString.h"

NP_ParmToggle::~NP_ParmToggle() = default;

UI_Feel *
NP_ParmToggle::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    setUIValue(new UI_Value(0));
    UT_CharString label;
    getParmLabel(label);
    auto *button = new SI_Button("", UI_Button::TOGGLE, 9, 0, 0, 0, 0, 0);
    button->setValue(getUIValue());
    UI_Feel *top = buildValueRow(button, label.buffer(), column, owner, flat, noAligned);
    return top;
}
