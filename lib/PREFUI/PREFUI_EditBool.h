#ifndef PREFUI_EditBool_h
#define PREFUI_EditBool_h

#include "PREFUI_EditMenu.h"

// An on/off menu ("Value is OFF", "Value is ON") for boolean preferences.
// Every word of UTparseBool is read; only "on" and "off" are written.
class PREFUI_EditBool : public PREFUI_EditMenu
{
public:
    PREFUI_EditBool();

protected:
    bool itemOf(const char *text, int &item) const override;
    const char *textOf(int item) const override;
};

#endif
