#ifndef NP_SwitcherMenu_h
#define NP_SwitcherMenu_h

#include "NP_List.h"

class NP_parmListChoices;
class UI_Switcher;

// A static list shown as an option menu over one page per entry; the
// choice is the panel's own and is not stored in the node.
class NP_SwitcherMenu : public NP_List
{
public:
    using NP_List::NP_List;
    ~NP_SwitcherMenu() override;

    // One child per member, and per sub-member of a member that is a list.
    void initialize() override;
    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_SwitcherMenu"; }

    UI_Switcher *getSwitcher() const { return mySwitcher; }
    NP_parmListChoices *getChoices() const { return myChoices; }

private:
    UI_Switcher *mySwitcher = nullptr;
    NP_parmListChoices *myChoices = nullptr;
};

#endif
