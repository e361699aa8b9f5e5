#ifndef NP_EyeDropper_h
#define NP_EyeDropper_h

#include "SI_IconButton.h"

class NP_ParmEyeDropperMenu;

// The eye-dropper button of the colour widgets: a click starts a colour
// pick on the receiving feel (the colour widget's tree level) into the
// colour all eye droppers share, with the pick mode of the linked
// eye-dropper menu, or a scrub by the colour flags without one. The
// button stays drawn pressed until the receiving widget ends the pick.
class NP_EyeDropper : public SI_IconButton
{
public:
    NP_EyeDropper(UI_Feel *receiver, NP_ParmEyeDropperMenu *menu);
    ~NP_EyeDropper() override;

    void leftRelease(RE_Event &event) override;

    // The shared colour's pick style and mode for this button now.
    void setPickSettings();
    // The pick ended: the button is drawn released.
    void release();

    UI_Feel *getReceiver() const { return myReceiver; }
    NP_ParmEyeDropperMenu *getMenu() const { return myMenu; }

private:
    UI_Feel *myReceiver;
    NP_ParmEyeDropperMenu *myMenu;
};

#endif
