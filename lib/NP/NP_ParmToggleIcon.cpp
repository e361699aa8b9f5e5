#include "NP_ParmToggleIcon.h"

#include "NP_AlignedContainer.h"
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
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(top, row, aligned, nullptr, column, owner, flat, noAligned);
    if (!row)
        return nullptr;
    UT_CharString icon;
    if (getDecl())
        icon = getDecl()->getLabel().length() ? getDecl()->getLabel() : getDecl()->getName();
    auto *button =
        new SI_IconButton(icon.buffer() ? icon.buffer() : "", nullptr, UI_Button::TOGGLE, 8, 0,
                          0, 0, 0);
    button->setValue(getUIValue());
    setHelp(button);
    row->addChild(button);
    if (aligned)
    {
        addAnimateControls(aligned, false);
        aligned->setNaturalSize();
        row->addChild(aligned);
    }
    setTopFeel(top);
    showValue();
    if (getParm())
        setEnabled(getParm()->hasFlag(PRM_Base::FLAG_ENABLED));
    return top;
}
