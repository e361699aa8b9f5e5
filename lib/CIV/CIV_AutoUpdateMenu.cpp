#include "CIV_AutoUpdateMenu.h"

#include "CIV_UpdateMode.h"

CIV_AutoUpdateMenu::CIV_AutoUpdateMenu() = default;

CIV_AutoUpdateMenu::~CIV_AutoUpdateMenu() = default;

int
CIV_AutoUpdateMenu::getNumItems()
{
    return CIV_UpdateMode::NUM_MODES;
}

const char *
CIV_AutoUpdateMenu::getItemLabel(int index)
{
    return CIV_UpdateMode::getLabel(index);
}

void
CIV_AutoUpdateMenu::setMode(int mode)
{
    if (CIV_UpdateMode::isValid(mode))
        setInt(mode);
}

bool
CIV_AutoUpdateMenu::getMode(int &mode)
{
    if (!CIV_UpdateMode::isValid(getInt()))
        return false;
    mode = getInt();
    return true;
}
