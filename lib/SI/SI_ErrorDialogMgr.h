#ifndef SI_ErrorDialogMgr_h
#define SI_ErrorDialogMgr_h

#include "MSG_Handlers.h"
#include "UI_Object.h"

class UI_Action;
class UI_Feel;
class si_ErrorDialogWindow;

// The one object through which every part of the application tells the
// user something: information, warnings and errors, each shown on a screen
// in a message dialog with an OK button. At most one dialog is open: a
// further message of its kind is added to it, one of another kind replaces
// it. The dialog is deleted when answered (OK, Return, Escape, the close
// box). A handler given at the start takes the messages instead of dialogs.
class SI_ErrorDialogMgr : public UI_Object
{
public:
    // Takes the text, the message kind (1 information, 2 warning, 4 error)
    // and the screen.
    typedef void (*Handler)(const char *text, int kind, int screen);

    // Makes the single manager; true when it exists. A second start keeps
    // the manager that is there.
    static bool start(Handler handler);
    // Deletes the manager and with it the open dialog.
    static void stop();
    // Null when not started.
    static SI_ErrorDialogMgr *get();

    ~SI_ErrorDialogMgr() override;

    // The answers of the open dialog; the rest is the object's.
    MSG_Message *handleMessage(MSG_Message *msg) override;

    // Screen -1 is the default screen.
    void showInfo(int screen, const char *text);
    void showWarning(int screen, const char *text);
    void showError(int screen, const char *text);
    // An error message, as the editors report what went wrong.
    void showMessage(int screen, const char *text);
    // On the feel's screen; nothing for a null feel.
    void showInfo(UI_Feel *feel, const char *text);
    void showWarning(UI_Feel *feel, const char *text);
    void showError(UI_Feel *feel, const char *text);

    // The open dialog, null when none is.
    si_ErrorDialogWindow *getDialog() const { return myDialog; }

private:
    explicit SI_ErrorDialogMgr(Handler handler);
    void show(int kind, int screen, const char *text);
    void onAnswer(const UI_Action &action);
    static const MSG_Handlers<SI_ErrorDialogMgr> theHandlers;
    static SI_ErrorDialogMgr *theInstance;

    si_ErrorDialogWindow *myDialog = nullptr;
    Handler myHandler;
};

#endif
