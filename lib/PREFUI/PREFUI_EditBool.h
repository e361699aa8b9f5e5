#ifndef PREFUI_EditBool_h
#define PREFUI_EditBool_h

#include "PREFUI_EditBase.h"

class SI_DynMenuList;
class SI_OptionMenuButton;

// An on/off menu for boolean preferences. Every word of UTparseBool is read;
// only "on" and "off" are written.
class PREFUI_EditBool : public PREFUI_EditBase
{
public:
    PREFUI_EditBool();
    ~PREFUI_EditBool() override;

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
