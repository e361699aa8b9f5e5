#ifndef si_DynMenuButton_h
#define si_DynMenuButton_h

#include "SI_Button.h"

class SI_MenuStrip;

// The item a menu strip makes for a label of its dynamic menu list.
// Choosing it sets the list to the item's position (announced with reason
// 1 from the strip) and runs the item's command; it keeps no value of its
// own.
class si_DynMenuButton : public SI_Button
{
public:
    si_DynMenuButton(SI_MenuStrip *strip, const char *label);
    ~si_DynMenuButton() override;

    void setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason) override;

    SI_MenuStrip *getMenuStrip() const { return myMenuStrip; }

private:
    SI_MenuStrip *myMenuStrip;
};

#endif
