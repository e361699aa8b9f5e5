#ifndef SI_VCRController_h
#define SI_VCRController_h

#include "SI_ButtonStrip.h"

// The five transport buttons in a row: step back, play back, stop, play
// forward, step forward. The three play and stop toggles are one choice of
// the strip, so at most one is down. The controller runs nothing itself:
// its owner listens to the strip's value and to the buttons.
class SI_VCRController : public SI_ButtonStrip
{
public:
    enum Button
    {
        STEP_REVERSE = 0,
        PLAY_REVERSE = 1,
        STOP = 2,
        PLAY_FORWARD = 3,
        STEP_FORWARD = 4,
        NUM_BUTTONS = 5
    };

    SI_VCRController();
    ~SI_VCRController() override;
};

#endif
