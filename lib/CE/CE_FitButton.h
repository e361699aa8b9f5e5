#ifndef CE_FitButton_h
#define CE_FitButton_h

#include "SI_Button.h"

class CE_State;

// The "Fit" button in the corner of a curve work area: pressing it shows
// the whole of the shown curves with a margin of 5 % across and 10 % up; a
// flat curve is shown down to (or up to) 0.
class CE_FitButton : public SI_Button
{
public:
    explicit CE_FitButton(CE_State *state);
    ~CE_FitButton() override;

    void setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason) override;

    // The fit itself, without pressing the button.
    void fit();

private:
    CE_State *myState;
};

#endif
