/*
 * Ties a palette button to an integer value and leaves the row around it to the base class.
 */
#include "NP_ParmColorPaletteMenu.h"

#include "PRM_Base.h"
#include "SI_ColorPaletteMenuButton.h"
#include "UI_Value.h"
#include "UT_CharString.h"

// The palette is kept as a plain pointer and handed to the button each time feels are made, so it
// must outlive this widget.
NP_ParmColorPaletteMenu::NP_ParmColorPaletteMenu(OP_Node *node, PRM_Base *parm, NP_State *state,
                                                 SI_ColorPaletteCache *palette)
    : NP_ParmUnary(node, parm, state), myPalette(palette)
{
}

NP_ParmColorPaletteMenu::~NP_ParmColorPaletteMenu() = default;

UI_Feel *
NP_ParmColorPaletteMenu::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    UT_CharString label;
    getParmLabel(label);
    auto *button = new SI_ColorPaletteMenuButton(myPalette);
    // The value comes after the button, which shows its colour from then.
    setUIValue(new UI_Value(0));
    button->setValue(getUIValue());
    UI_Feel *top = buildValueRow(button, label.buffer(), column, owner, flat, noAligned);
    return top;
}
