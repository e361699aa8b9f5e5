#ifndef si_ErrorDialogWindow_h
#define si_ErrorDialogWindow_h

#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "SI_DialogWindow.h"

#include <string>

class SI_Container;
class SI_Label;
class SI_TextDisplay;
class UI_Action;

// The message dialog of the error dialog manager: an icon and a title by
// message kind, the message text and a centred OK button. A text of one
// line shows in a label, one of several lines in a scrolled text display;
// further messages of the same kind are added as lines. Its OK, Return,
// Escape and the close box are posted to the owner, which deletes the
// dialog.
class si_ErrorDialogWindow : public SI_DialogWindow
{
public:
    enum MessageKind
    {
        INFORMATION_0 = 0,
        INFORMATION = 1,
        WARNING = 2,
        ERROR_3 = 3,
        ERROR = 4
    };

    si_ErrorDialogWindow(const MSG_Address &owner, const char *text, int kind, int screen);
    ~si_ErrorDialogWindow() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The contents' natural size, at least the preferred width wide, and at
    // least 100 high with a text display (200 when it was made tall).
    void getNaturalSize(int &width, int &height) override;

    int getKind() const { return myKind; }
    // Adds the text as a further line of the message.
    void appendMessage(const char *text);

    int getPreferredWidth() const { return myPreferredWidth; }
    bool hasTextDisplay() const { return myHasTextDisplay; }
    bool isTall() const { return myTall; }
    // The icon and message feels; null where they could not be made.
    UI_Feel *getIconFeel() const { return myIcon; }
    UI_Feel *getMessageFeel() const;
    // The whole message shown, its lines joined by line breaks; valid
    // until the next call.
    const char *getMessageText() const;

private:
    // The button's answer goes to the manager, then the dialog hears it.
    void onYes(const UI_Action &action);
    void onCancel(const UI_Action &action);
    void answer(int code);
    static const MSG_Handlers<si_ErrorDialogWindow> theHandlers;

    // The height the text display lacks to show its visible lines.
    int displayShortfall();
    // Keeps a single line within half the screen.
    void fitLabel(int screen);

    int myKind;
    int myPreferredWidth = 0;
    bool myHasTextDisplay = false;
    bool myTall = false;
    MSG_Address myOwner;
    SI_Container *myRow = nullptr;
    UI_Feel *myIcon = nullptr;
    SI_Label *myLabel = nullptr;
    SI_TextDisplay *myDisplay = nullptr;
    // The joined lines that getMessageText gives out.
    mutable std::string myText;
};

#endif
