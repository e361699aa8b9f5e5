#ifndef SI_ValueSliderButton_h
#define SI_ValueSliderButton_h

#include "SI_SliderText.h"

class LO_Look;
class UI_SliderButton;

// A label, a numeric field and a slider button beside it: dragging up or
// down on the button changes the value.
class SI_ValueSliderButton : public SI_SliderText
{
public:
    // A null look is the theme's shared slider-button look.
    SI_ValueSliderButton(const char *label, UI_Value *labelGroup, LO_Look *buttonLook,
                         UI_Value *value, int width, float min, float max, bool clamp);
    ~SI_ValueSliderButton() override;

    UI_SliderButton *getButton() const { return myButton; }

private:
    UI_SliderButton *myButton;
};

#endif
