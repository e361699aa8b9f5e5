#ifndef UI_SliderButton_h
#define UI_SliderButton_h

#include "UI_SliderRange.h"

// A button with no track: pressing it and dragging changes the value in
// proportion to the distance moved, a two-hundredth of the range (at most
// one unit) per pixel, wherever the pointer goes.
class UI_SliderButton : public UI_SliderRange
{
public:
    UI_SliderButton(bool vertical, LO_Look *look, int width, int height);
    ~UI_SliderButton() override;

    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;

private:
    // Writes and announces the value for the pointer's distance from the
    // press; every motion writes.
    void update(RE_Event &event, int reason);

    int myPressPos = 0;
    float myPressValue = 1.0f;
    bool myCursorPushed = false;
};

#endif
