/*
 * Shows messages to the user through at most one dialog, held in myDialog. The public calls funnel
 * into show(), which appends to, replaces or opens the dialog, or passes the text to the handler
 * given to start(). The dialog's answer comes back through handleMessage() to onAnswer(), which
 * deletes it. start() has to run before get() returns a manager.
 */
#include "SI_ErrorDialogMgr.h"

#include "UI_Action.h"
#include "UI_Feel.h"
#include "si_ErrorDialogWindow.h"

SI_ErrorDialogMgr *SI_ErrorDialogMgr::theInstance = nullptr;

// Yes and cancel share one handler, since either answer just dismisses the message.
const MSG_Handlers<SI_ErrorDialogMgr> SI_ErrorDialogMgr::theHandlers = {
    MSG_Handlers<SI_ErrorDialogMgr>::on<&SI_ErrorDialogMgr::onAnswer>(UI_Action::getTable(),
                                                                      UI_Action::CONFIRM_YES),
    MSG_Handlers<SI_ErrorDialogMgr>::on<&SI_ErrorDialogMgr::onAnswer>(UI_Action::getTable(),
                                                                      UI_Action::CONFIRM_CANCEL),
};

SI_ErrorDialogMgr::SI_ErrorDialogMgr(Handler handler) : myHandler(handler) {}

SI_ErrorDialogMgr::~SI_ErrorDialogMgr()
{
    delete myDialog;
    myDialog = nullptr;
}

bool
SI_ErrorDialogMgr::start(Handler handler)
{
    // A second start with another handler still returns true, but that handler is dropped.
    if (!theInstance)
        theInstance = new SI_ErrorDialogMgr(handler);
    return theInstance != nullptr;
}

void
SI_ErrorDialogMgr::stop()
{
    delete theInstance;
    theInstance = nullptr;
}

SI_ErrorDialogMgr *
SI_ErrorDialogMgr::get()
{
    return theInstance;
}

MSG_Message *
SI_ErrorDialogMgr::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Object::handleMessage(msg); });
}

void
SI_ErrorDialogMgr::onAnswer(const UI_Action &action)
{
    // Answers are queued: one from a dialog that a message of another kind
    // has replaced meanwhile must not take the new dialog away unseen.
    if (myHandler || !myDialog || !(action.getSender() == myDialog->getAddress()))
        return;
    si_ErrorDialogWindow *dialog = myDialog;
    // Cleared before the dialog closes, so that anything the closing sets off already finds no
    // dialog here.
    myDialog = nullptr;
    dialog->setOpen(false);
    delete dialog;
}

void
SI_ErrorDialogMgr::show(int kind, int screen, const char *text)
{
    if (!text)
        text = "";
    // With a warning (2) open, an error (4) closes it and goes on to open a new dialog; another
    // warning is appended below.
    if (myDialog && myDialog->getKind() != kind)
    {
        si_ErrorDialogWindow *old = myDialog;
        myDialog = nullptr;
        old->setOpen(false);
        delete old;
    }
    if (myDialog)
    {
        myDialog->appendMessage(text);
        return;
    }
    // With a handler no dialog is ever made, so the two tests above find nothing and each call
    // lands here.
    if (myHandler)
    {
        myHandler(text, kind, screen);
        return;
    }
    myDialog = new si_ErrorDialogWindow(getAddress(), text, kind, screen);
    myDialog->layout();
    myDialog->setOpen(true);
}

void
SI_ErrorDialogMgr::showInfo(int screen, const char *text)
{
    show(si_ErrorDialogWindow::INFORMATION, screen, text);
}

void
SI_ErrorDialogMgr::showWarning(int screen, const char *text)
{
    show(si_ErrorDialogWindow::WARNING, screen, text);
}

void
SI_ErrorDialogMgr::showError(int screen, const char *text)
{
    show(si_ErrorDialogWindow::ERROR, screen, text);
}

void
SI_ErrorDialogMgr::showMessage(int screen, const char *text)
{
    showError(screen, text);
}

void
SI_ErrorDialogMgr::showInfo(UI_Feel *feel, const char *text)
{
    if (feel)
        showInfo(feel->getScreen(), text);
}

void
SI_ErrorDialogMgr::showWarning(UI_Feel *feel, const char *text)
{
    if (feel)
        showWarning(feel->getScreen(), text);
}

void
SI_ErrorDialogMgr::showError(UI_Feel *feel, const char *text)
{
    if (feel)
        showError(feel->getScreen(), text);
}
