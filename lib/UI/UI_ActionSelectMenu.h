#ifndef UI_ActionSelectMenu_h
#define UI_ActionSelectMenu_h

#include "UI_Action.h"
#include "UT_CharString.h"

// select_menu: asks the receiver to choose the menu entry of a name. Text:
// select_menu {name}.
class UI_ActionSelectMenu : public UI_Action
{
public:
    explicit UI_ActionSelectMenu(int type);
    UI_ActionSelectMenu(const MSG_Address &sender, int type);
    ~UI_ActionSelectMenu() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    void setName(const char *name) { myName = name ? name : ""; }
    const char *getName() const { return myName.buffer() ? myName.buffer() : ""; }

private:
    UT_CharString myName;
};

#endif
