#ifndef SI_Slider_h
#define SI_Slider_h

#include "SI_SliderBase.h"

class LO_Look;
class UI_Slider;

// A labelled horizontal slider with a fixed knob that jumps to a click.
// With show decimals a grooved track labels its ends with as many digits
// as one pixel of the range needs.
class SI_Slider : public SI_SliderBase
{
public:
    // A null look is a new slider look of the theme; the value (may be
    // null) goes to the slider and the container.
    SI_Slider(const char *label, UI_Value *labelGroup, LO_Look *sliderLook, UI_Value *value,
              int width, float min, float max, bool showDecimals, bool clamp);
    ~SI_Slider() override;

    void setRange(float min, float max) override;
    void setRangeValue(UI_Vector *range) override;
    // The clamp and the decimals after a change of the interval.
    virtual void rangeChanged();

    UI_Slider *getSliderFeel() const { return mySliderFeel; }
    bool getShowDecimals() const { return myShowDecimals; }

private:
    void updateDecimals();

    UI_Slider *mySliderFeel;
    bool myShowDecimals;
};

#endif
