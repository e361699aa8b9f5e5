#ifndef SI_ValueSlider_h
#define SI_ValueSlider_h

#include "SI_SliderText.h"

class LO_Look;
class UI_Slider;

// A label, a numeric field and a horizontal slider over one value. While
// the field takes floats a range track labels its ends with the digits one
// pixel of the range needs; the knob takes 13 pixels of the track.
class SI_ValueSlider : public SI_SliderText
{
public:
    // A null look is a new slider look of the theme.
    SI_ValueSlider(const char *label, UI_Value *labelGroup, LO_Look *sliderLook,
                   UI_Value *value, int width, float min, float max, bool clamp);
    ~SI_ValueSlider() override;

    // The container's layout, then the decimals and knob for the slider's
    // new width.
    void layout() override;
    void setRange(float min, float max) override;
    void setRangeValue(UI_Vector *range) override;
    void setInputType(int type) override;
    // The clamp, the decimals and the knob after a change of the interval.
    virtual void rangeChanged();

    UI_Slider *getSliderFeel() const { return mySliderFeel; }

private:
    void updateDecimals();
    void updateKnob();

    UI_Slider *mySliderFeel;
};

#endif
