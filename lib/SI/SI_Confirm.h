#ifndef SI_Confirm_h
#define SI_Confirm_h

#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "SI_DialogWindow.h"

class SI_Label;
class UI_Action;

// The standard question dialog, titled "Confirm": an icon for the kind of
// question beside a message, above the answer buttons of its mask. Each
// answer posts a "ui_action" of the same confirm type, sent from the
// dialog, to the reply address and closes the dialog, which stays alive to
// be asked again.
class SI_Confirm : public SI_DialogWindow
{
public:
    // Kinds 0 and 1 ask for a confirmation, 2 warn, 3 and 4 report an error.
    SI_Confirm(int buttonMask, const MSG_Address &replyTo, const char *message, int kind);
    ~SI_Confirm() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void interestDeleted(UI_Object *deleted) override;

    // Gives the icon of the kind; any other kind keeps the icon shown.
    void setKind(int kind);
    int getKind() const { return myKind; }
    // The message, formatted from a format of the program (never a text
    // from outside: names go in as arguments) and cut at 4095 characters;
    // a null format leaves the message as it is.
    void setMessage(const char *format, ...) __attribute__((format(printf, 2, 3)));
    // The message shown; null once the label is gone.
    const char *getMessage() const;
    const MSG_Address &getReplyAddress() const { return myReplyTo; }
    UI_Feel *getIconFeel() const { return myIcon; }

    // The longest message kept, in characters.
    static constexpr int theMaxMessage = 4095;

private:
    // Each button's answer goes to the one who asked, and the window
    // closes.
    void onYes(const UI_Action &action);
    void onNo(const UI_Action &action);
    void onCancel(const UI_Action &action);
    void onApply(const UI_Action &action);
    void answer(int code);
    static const MSG_Handlers<SI_Confirm> theHandlers;

    UI_Feel *myIcon = nullptr;
    SI_Label *myLabel = nullptr;
    int myKind = 0;
    MSG_Address myReplyTo;
};

#endif
