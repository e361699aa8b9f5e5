/*
 * Keeps one option menu and one row's text in step. A row handed to edit selects the item that
 * itemOf finds for its text; an item chosen by the user goes back to the list as the text from
 * textOf. The menu passed to the constructor belongs to the editor, which deletes it last.
 */
#include "PREFUI_EditMenu.h"

#include "SI_Container.h"
#include "SI_DynMenuList.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_OptionMenuButton.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"

PREFUI_EditMenu::PREFUI_EditMenu(SI_DynMenuList *menu, const char *label)
    : myMenu(menu), myButton(new SI_OptionMenuButton(menu, SI_Looks::OPTION_MENU_BUTTON))
{
    if (label)
    {
        auto *row = new SI_Container(true, SI_Looks::NONE,
                                     new UI_LayoutHorizontal(UI_Layout::LEFT, 0, 4, 0, false));
        row->addChild(new SI_Label(label, SI_Looks::LABEL));
        row->addChild(myButton);
        addChild(row);
    }
    else
        addChild(myButton);
    myMenu->addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditMenu::itemChosen));
}

PREFUI_EditMenu::~PREFUI_EditMenu()
{
    myMenu->removeInterest(this);
    // The menu button reads the menu while it goes: it goes first.
    removeAllChildren();
    delete myMenu;
}

void
PREFUI_EditMenu::edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text)
{
    PREFUI_EditBase::edit(list, value, row, text);
    int item = 0;
    if (itemOf(text, item))
    {
        myMenu->setInt(item);
        // This change carries the editor itself as its source, and itemChosen writes back only
        // what isUserChange accepts.
        myMenu->changed(this, UI_VALUE_CHANGED);
    }
}

void
PREFUI_EditMenu::itemChosen(UI_Event *event)
{
    if (isUserChange(event) && getList())
        setValueText(textOf(myMenu->getInt()));
}
