#include "NP_ParmToggle.h"

#include "NP_AlignedContainer.h"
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
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(top, row, aligned, label.buffer(), column, owner, flat, noAligned);
    if (!row)
        return nullptr;
    auto *button = new SI_Button("", UI_Button::TOGGLE, 9, 0, 0, 0, 0, 0);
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
