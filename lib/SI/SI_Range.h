#ifndef SI_Range_h
#define SI_Range_h

#include "SI_Container.h"

class LO_Look;
class SI_TextEditField;
class UI_Range;
class UI_Vector;

// A low and a high bound of a sub-range of a fixed interval: a numeric
// field for the low end, a two-knob range slider and a field for the high
// end, side by side, over one two-element vector. The slider edits the
// vector and each field one element, so a change in any shows in all.
class SI_Range : public SI_Container
{
public:
    // A null look is a new range look of the theme (without the separator
    // the caller's look draws between the knobs); the limits are those of
    // the interval.
    SI_Range(UI_Value *value, LO_Look *sliderLook, float lowLimit, float highLimit);
    ~SI_Range() override;

    // A newly attached two-element vector goes to the slider and, element
    // by element, to the fields, and the control keeps none itself; any
    // other value goes to the slider alone and leaves the fields empty.
    void valueChanged(int reason) override;

    // The interval, not the chosen sub-range.
    void setRange(float lowLimit, float highLimit);
    // The interval follows the vector's two elements.
    void setRangeValue(UI_Vector *range);

    UI_Range *getSlider() const { return mySlider; }
    SI_TextEditField *getLowField() const { return myLow; }
    SI_TextEditField *getHighField() const { return myHigh; }

private:
    UI_Range *mySlider = nullptr;
    SI_TextEditField *myLow = nullptr;
    SI_TextEditField *myHigh = nullptr;
    bool myReleasing = false;
};

#endif
