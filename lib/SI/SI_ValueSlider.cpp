/*
 * Joins a slider to the label and field of SI_SliderText, with both working on one value. Whatever
 * can alter the range, the input type or the width runs the base class's part first and then
 * updateDecimals and updateKnob, which derive the track's digits and the knob's size from the new
 * state.
 */
#include "SI_ValueSlider.h"

#include "LO_GrooveThumb.h"
#include "LO_Range.h"
#include "SI_Looks.h"
#include "UI_Slider.h"
#include "UI_TextEdit.h"

namespace {

// The knob's share of the track and the length of a grooved knob.
constexpr int theKnobPixels = 13;

} // namespace

SI_ValueSlider::SI_ValueSlider(const char *label, UI_Value *labelGroup, LO_Look *sliderLook,
                               UI_Value *value, int width, float min, float max, bool clamp)
    : SI_SliderText(label, labelGroup, value, width, clamp),
      mySliderFeel(
          new UI_Slider(false, sliderLook ? sliderLook : SI_Looks::lookOf(SI_Looks::SLIDER), 0, 0))
{
    mySliderFeel->setStretchHorizontal(true);
    mySliderFeel->setStretchVertical(true);
    mySliderFeel->setRange(min, max);
    // One look serves as both knob looks. It is set before updateKnob runs below, because that
    // method reads the looks back from the slider.
    LO_Look *knob = SI_Looks::lookOf(SI_Looks::THUMB);
    mySliderFeel->setKnobLooks(knob, knob);
    mySliderFeel->setValue(value);
    mySliderFeel->setFixedKnob(true);
    mySliderFeel->setJumpToClick(true);
    setSlider(mySliderFeel);
    addPiece(mySliderFeel);
    setValue(value);
    updateDecimals();
    updateKnob();
}

SI_ValueSlider::~SI_ValueSlider() = default;

void
SI_ValueSlider::layout()
{
    if (isLayoutValid())
        return;
    SI_SliderText::layout();
    updateDecimals();
    updateKnob();
}

void
SI_ValueSlider::setRange(float min, float max)
{
    SI_SliderText::setRange(min, max);
    updateDecimals();
    updateKnob();
}

void
SI_ValueSlider::setRangeValue(UI_Vector *range)
{
    SI_SliderText::setRangeValue(range);
    updateDecimals();
    updateKnob();
}

void
SI_ValueSlider::setInputType(int type)
{
    SI_SliderText::setInputType(type);
    updateDecimals();
    updateKnob();
}

void
SI_ValueSlider::rangeChanged()
{
    // The clamp comes first, then the track and knob are brought up to the new interval.
    clamp();
    updateDecimals();
    updateKnob();
}

void
SI_ValueSlider::updateDecimals()
{
    const int width = mySliderFeel->getRequestedWidth();
    auto *range = dynamic_cast<LO_Range *>(mySliderFeel->getLook());
    // A look without range labels has no decimals to set, and before the slider has a width there
    // are no pixels to derive them from.
    if (!range || width < 1)
        return;
    int decimals = 0;
    if (getTextField()->getInputType() == 2)
    {
        float min, max;
        mySliderFeel->getRange(min, max);
        decimals = decimalsFor(min, max, width);
    }
    range->setDecimals(decimals);
}

void
SI_ValueSlider::updateKnob()
{
    const int width = mySliderFeel->getRequestedWidth();
    // The size is a fraction of the track, so the knob stays 13 pixels long at any width: 13 / 260
    // gives 0.05. The test also keeps a width of 0 out of the division.
    if (width >= 1)
        mySliderFeel->setKnobSize(float(theKnobPixels) / float(width));
    const bool rangeTrack = dynamic_cast<LO_Range *>(mySliderFeel->getLook()) != nullptr;
    for (LO_Look *knob : {mySliderFeel->getKnobLook(), mySliderFeel->getKnobAlternateLook()})
        if (auto *thumb = dynamic_cast<LO_GrooveThumb *>(knob))
            thumb->setHeight(rangeTrack ? theKnobPixels : 0);
}
