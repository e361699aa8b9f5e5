/*
 * Supplies the time display styles to the generic menu editor: a menu list that reads its labels
 * from PREFUI_Text, and the two conversions between a style's index and its stored text.
 */
#include "PREFUI_EditUserTime.h"

#include "PREFUI_Text.h"
#include "SI_DynMenuList.h"

namespace {

// The four time display styles by their labels ("Frames", ...).
class prefui_UserTimeMenuList : public SI_DynMenuList
{
public:
    int getNumItems() override { return 4; }
    const char *getItemLabel(int index) override
    {
        return index >= 0 && index < 4 ? PREFUI_Text::userTimeLabel(index) : nullptr;
    }
};

} // namespace

PREFUI_EditUserTime::PREFUI_EditUserTime()
    : PREFUI_EditMenu(new prefui_UserTimeMenuList, "Time Display Style")
{
}

bool
PREFUI_EditUserTime::itemOf(const char *text, int &item) const
{
    item = PREFUI_Text::parseUserTime(text);
    // Each text maps to some item, so the menu is set for every row.
    return true;
}

const char *
PREFUI_EditUserTime::textOf(int item) const
{
    return PREFUI_Text::userTimeText(item);
}
