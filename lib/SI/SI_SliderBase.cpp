/*
 * Joins an optional label and a slider area, and keeps the attached value inside the slider's
 * interval. A subclass registers its feel with setSlider() and places it with addPiece(); until
 * then ranges and clamping have no slider to work on. Value changes, range changes and changes of
 * a range vector all end in clamp().
 */
#include "SI_SliderBase.h"

#include "SI_AlignedLabel.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_SliderRange.h"
#include "UI_Value.h"
#include "UI_Vector.h"

#include <cmath>

namespace {

bool
hasText(const char *label)
{
    return label && *label;
}

} // namespace

SI_SliderBase::SI_SliderBase(const char *label, UI_Value *labelGroup, int width, bool clamp)
    : SI_Container(true, hasText(label) ? SI_Looks::NONE : SI_Looks::COMPLEX_WIDGET,
                   new UI_LayoutHorizontal(UI_Layout::FILL, 0, hasText(label) ? 2 : 1, 0,
                                           false)),
      myClamp(clamp)
{
    setSize(width, 0);
    setNatural(width == 0, true);
    if (!hasText(label))
        return;
    if (labelGroup)
        myLabel = new SI_AlignedLabel(label, labelGroup, SI_Looks::LABEL);
    else
        myLabel = new SI_Label(label, SI_Looks::LABEL);
    myArea = new SI_Container(true, SI_Looks::COMPLEX_WIDGET,
                              new UI_LayoutHorizontal(UI_Layout::FILL, 0, 1, 0, false));
    myArea->setStretchHorizontal(true);
    myArea->setStretchVertical(true);
    myArea->setLayoutNatural(true, false);
    addChild(myLabel);
    addChild(myArea);
}

SI_SliderBase::~SI_SliderBase()
{
    // The vector can outlive the container, so it must not keep it as a listener.
    if (myRangeVector)
        myRangeVector->removeInterest(this);
    myRangeVector = nullptr;
}

void
SI_SliderBase::interestDeleted(UI_Object *deleted)
{
    if (deleted && deleted == myRangeVector)
        myRangeVector = nullptr;
    SI_Container::interestDeleted(deleted);
}

void
SI_SliderBase::addPiece(UI_Feel *piece)
{
    if (myArea)
        myArea->addChild(piece);
    else
        addChild(piece);
}

void
SI_SliderBase::valueChanged(int reason)
{
    if (reason == UI_VALUE_NEW && mySlider)
        mySlider->setValue(getValue());
    if (reason == UI_VALUE_CHANGED || reason == UI_VALUE_ACTIVE || reason == UI_VALUE_START)
        clamp();
    UI_Feel::valueChanged(reason);
}

void
SI_SliderBase::setRange(float min, float max)
{
    if (mySlider)
        mySlider->setRange(min, max);
    clamp();
}

void
SI_SliderBase::setRangeValue(UI_Vector *range)
{
    if (mySlider)
        mySlider->setRangeValue(range);
    // The old vector is let go before the new one is taken, so the container follows one at a
    // time. Null just ends the following.
    if (myRangeVector)
        myRangeVector->removeInterest(this);
    myRangeVector = range;
    if (range)
        range->addInterest(this, static_cast<UI_EventMethod>(&SI_SliderBase::onRangeVector));
    clamp();
}

void
SI_SliderBase::onRangeVector(UI_Event *)
{
    clamp();
}

void
SI_SliderBase::clamp()
{
    UI_Value *value = getValue();
    if (!myClamp || !value || !mySlider)
        return;
    float min, max;
    // The vector itself: the slider may hear of its change after the
    // container does.
    if (UI_Vector *range = mySlider->getRangeValue())
    {
        min = range->getFloatElement(0);
        max = range->getFloatElement(1);
    }
    else
        mySlider->getRange(min, max);
    float v = value->getFloat();
    if (v < min)
        value->setFloat(min);
    else if (v > max)
        value->setFloat(max);
    else
        return;
    // The announcement may come back through valueChanged(), but the value then lies on an end of
    // the interval, so the second clamp() returns without announcing again.
    value->changed(this, UI_VALUE_CHANGED);
}

int
SI_SliderBase::decimalsFor(float min, float max, int pixels)
{
    const double span = double(max) - double(min);
    // The negated test also catches a span that is not a number. Doubles keep the difference of
    // two large floats from overflowing.
    if (pixels < 1 || !(span > 0.0) || !std::isfinite(span))
        return 0;
    const double e = std::log10(span / double(pixels));
    // Here a pixel stands for one unit or more, so whole numbers are enough.
    if (!std::isfinite(e) || e >= 0.0)
        return 0;
    // A range of 0 to 1 over 200 pixels gives 0.005 a pixel and e of about -2.3; floor(2.8) + 1
    // makes 3 digits.
    const double decimals = std::floor(0.5 - e) + 1.0;
    return decimals > 8.0 ? 8 : int(decimals);
}
