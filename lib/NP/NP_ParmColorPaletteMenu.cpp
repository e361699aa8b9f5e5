#include "NP_ParmColorPaletteMenu.h"

#include "NP_AlignedContainer.h"
#include "PRM_Base.h"
#include "SI_ColorPaletteMenuButton.h"
#include "UI_Container.h"
#include "UI_Value.h"
#include "UT_CharString.h"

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
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(top, row, aligned, label.buffer(), column, owner, flat, noAligned);
    if (!row)
        return nullptr;
    auto *button = new SI_ColorPaletteMenuButton(myPalette);
    setHelp(button);
    row->addChild(button);
    if (aligned)
    {
        addAnimateControls(aligned, false);
        aligned->setNaturalSize();
        row->addChild(aligned);
    }
    // The value comes after the button, which shows its colour from then.
    setUIValue(new UI_Value(0));
    button->setValue(getUIValue());
    setTopFeel(top);
    showValue();
    if (getParm())
        setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return top;
}
