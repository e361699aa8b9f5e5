#ifndef UI_ScrollValue_h
#define UI_ScrollValue_h

#include "UI_Value.h"

class UI_Vector;

// The model of scroll bars and sliders: a float position kept inside a
// range, a small and a large step, and the visible part of the whole.
class UI_ScrollValue : public UI_Value
{
public:
    // The range is [min(a, b), max(a, b)]; the position starts at 0.
    UI_ScrollValue(float smallStep, float largeStep, float a, float b);
    ~UI_ScrollValue() override;

    void setSteps(float small, float large) override;
    void getSteps(float &small, float &large) const;
    // A range within 0.00001 of the current one at both ends changes
    // nothing; any other is stored (not announced) and the position
    // constrained.
    void setRange(float a, float b) override;
    void getRange(float &low, float &high) const override;
    void constrainValue() override;
    // 0 and 1 add and take the small step, 2 and 3 the large one. True when
    // the position moved by 0.00001 or more. Announces nothing.
    bool step(int direction) override;

    // The range, for feels that listen to it.
    UI_Vector *getRangeValue() const { return myRange; }
    // Announces the range to its observers, then the scroll value's change
    // of range.
    void rangeChanged(UI_Object *source);

    float getProportion() const;
    UI_Value *getProportionValue() const { return myProportion; }
    // Sets and announces the proportion unless it is already x.
    void setProportion(float x, UI_Object *source);

private:
    float mySmallStep;
    float myLargeStep;
    UI_Vector *myRange;
    UI_Value *myProportion;
};

#endif
