/*
 * Builds a question dialog in one of two forms and turns its confirm actions into changes of a
 * bound value. The constructor picks buttons and contents by form, setMessage() and setValue()
 * prepare a question, and open() shows it. A confirm action then reaches onYes() or onNo(), which
 * write and announce the answer where there is one and then close the dialog. The dialog registers
 * an interest in the value so that its pointer is cleared if the value is deleted first.
 */
#include "SI_PromptUser.h"

#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_Value.h"

// No and Cancel share onNo(), so a cancel action in the plain form also answers 0.
const MSG_Handlers<SI_PromptUser> SI_PromptUser::theHandlers = {
    MSG_Handlers<SI_PromptUser>::on<&SI_PromptUser::onYes>(UI_Action::getTable(),
                                                           UI_Action::CONFIRM_YES),
    MSG_Handlers<SI_PromptUser>::on<&SI_PromptUser::onNo>(UI_Action::getTable(),
                                                          UI_Action::CONFIRM_NO,
                                                          UI_Action::CONFIRM_CANCEL),
};

SI_PromptUser::SI_PromptUser(bool textForm, const char *title, UI_WindowCreator *type,
                             int screen)
    : SI_DialogWindow(title, textForm ? OK | CANCEL : YES | NO, type, screen, true),
      myHasField(textForm)
{
    auto *contents = new SI_Container(true, SI_Looks::NONE,
                                      new UI_LayoutVertical(2, 5, 8, 0, false));
    contents->setStretchHorizontal(true);
    contents->setStretchVertical(true);
    myMessage = new SI_Label("", SI_Looks::LABEL, 2, 0, 0, 2, 1);
    contents->addChild(myMessage);
    if (textForm)
    {
        myField = new SI_TextEditField(nullptr, nullptr, 1, SI_Looks::TEXT_FIELD);
        // Return and Escape in the field answer the dialog once the field
        // has given up the focus.
        myField->setPassConfirmActions(true);
        myField->setStretchHorizontal(true);
        myField->setStretchVertical(false);
        contents->addChild(myField);
    }
    addChild(contents);
    buildButtonRow();
}

SI_PromptUser::~SI_PromptUser()
{
    // The value is not owned and may outlive the dialog, so it must not keep an interest in a
    // destroyed object.
    if (myValue)
        myValue->removeInterest(this);
    myValue = nullptr;
    myMessage = nullptr;
    myField = nullptr;
}

MSG_Message *
SI_PromptUser::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
SI_PromptUser::onYes(const UI_Action &)
{
    if (myValue)
    {
        if (myHasField)
        {
            if (myField)
            {
                const char *first = myField->getLine(0);
                // An absent first line is stored as an empty string, never passed on as null.
                myValue->setString(first ? first : "");
                myValue->changed(this, UI_VALUE_CHANGED);
            }
        }
        else
            answer(1);
    }
    // Closing comes after the announcement, so the value already holds the answer when the dialog
    // closes. Without a bound value, the dialog just closes.
    setOpen(false);
}

void
SI_PromptUser::onNo(const UI_Action &)
{
    // In the text form the value stays untouched and unannounced, so a listener cannot learn of a
    // cancel from it.
    if (myValue && !myHasField)
        answer(0);
    setOpen(false);
}

// Set and announced every time, also when the value already holds it.
void
SI_PromptUser::answer(int value)
{
    myValue->setInt(value);
    myValue->changed(this, UI_VALUE_CHANGED);
}

// Empty on purpose: addInterest() needs a method, but changes of the value call for no action
// here.
void
SI_PromptUser::onValueEvent(UI_Event *)
{
}

void
SI_PromptUser::interestDeleted(UI_Object *deleted)
{
    // Each pointer cleared here is tested before use elsewhere, so the dialog can still be
    // answered and closed after losing its value or field.
    if (deleted == myValue)
        myValue = nullptr;
    else if (deleted == myField)
        myField = nullptr;
    else if (deleted == myMessage)
        myMessage = nullptr;
    SI_DialogWindow::interestDeleted(deleted);
}

void
SI_PromptUser::open()
{
    SI_DialogWindow::open();
    if (myHasField && myField)
    {
        // The cursor is placed and the focus taken after the base has opened the dialog.
        myField->cursorToEnd();
        myField->setFocus(true);
    }
}

void
SI_PromptUser::setMessage(const char *text)
{
    if (!myMessage)
        return;
    myMessage->setText(text);
    // The new text may need another size, so the dialog and the label are both marked as needing
    // layout before layout() runs.
    setLayoutValidUp(false);
    myMessage->setLayoutValidUp(false);
    layout();
}

void
SI_PromptUser::setValue(UI_Value *value)
{
    if (value != myValue)
    {
        // The old value's interest is dropped before the pointer is replaced; otherwise the old
        // value would go on referring to this dialog.
        if (myValue)
            myValue->removeInterest(this);
        myValue = value;
        if (!myValue)
            return;
        // Only its deletion is of interest here; its changes are the caller's.
        myValue->addInterest(this, static_cast<UI_EventMethod>(&SI_PromptUser::onValueEvent));
    }
    // The field shows the value's text, also when the same value comes
    // again for the next question (the last answer is not kept).
    if (myValue && myHasField && myField)
    {
        const char *text = myValue->getString();
        myField->setText(text ? text : "");
    }
}
