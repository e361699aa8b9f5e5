/*
 * Puts a numeric text field into the slider base and binds it to the value. A newly attached value
 * reaches the field first, then the base, which passes it to the slider and handles clamping.
 */
#include "SI_SliderText.h"

#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_TextEdit.h"

#include <string>

SI_SliderText::SI_SliderText(const char *label, UI_Value *labelGroup, UI_Value *value,
                             int width, bool clamp)
    : SI_SliderBase(label, labelGroup, width, clamp),
      myField(new UI_TextEdit(2, false, 1, SI_Looks::lookOf(SI_Looks::VALUE_FIELD), 0, 0))
{
    myField->setStretchVertical(true);
    // Its messages name it by the slider's label, without the colon that
    // ends a label such as "R:".
    std::string name = label ? label : "";
    // Trailing colons and spaces go in any order, so "R: " becomes "R"; a null label or one of
    // colons alone gives an empty name.
    while (!name.empty() && (name.back() == ':' || name.back() == ' '))
        name.pop_back();
    myField->setFieldName(name.c_str());
    myField->setValue(value);
    addPiece(myField);
}

SI_SliderText::~SI_SliderText() = default;

void
SI_SliderText::valueChanged(int reason)
{
    if (reason == UI_VALUE_NEW)
        myField->setValue(getValue());
    SI_SliderBase::valueChanged(reason);
}

void
SI_SliderText::setInputType(int type)
{
    myField->setInputType(type);
}

void
SI_SliderText::setShowInfinityAsDashes(bool on)
{
    myField->setShowInfinityAsDashes(on);
}
