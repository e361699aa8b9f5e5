/*
 * Puts a numeric text field and a slider button on one shared value, so a drag and a typed number
 * both act on it. The constructor gives the button its range and value first, then hands it to the
 * base class as its slider.
 */
#include "SI_ValueSliderButton.h"

#include "SI_Looks.h"
#include "UI_SliderButton.h"
#include "UI_TextEdit.h"

SI_ValueSliderButton::SI_ValueSliderButton(const char *label, UI_Value *labelGroup,
                                           LO_Look *look, UI_Value *value, int width,
                                           float min, float max, bool clamp)
    : SI_SliderText(label, labelGroup, value, width, clamp),
      myButton(
          new UI_SliderButton(true, look ? look : SI_Looks::lookOf(SI_Looks::SLIDER_BUTTON), 0, 0))
{
    myButton->setRange(min, max);
    myButton->setValue(value);
    // Without a slider area the button keeps its own stretch and layout settings.
    if (getSliderArea())
    {
        myButton->setStretchVertical(true);
        myButton->setLayoutNatural(false, true);
    }
    getTextField()->setStretchHorizontal(true);
    getTextField()->setStretchVertical(true);
    setSlider(myButton);
    addPiece(myButton);
    setValue(value);
}

SI_ValueSliderButton::~SI_ValueSliderButton() = default;
