#ifndef IV_UserTimeScooter_h
#define IV_UserTimeScooter_h

#include "SI_UserTimeScooter.h"

class IV_State;
class UI_Button;
class UI_Value;
class UI_Vector;

// The flipbook's scooter: the time scooter with the transport buttons
// around it (step and play backward before, play and step forward after)
// and a "Fit Range" button, over the strip's values; its slider snaps
// (IV_UserTimeSlider).
class IV_UserTimeScooter : public SI_UserTimeScooter
{
public:
    // The values stay the caller's: the four transport elements and the
    // fit value.
    IV_UserTimeScooter(IV_State *state, UI_Vector *transport, UI_Value *fit);
    ~IV_UserTimeScooter() override;

    void buildRow() override;

    // The transport buttons in the order of the elements; null before the
    // build.
    UI_Button *getTransportButton(int index) const;
    UI_Button *getFitButton() const { return myFitButton; }

    // The play buttons show "VCR/Stop" while their direction plays; true
    // when an icon changed (the scooter is then refreshed).
    bool showPlayMode(int mode);
    // Whether the play button of the element shows "VCR/Stop".
    bool isShowingStop(int index) const
    {
        return index == 1 || index == 2 ? myStop[index - 1] : false;
    }

private:
    UI_Vector *myTransport;
    UI_Value *myFit;
    UI_Button *myButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    UI_Button *myFitButton = nullptr;
    bool myStop[2] = {false, false};
};

#endif
