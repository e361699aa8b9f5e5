/*
 * Binds a text field to myText and passes text between it and the row: edit loads the row's text,
 * textChanged stores what the user enters.
 */
#include "PREFUI_EditString.h"

#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_Event.h"

PREFUI_EditString::PREFUI_EditString()
    : myText(""), myField(new SI_TextEditField(nullptr, nullptr, 0, SI_Looks::TEXT_FIELD, 300))
{
    myField->setValue(&myText);
    addChild(myField);
    myText.addInterest(this, static_cast<UI_EventMethod>(&PREFUI_EditString::textChanged));
}

PREFUI_EditString::~PREFUI_EditString()
{
    // The interest ends before myText is destroyed with the other members.
    myText.removeInterest(this);
}

void
PREFUI_EditString::edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text)
{
    PREFUI_EditBase::edit(list, value, row, text);
    // A null text shows as an empty field.
    myText.setString(text ? text : "");
    myText.changed(this, UI_VALUE_CHANGED);
}

void
PREFUI_EditString::textChanged(UI_Event *event)
{
    if (isUserChange(event) && getList())
        setValueText(myText.getString());
}
