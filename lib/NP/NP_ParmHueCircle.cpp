/*
 * Builds a value row whose text field and hue circle are bound to the same UI value, so no code
 * here has to copy between them.
 */
#include "NP_ParmHueCircle.h"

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
    // Made before the feels, since both fetch it through getUIValue to bind to it.
    setUIValue(new UI_Value(0.0f));
    UT_CharString label;
    getParmLabel(label);
    auto *box = new SI_Container(true, 0, new UI_LayoutHorizontal(5, 0, 0, 0, false));
    auto *field = new SI_TextEditField(nullptr, nullptr, 2, 18);
    field->setValue(getUIValue());
    auto *circle = new SI_HueRotate(128, 128);
    circle->setValue(getUIValue());
    box->addChild(field);
    box->addChild(circle);
    UI_Feel *top = buildValueRow(box, label.buffer(), column, owner, flat, noAligned);
    return top;
}
