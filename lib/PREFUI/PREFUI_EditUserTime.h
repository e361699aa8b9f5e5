#ifndef PREFUI_EditUserTime_h
#define PREFUI_EditUserTime_h

#include "PREFUI_EditMenu.h"

// "Time Display Style" and a menu of the four styles; the style's name is
// written back, and an unknown text shows the first style.
class PREFUI_EditUserTime : public PREFUI_EditMenu
{
public:
    PREFUI_EditUserTime();

protected:
    bool itemOf(const char *text, int &item) const override;
    const char *textOf(int item) const override;
};

#endif
