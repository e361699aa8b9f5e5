#ifndef SI_SliderBase_h
#define SI_SliderBase_h

#include "SI_Container.h"

class UI_Event;
class UI_SliderRange;
class UI_Value;
class UI_Vector;

// The base of the standard sliders: an optional label, then the slider
// area that holds the field and slider feel of a subclass, with the value
// kept inside the slider's range when the clamp flag is set. Without a
// label the pieces sit in the container itself, which then has the
// complex-widget frame; with one the label and a framed slider area stand
// side by side.
class SI_SliderBase : public SI_Container
{
public:
    // A null or empty label makes none; a width group (may be null) lines
    // the label up with the labels of the same group. The width is the
    // container's (0: natural); its height is always natural.
    SI_SliderBase(const char *label, UI_Value *labelGroup, int width, bool clamp);
    ~SI_SliderBase() override;

    // A newly attached value goes to the slider as well; a final, drag or
    // press change is clamped.
    void valueChanged(int reason) override;
    // Forgets a deleted range vector.
    void interestDeleted(UI_Object *deleted) override;

    // The slider's interval, then the clamp.
    virtual void setRange(float min, float max);
    // The slider follows the vector's two elements; the value is clamped
    // now and at every change of the vector.
    virtual void setRangeValue(UI_Vector *range);

    UI_Feel *getLabel() const { return myLabel; }
    UI_SliderRange *getSlider() const { return mySlider; }
    // Null without a label.
    SI_Container *getSliderArea() const { return myArea; }
    bool isClamping() const { return myClamp; }

    // The digits a track shows for a range over so many pixels: from the
    // value a pixel stands for, at most 8, 0 for an empty or non-finite
    // range.
    static int decimalsFor(float min, float max, int pixels);

protected:
    // Into the slider area, or the container without one.
    void addPiece(UI_Feel *piece);
    // The slider feel the clamp and the range apply to.
    void setSlider(UI_SliderRange *slider) { mySlider = slider; }
    // Sets a float outside the slider's interval to the nearer end and
    // announces it; only with the clamp flag, a value and a slider.
    void clamp();

private:
    void onRangeVector(UI_Event *event);

    UI_Feel *myLabel = nullptr;
    UI_SliderRange *mySlider = nullptr;
    SI_Container *myArea = nullptr;
    bool myClamp;
    UI_Vector *myRangeVector = nullptr;
};

#endif
