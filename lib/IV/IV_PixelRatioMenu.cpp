/*
 * Supplies the labels of a three-item menu and keeps modes within 0 to 2, with a null label for an
 * index outside that range.
 */
#include "IV_PixelRatioMenu.h"

IV_PixelRatioMenu::~IV_PixelRatioMenu() = default;

const char *
IV_PixelRatioMenu::getItemLabel(int index)
{
    static const char *const theLabels[] = {"Off", "Cheap", "Accurate"};
    return index >= 0 && index < 3 ? theLabels[index] : nullptr;
}

void
IV_PixelRatioMenu::setMode(int mode)
{
    if (mode >= 0 && mode < 3)
        setInt(mode);
}

int
IV_PixelRatioMenu::getMode() const
{
    const int mode = getInt();
    return mode >= 0 && mode < 3 ? mode : 0;
}
