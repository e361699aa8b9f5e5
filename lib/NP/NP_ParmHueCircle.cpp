#include "NP_ParmHueCircle.h"

#include "NP_AlignedContainer.h"
#include "PRM_Base.h"
#include "SI_Container.h"
#include "SI_HueRotate.h"
#include "SI_TextEditField.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"
#include "UT_CharString.h"

NP_ParmHueCircle::~NP_ParmHueCircle() = default;

UI_Feel *
NP_ParmHueCircle::createFeels(int column, NP_Base *owner, bool flat, bool noAligned)
{
    setUIValue(new UI_Value(0.0f));
    UT_CharString label;
    getParmLabel(label);
    UI_Feel *top = nullptr;
    UI_Container *row = nullptr;
    NP_AlignedContainer *aligned = nullptr;
    buildRow(top, row, aligned, label.buffer(), column, owner, flat, noAligned);
    if (!row)
        return nullptr;
    auto *box = new SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 0, 0, false));
    auto *field = new SI_TextEditField(nullptr, nullptr, 2, 18);
    field->setValue(getUIValue());
    auto *circle = new SI_HueRotate(128, 128);
    circle->setValue(getUIValue());
    box->addChild(field);
    box->addChild(circle);
    setHelp(box);
    row->addChild(box);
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
