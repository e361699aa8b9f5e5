#ifndef SI_TextEditSelect_h
#define SI_TextEditSelect_h

#include "SI_TextEditField.h"

class SI_DynMenuList;
class SI_MenuButton;
class UI_Event;

// An entry field with a menu button at its right. The menu offers a list
// the caller gives, or (without one) the texts committed in the field
// before; choosing an item puts its label into the field's value, which
// is announced with reason 1.
class SI_TextEditSelect : public SI_TextEditField
{
public:
    // A history list is made when menuList is null. A history list is
    // the field's, also when the caller gave it; another list stays the
    // caller's.
    SI_TextEditSelect(const char *label, SI_DynMenuList *menuList, int inputType, int width = 0,
                      int height = 0, int labelWidth = 0);
    ~SI_TextEditSelect() override;

    // A value attached to the field (reason 5) goes to the text edit as
    // well; a committed edit (reason 1) joins the history.
    void valueChanged(int reason) override;
    // Forgets a menu list deleted before the field.
    void interestDeleted(UI_Object *deleted) override;
    // The field's size widened by the menu button, and at least as tall.
    void getNaturalSize(int &width, int &height) override;

    // Adds the text to a history list; nothing with another list.
    void addToHistory(const char *text);
    SI_DynMenuList *getMenuList() const { return myMenuList; }
    SI_MenuButton *getMenuButton() const { return myMenuButton; }

private:
    void menuItemChosen(UI_Event *event);

    SI_MenuButton *myMenuButton = nullptr;
    SI_DynMenuList *myMenuList = nullptr;
};

#endif
