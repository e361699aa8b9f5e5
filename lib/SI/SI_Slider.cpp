/*
 * Adds a horizontal slider feel to the labelled slider base and keeps the digits on its track in
 * step with its range. Range changes go through the base first, which sets the feel and clamps the
 * value, and then to updateDecimals(), which reads the range back from the feel.
 */
#include "SI_Slider.h"

#include "LO_GrooveRange.h"
#include "SI_Looks.h"
#include "UI_Slider.h"

SI_Slider::SI_Slider(const char *label, UI_Value *labelGroup, LO_Look *sliderLook,
                     UI_Value *value, int width, float min, float max, bool showDecimals,
                     bool clamp)
    : SI_SliderBase(label, labelGroup, width, clamp),
      mySliderFeel(
          new UI_Slider(false, sliderLook ? sliderLook : SI_Looks::lookOf(SI_Looks::SLIDER), 0, 0)),
      myShowDecimals(showDecimals)
{
    mySliderFeel->setStretchHorizontal(true);
    mySliderFeel->setRange(min, max);
    LO_Look *knob = SI_Looks::lookOf(SI_Looks::THUMB);
    mySliderFeel->setKnobLooks(knob, knob);
    mySliderFeel->setFixedKnob(true);
    mySliderFeel->setJumpToClick(true);
    // The base must know the feel before the value is attached, since its clamp and its forwarding
    // of a new value do nothing without a slider.
    setSlider(mySliderFeel);
    mySliderFeel->setValue(value);
    addPiece(mySliderFeel);
    setValue(value);
    updateDecimals();
}

SI_Slider::~SI_Slider() = default;

void
SI_Slider::setRange(float min, float max)
{
    SI_SliderBase::setRange(min, max);
    updateDecimals();
}

void
SI_Slider::setRangeValue(UI_Vector *range)
{
    SI_SliderBase::setRangeValue(range);
    updateDecimals();
}

void
SI_Slider::rangeChanged()
{
    clamp();
    updateDecimals();
}

// The digits depend on pixels as well as range, so nothing is set while the slider has no width. A
// look that is not a grooved range is left alone.
void
SI_Slider::updateDecimals()
{
    const int width = mySliderFeel->getRequestedWidth();
    if (!myShowDecimals || width < 1)
        return;
    if (auto *groove = dynamic_cast<LO_GrooveRange *>(mySliderFeel->getLook()))
    {
        float min, max;
        mySliderFeel->getRange(min, max);
        groove->setDecimals(decimalsFor(min, max, width));
    }
}
