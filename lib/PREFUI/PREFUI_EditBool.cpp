#include "PREFUI_EditBool.h"

#include "PREFUI_Text.h"
#include "SI_Looks.h"
#include "SI_OptionMenuButton.h"
#include "SI_DynMenuList.h"
#include "UI_Event.h"

// The two items of the on/off menu: "Value is OFF" (0), "Value is ON" (1).
namespace {

class PREFUI_BoolMenuList : public SI_DynMenuList
{
public:
    int getNumItems() override { return 2; }
    const char *getItemLabel(int index) override;
};

} // namespace

const char *
PREFUI_BoolMenuList::getItemLabel(int index)
{
    return index == 0 || index == 1 ? PREFUI_Text::boolLabel(index) : nullptr;
}

PREFUI_EditBool::PREFUI_EditBool()
    : myMenu(new PREFUI_BoolMenuList), myButton(new SI_OptionMenuButton(myMenu, SI_Looks::OPTION_MENU_BUTTON))
{
    addChild(myButton);
    myMenu->addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditBool::itemChosen));
}

PREFUI_EditBool::~PREFUI_EditBool()
{
    myMenu->removeInterest(this);
    // The menu button reads the menu while it goes: it goes first.
    removeAllChildren();
    delete myMenu;
}

void
PREFUI_EditBool::edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text)
{
    PREFUI_EditBase::edit(list, value, row, text);
    int item = 0;
    if (PREFUI_Text::parseBool(text, item))
    {
        myMenu->setInt(item);
        myMenu->changed(this, UI_VALUE_CHANGED);
    }
}

void
PREFUI_EditBool::itemChosen(UI_Event *event)
{
    if (isUserChange(event) && getList())
        setValueText(PREFUI_Text::boolText(myMenu->getInt()));
}
