/*
 * Supplies the menu base with a two-item list and the conversions between a preference's text and
 * an item number, both delegated to PREFUI_Text.
 */
#include "PREFUI_EditBool.h"

#include "PREFUI_Text.h"
#include "SI_DynMenuList.h"

namespace {

// The two items: "Value is OFF" (0), "Value is ON" (1).
class prefui_BoolMenuList : public SI_DynMenuList
{
public:
    int getNumItems() override { return 2; }
    const char *getItemLabel(int index) override
    {
        // An index other than 0 or 1 has no label and gives null.
        return index == 0 || index == 1 ? PREFUI_Text::boolLabel(index) : nullptr;
    }
};

} // namespace

PREFUI_EditBool::PREFUI_EditBool() : PREFUI_EditMenu(new prefui_BoolMenuList, nullptr)
{
}

bool
PREFUI_EditBool::itemOf(const char *text, int &item) const
{
    return PREFUI_Text::parseBool(text, item);
}

const char *
PREFUI_EditBool::textOf(int item) const
{
    return PREFUI_Text::boolText(item);
}
