#ifndef PREFUI_EditMenu_h
#define PREFUI_EditMenu_h

#include "PREFUI_EditBase.h"

class SI_DynMenuList;
class SI_OptionMenuButton;

// A value editor that is one option menu (with an optional label beside
// it): the row's text chooses an item, and choosing an item writes that
// item's text back. Subclasses say how texts and items correspond.
class PREFUI_EditMenu : public PREFUI_EditBase
{
public:
    // Takes the menu; the label may be null.
    PREFUI_EditMenu(SI_DynMenuList *menu, const char *label);
    ~PREFUI_EditMenu() override;

    void edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text) override;

    // The menu's value: the chosen item.
    SI_DynMenuList &getMenu() { return *myMenu; }
    SI_OptionMenuButton *getButton() const { return myButton; }

protected:
    // The item a text shows; false leaves the menu as it is.
    virtual bool itemOf(const char *text, int &item) const = 0;
    // The text an item writes.
    virtual const char *textOf(int item) const = 0;

private:
    void itemChosen(UI_Event *event);

    SI_DynMenuList *myMenu;
    SI_OptionMenuButton *myButton;
};

#endif
