#include "UI_Feel.h"

UI_Feel::UI_Feel() = default;

UI_Feel::~UI_Feel() = default;

void
UI_Feel::getHotKeyContexts(std::vector<UT_CharString> &list) const
{
    if (myParent)
        myParent->getHotKeyContexts(list);
}
