#ifndef UI_SliderInfinite_h
#define UI_SliderInfinite_h

#include "UI_Feel.h"

class UI_Event;

// A jog slider: an endless strip that, when dragged with the left or the
// middle button, moves its value by the distance the pointer moved (the
// plane follows the pointer), and with Ctrl held changes the scale value
// instead, sweeping the scale's range over at most 100 pixels.
class UI_SliderInfinite : public UI_Feel
{
public:
    UI_SliderInfinite(bool vertical, LO_Look *look, int width, int height);
    ~UI_SliderInfinite() override;

    void interestDeleted(UI_Object *deleted) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void middlePress(RE_Event &event) override;
    void middleDrag(RE_Event &event) override;
    void middleRelease(RE_Event &event) override;
    void draw(RE_Render &r) override;

    // Redraws the feel when the scale value changes.
    virtual void scaleChanged(UI_Event *event);

    void setScaleValue(UI_Value *value);
    UI_Value *getScaleValue() const { return myScaleValue; }
    bool isVertical() const { return myVertical; }
    bool isScaling() const { return myScaling; }

private:
    // Moves the value (or the scale) by the motion since the last event;
    // announces at every change and always at the release.
    void update(RE_Event &event, int reason);
    int axisOf(const RE_Event &event) const;
    void onScale(UI_Event *event) { scaleChanged(event); }

    UI_Value *myScaleValue = nullptr;
    int myLastPos = 0;
    bool myVertical;
    bool myScaling = false;
};

#endif
