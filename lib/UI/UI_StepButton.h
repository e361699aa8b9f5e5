#ifndef UI_StepButton_h
#define UI_StepButton_h

#include "UI_Button.h"

// An auto-repeating arrow button that steps a ranged value up or down by
// its small step (its large step with Shift) and disables itself at the
// end of the range.
class UI_StepButton : public UI_Button
{
public:
    enum Direction
    {
        SMALL_UP = 0,
        SMALL_DOWN = 1,
        LARGE_UP = 2,
        LARGE_DOWN = 3
    };

    UI_StepButton(LO_Look *look, int direction, int width, int height);
    ~UI_StepButton() override;

    // Follows the value to the ends of its range.
    void valueChanged(int reason) override;
    void buttonPressed(RE_Event &event) override;
    // Steps the value at each firing instead of setting it.
    void setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason) override;

    int getDirection() const { return myDirection; }

private:
    // Enabled while the parent is and the value can still move this way.
    void updateEnabled();

    int myDirection;
    bool myStepped = false;
};

#endif
