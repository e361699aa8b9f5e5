/*
 * Edits the name and text of one row in a growable list and can remove that row. edit fills the
 * fields from the list; the three callbacks pass the user's changes on through the base class
 * helpers. The list's last row is treated as its placeholder, for which Delete stays disabled
 * until a change is written.
 */
#include "PREFUI_EditGlobal.h"

#include "PREFUI_EditList.h"
#include "SI_Button.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_Button.h"
#include "UI_Event.h"

PREFUI_EditGlobal::PREFUI_EditGlobal()
    : myName(""), myText(""), myDelete(0),
      myDeleteButton(new SI_Button("Delete", UI_Button::PUSH, SI_Looks::BUTTON, 0, 0, 0, 4, 2))
{
    auto *nameField = new SI_TextEditField(nullptr, nullptr, 0, SI_Looks::TEXT_FIELD, 300);
    auto *textField = new SI_TextEditField(nullptr, nullptr, 0, SI_Looks::TEXT_FIELD, 300);
    nameField->setValue(&myName);
    textField->setValue(&myText);
    myDeleteButton->setValue(&myDelete);
    addChild(new SI_Label("Global Name :", SI_Looks::LABEL));
    addChild(nameField);
    addChild(new SI_Label("Global Value :", SI_Looks::LABEL));
    addChild(textField);
    addChild(myDeleteButton);
    myName.addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditGlobal::nameChanged));
    myText.addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditGlobal::textChanged));
    myDelete.addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditGlobal::deletePressed));
}

PREFUI_EditGlobal::~PREFUI_EditGlobal()
{
    // The fields and the button point at these three members, so interests and children go before
    // the members are destroyed.
    myName.removeInterest(this);
    myText.removeInterest(this);
    myDelete.removeInterest(this);
    removeAllChildren();
}

void
PREFUI_EditGlobal::edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text)
{
    PREFUI_EditBase::edit(list, value, row, text);
    // With 3 rows, row 2 is the placeholder. The null test comes first because the count is read
    // from the list.
    bool placeholder = !list || row == list->getCount() - 1;
    // The placeholder's own label is not put into the field, where it could be edited as if it
    // were a real name.
    const char *name = placeholder ? "" : list->getName(row);
    myName.setString(name ? name : "");
    myText.setString(text ? text : "");
    myDeleteButton->setEnabled(!placeholder);
    myDeleteButton->refresh(UI_REFRESH_NOW);
    myName.changed(this, UI_VALUE_CHANGED);
    myText.changed(this, UI_VALUE_CHANGED);
}

// Writing to the placeholder makes the list append a new one, so the edited row is now an ordinary
// row that can be removed. The test saves a refresh on each later change.
void
PREFUI_EditGlobal::enableDelete()
{
    if (!myDeleteButton->isEnabled())
    {
        myDeleteButton->setEnabled(true);
        myDeleteButton->refresh(UI_REFRESH_NOW);
    }
}

void
PREFUI_EditGlobal::nameChanged(UI_Event *event)
{
    if (!isUserChange(event) || !getList())
        return;
    renameItem(myName.getString());
    enableDelete();
}

void
PREFUI_EditGlobal::textChanged(UI_Event *event)
{
    if (!isUserChange(event) || !getList())
        return;
    setValueText(myText.getString());
    enableDelete();
}

void
PREFUI_EditGlobal::deletePressed(UI_Event *event)
{
    // A value of 0 is ignored, so only a press removes a row.
    if (!isUserChange(event) || !getList() || myDelete.getInt() == 0)
        return;
    removeRow();
    myName.setString("");
    myText.setString("");
    myName.changed(this, UI_VALUE_CHANGED);
    myText.changed(this, UI_VALUE_CHANGED);
}
