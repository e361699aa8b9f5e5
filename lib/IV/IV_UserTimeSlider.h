#ifndef IV_UserTimeSlider_h
#define IV_UserTimeSlider_h

#include "SI_UserTimeSlider.h"

class IV_State;

// The flipbook's time slider: with Shift held at the press a dragged time
// snaps to the play step from the press time, with Ctrl into the cached
// spans (the ranges the slider shows), with both to a step inside them.
class IV_UserTimeSlider : public SI_UserTimeSlider
{
public:
    explicit IV_UserTimeSlider(IV_State *state);
    ~IV_UserTimeSlider() override;

    // A press records the time and the keys held.
    bool track(RE_Event &event, int reason) override;
    float adjustValue(float v) override;

    // As a press would: the time and keys the drag snaps by.
    void setPress(float time, bool ctrl, bool shift);

private:
    IV_State *myState;
    float myPressTime = 0.0f;
    bool myCtrl = false;
    bool myShift = false;
};

#endif
