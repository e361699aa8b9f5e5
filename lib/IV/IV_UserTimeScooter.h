#ifndef IV_UserTimeScooter_h
#define IV_UserTimeScooter_h

#include "SI_UserTimeScooter.h"

class IV_State;
class LO_Look;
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

    // The five transport icons ("VCR/Step Reverse", "VCR/Play Reverse",
    // "VCR/Stop", "VCR/Play Forward", "VCR/Step Forward"), made once (look
    // kind 37) and marked shared so that buttons never delete them; false
    // when the icon catalogue lacks one. Made and deleted with the
    // flipbook strip's creator.
    static bool createVCRIcons();
    static void deleteVCRIcons();
    // The shared icon of the set, or null before createVCRIcons.
    static LO_Look *getVCRIcon(const char *iconSet);

private:
    UI_Vector *myTransport;
    UI_Value *myFit;
    UI_Button *myButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    UI_Button *myFitButton = nullptr;
    bool myStop[2] = {false, false};
};

#endif
