/*
 * Extends the entry field with a menu button and ties both to one value. An attached value is
 * shared by the field and its text edit; when a change to it is reported, its text joins the
 * history. In the other direction, a choice in the menu reaches the field through its interest in
 * the menu list, and the chosen label is written into the edit's value and announced. The list may
 * be deleted before the field, so methods that use it allow for null.
 */
#include "SI_TextEditSelect.h"

#include "SI_Container.h"
#include "SI_Looks.h"
#include "SI_MenuButton.h"
#include "SI_ScrollingMenuStrip.h"
#include "SI_TES_MenuList.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_MenuPopper.h"
#include "UI_TextEdit.h"

#include <algorithm>

SI_TextEditSelect::SI_TextEditSelect(const char *label, SI_DynMenuList *menuList, int inputType,
                                     int width, int height, int labelWidth)
    : SI_TextEditField(label, nullptr, inputType, SI_Looks::VALUE_FIELD, width, height,
                       labelWidth)
{
    myMenuList = menuList ? menuList : new SI_TES_MenuList;
    myMenuList->addInterest(this,
                            static_cast<UI_EventMethod>(&SI_TextEditSelect::menuItemChosen));

    auto *row = new SI_Container(true, SI_Looks::COMPLEX_WIDGET,
                                 new UI_LayoutHorizontal(1, 0, 0, 0, false));
    // A long history scrolls instead of growing past the screen.
    myMenuButton = new SI_MenuButton(new SI_ScrollingMenuStrip(myMenuList, -1),
                                     SI_Looks::ARROW_DOWN, false);
    myMenuButton->setValue(myMenuList);
    myMenuButton->setMenuPlacement(UI_MenuPopper::BELOW_RIGHT);
    myMenuButton->setStretchVertical(true);
    // The caption is fetched while the edit is still a direct child: getLabel() needs two
    // children, and would return null between the removal of the edit and the adding of the row.
    if (UI_Feel *caption = getLabel())
        caption->setStretchVertical(true);

    UI_TextEdit *edit = getTextEdit();
    // The edit moves from the field into the row, where it shares one frame with the button. The
    // row takes its place as the field's last child, so a caption stays child 0.
    removeChild(edit);
    edit->setStretchVertical(true);
    row->setStretchHorizontal(true);
    row->setStretchVertical(true);
    addChild(row);
    row->addChild(edit);
    row->addChild(myMenuButton);
}

SI_TextEditSelect::~SI_TextEditSelect()
{
    if (!myMenuList)
        return;
    // Interest is withdrawn before the list is deleted, and also from a list that lives on, so
    // that it cannot call back into a destroyed field.
    myMenuList->removeInterest(this);
    if (dynamic_cast<SI_TES_MenuList *>(myMenuList))
        delete myMenuList;
    myMenuList = nullptr;
}

void
SI_TextEditSelect::valueChanged(int reason)
{
    UI_Value *value = getValue();
    // Unlike the SI_TextEdit version, this does not drop the value: the field must stay attached
    // to it to hear of later changes and record them.
    if (reason == UI_VALUE_NEW && value && getTextEdit())
        getTextEdit()->setValue(value);
    else if (reason == UI_VALUE_CHANGED && value)
        addToHistory(value->getString());
    // The field keeps the value: the text edit's part of the base is not
    // wanted here.
    SI_Container::valueChanged(reason);
}

void
SI_TextEditSelect::interestDeleted(UI_Object *deleted)
{
    if (deleted && deleted == myMenuList)
        myMenuList = nullptr;
    SI_TextEditField::interestDeleted(deleted);
}

void
SI_TextEditSelect::getNaturalSize(int &width, int &height)
{
    // A base size of 120 by 20 and a button of 16 by 24 give 136 by 24.
    SI_TextEditField::getNaturalSize(width, height);
    if (!myMenuButton)
        return;
    int buttonWidth = 0, buttonHeight = 0;
    myMenuButton->getNaturalSize(buttonWidth, buttonHeight);
    width += buttonWidth;
    height = std::max(height, buttonHeight);
}

void
SI_TextEditSelect::addToHistory(const char *text)
{
    // The cast also fails on a null list, so calls after the list was deleted do nothing.
    if (auto *history = dynamic_cast<SI_TES_MenuList *>(myMenuList))
        history->addItem(text);
}

void
SI_TextEditSelect::menuItemChosen(UI_Event *)
{
    UI_TextEdit *edit = getTextEdit();
    UI_Value *value = edit ? edit->getValue() : nullptr;
    if (!value || !myMenuList)
        return;
    // The list's own integer value is the chosen index; an index outside a history list yields
    // null and leaves the text alone.
    const char *label = myMenuList->getItemLabel(myMenuList->getInt());
    if (!label)
        return;
    // The string is set before the announcement, so whoever is told reads the new text.
    value->setString(label);
    value->changed(this, UI_VALUE_CHANGED);
}
