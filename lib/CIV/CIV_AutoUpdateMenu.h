#ifndef CIV_AutoUpdateMenu_h
#define CIV_AutoUpdateMenu_h

#include "SI_DynMenuList.h"

// The update modes as a menu: "Manual", "Automatic", "Continuous"; the
// item index is the mode.
class CIV_AutoUpdateMenu : public SI_DynMenuList
{
public:
    CIV_AutoUpdateMenu();
    ~CIV_AutoUpdateMenu() override;

    int getNumItems() override;
    const char *getItemLabel(int index) override;

    // A mode outside the table is refused.
    void setMode(int mode);
    // False when the menu holds no mode.
    bool getMode(int &mode);
};

#endif
