#ifndef PREFUI_EditUserTime_h
#define PREFUI_EditUserTime_h

#include "PREFUI_EditBase.h"

class SI_DynMenuList;
class SI_OptionMenuButton;

// "Time Display Style" and a menu of the styles; the style's name is
// written back, and an unknown text shows the first style.
class PREFUI_EditUserTime : public PREFUI_EditBase
{
public:
    PREFUI_EditUserTime();
    ~PREFUI_EditUserTime() override;

    void edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text) override;

    // The menu's value: the chosen item.
    SI_DynMenuList &getMenu() { return *myMenu; }
    SI_OptionMenuButton *getButton() const { return myButton; }

private:
    void itemChosen(UI_Event *event);

    SI_DynMenuList *myMenu;
    SI_OptionMenuButton *myButton;
};

#endif
