/*
 * Binds an icon toggle to a new integer value and passes buildValueRow() a null label, since the
 * label text has already gone into choosing the icon.
 */
#include "NP_ParmToggleIcon.h"

#include "PRM_Base.h"
#include "PRM_Decl.h"
#include "SI_IconButton.h"
#include "UI_Button.h"
#include "UI_Container.h"
#include "UI_Value.h"
#include "UT_CharString.h"

NP_ParmToggleIcon::~NP_ParmToggleIcon() = default;

UI_Feel *
NP_ParmToggleIcon::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    setUIValue(new UI_Value(0));
    UT_CharString icon;
    if (getDecl())
        icon = getDecl()->getLabel().length() ? getDecl()->getLabel() : getDecl()->getName();
    // Without a declaration the icon text stays unset, and an empty string is passed.
    auto *button =
        new SI_IconButton(icon.buffer() ? icon.buffer() : "", nullptr, UI_Button::TOGGLE, 8, 0,
                          0, 0, 0);
    button->setValue(getUIValue());
    UI_Feel *top = buildValueRow(button, nullptr, column, owner, flat, noAligned);
    return top;
}
