/*
 * Lays out a field, a slider and a field in a row and spreads one attached vector over them. The
 * constructor makes the parts and then attaches the value, which reaches them through
 * valueChanged. From there the slider holds the vector, each field holds one element, and edits go
 * to those directly rather than through this control. Both range setters act on the slider's
 * limits and leave the chosen bounds alone.
 */
#include "SI_Range.h"

#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Range.h"
#include "UI_TextEdit.h"
#include "UI_Vector.h"

namespace {

SI_TextEditField *
makeField()
{
    auto *field = new SI_TextEditField(nullptr, nullptr, 2, SI_Looks::VALUE_FIELD);
    field->setStretchVertical(true);
    field->setStretchHorizontal(false);
    return field;
}

} // namespace

SI_Range::SI_Range(UI_Value *value, LO_Look *sliderLook, float lowLimit, float highLimit)
    : SI_Container(true, SI_Looks::COMPLEX_WIDGET,
                   new UI_LayoutHorizontal(UI_Layout::FILL, 0, 1, 0, false))
{
    mySlider =
        new UI_Range(false, sliderLook ? sliderLook : SI_Looks::lookOf(SI_Looks::RANGE), 0, 0);
    mySlider->setRange(lowLimit, highLimit);
    mySlider->setStretchHorizontal(true);
    mySlider->setStretchVertical(true);
    mySlider->setValue(value);
    // The caller's look draws a separator between the knobs; the theme's
    // range look draws its own bar.
    LO_Look *knob = SI_Looks::lookOf(SI_Looks::THUMB);
    mySlider->setLooks(knob, sliderLook ? SI_Looks::lookOf(SI_Looks::SEPARATOR_H) : nullptr, knob,
                       nullptr, nullptr, nullptr);
    myLow = makeField();
    myHigh = makeField();
    addChild(myLow);
    addChild(mySlider);
    addChild(myHigh);
    // Attached last because valueChanged ignores a new value until all three part pointers are
    // set.
    setValue(value);
}

SI_Range::~SI_Range()
{
    // The children go with the container.
    mySlider = nullptr;
    myLow = nullptr;
    myHigh = nullptr;
}

void
SI_Range::valueChanged(int reason)
{
    // The setValue(nullptr) below reports a new value too; without myReleasing that nested call
    // would pass null on to the parts that were just bound.
    if (reason == UI_VALUE_NEW && !myReleasing && mySlider && myLow && myHigh)
    {
        UI_Value *value = getValue();
        mySlider->setValue(value);
        // A null value fails this cast as well, so detaching the value also clears both fields.
        if (auto *vector = dynamic_cast<UI_Vector *>(value))
        {
            myLow->setValue(vector->getElement(0));
            myHigh->setValue(vector->getElement(1));
            // The parts hold the vector from now on.
            myReleasing = true;
            setValue(nullptr);
            myReleasing = false;
        }
        else
        {
            // The fields' edits let go of elements they held before.
            myLow->getTextEdit()->setValue(nullptr);
            myHigh->getTextEdit()->setValue(nullptr);
        }
    }
    SI_Container::valueChanged(reason);
}

void
SI_Range::setRange(float lowLimit, float highLimit)
{
    mySlider->setRange(lowLimit, highLimit);
}

void
SI_Range::setRangeValue(UI_Vector *range)
{
    mySlider->setRangeValue(range);
}
