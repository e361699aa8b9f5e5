/*
 * Maps the inherited menu integer to three modes, whose numbers also index the labels.
 */
#include "IV_ROIMenu.h"

IV_ROIMenu::~IV_ROIMenu() = default;

const char *
IV_ROIMenu::getItemLabel(int index)
{
    static const char *const theLabels[] = {"Off", "Active", "Edit"};
    return index >= 0 && index < 3 ? theLabels[index] : nullptr;
}

void
IV_ROIMenu::setMode(int mode)
{
    if (mode < 0 || mode > 2 || mode == getInt())
        return;
    // Stored before the announcement, so listeners can already read the new mode.
    setInt(mode);
    changed(nullptr, 0);
}

int
IV_ROIMenu::getMode() const
{
    const int mode = getInt();
    // A stored integer out of range, say 5, reads as Off.
    return mode >= 0 && mode < 3 ? mode : 0;
}
