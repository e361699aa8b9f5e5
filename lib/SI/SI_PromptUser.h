#ifndef SI_PromptUser_h
#define SI_PromptUser_h

#include "MSG_Handlers.h"
#include "SI_DialogWindow.h"

class SI_Label;
class SI_TextEditField;
class UI_Action;
class UI_Event;
class UI_Value;

// A dialog that asks one question. In its text form a message over a text
// field with OK and Cancel: OK (or Return in the field) hands the first
// line of the field to the bound value. In its plain form the message with
// Yes and No, which set the bound value to 1 or 0. Every answer notifies
// the value's listeners (Cancel in the text form excepted) and closes the
// dialog; the caller keeps it and learns the answer from the value.
class SI_PromptUser : public SI_DialogWindow
{
public:
    // The window-system window exists from the start.
    SI_PromptUser(bool textForm, const char *title, UI_WindowCreator *type, int screen);
    ~SI_PromptUser() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void interestDeleted(UI_Object *deleted) override;
    // Centres and opens the dialog; in the text form the cursor goes after
    // the field's text and the field takes the keyboard focus.
    void open() override;

    // The question, for example "Enter the name of the new directory:".
    void setMessage(const char *text);
    // Binds the value (not owned; null unbinds). In the text form the field
    // shows the value's text.
    void setValue(UI_Value *value);
    UI_Value *getValue() const { return myValue; }

    bool hasField() const { return myHasField; }
    SI_TextEditField *getField() const { return myField; }
    SI_Label *getMessageLabel() const { return myMessage; }

private:
    void onYes(const UI_Action &action);
    void onNo(const UI_Action &action);
    void answer(int value);
    void onValueEvent(UI_Event *event);
    static const MSG_Handlers<SI_PromptUser> theHandlers;

    SI_Label *myMessage = nullptr;
    SI_TextEditField *myField = nullptr;
    UI_Value *myValue = nullptr;
    bool myHasField;
};

#endif
