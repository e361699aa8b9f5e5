#include "PREFUI_EditUserTime.h"

#include "PREFUI_Text.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_OptionMenuButton.h"
#include "SI_DynMenuList.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"

// The four time display styles by their labels ("Frames", ...).
namespace {

class PREFUI_UserTimeMenuList : public SI_DynMenuList
{
public:
    int getNumItems() override { return 4; }
    const char *getItemLabel(int index) override;
};

} // namespace

const char *
PREFUI_UserTimeMenuList::getItemLabel(int index)
{
    return index >= 0 && index < 4 ? PREFUI_Text::userTimeLabel(index) : nullptr;
}

PREFUI_EditUserTime::PREFUI_EditUserTime()
    : myMenu(new PREFUI_UserTimeMenuList), myButton(new SI_OptionMenuButton(myMenu, SI_Looks::OPTION_MENU_BUTTON))
{
    auto *row = new SI_Container(true, SI_Looks::NONE,
                                 new UI_LayoutHorizontal(UI_Layout::LEFT, 0, 4, 0, false));
    row->addChild(new SI_Label("Time Display Style", SI_Looks::LABEL));
    row->addChild(myButton);
    addChild(row);
    myMenu->addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditUserTime::itemChosen));
}

PREFUI_EditUserTime::~PREFUI_EditUserTime()
{
    myMenu->removeInterest(this);
    // The menu button reads the menu while it goes: it goes first.
    removeAllChildren();
    delete myMenu;
}

void
PREFUI_EditUserTime::edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text)
{
    PREFUI_EditBase::edit(list, value, row, text);
    myMenu->setInt(PREFUI_Text::parseUserTime(text));
    myMenu->changed(this, UI_VALUE_CHANGED);
}

void
PREFUI_EditUserTime::itemChosen(UI_Event *event)
{
    if (isUserChange(event) && getList())
        setValueText(PREFUI_Text::userTimeText(myMenu->getInt()));
}
