#ifndef SI_DialogTestSupport_h
#define SI_DialogTestSupport_h

// What the dialog tests share: the widget fixture with the command manager
// and the window manager's commands (so that the dialog buttons find the
// confirm commands), pictures of distinct sizes for the message icon sets,
// a listener that records the confirm answers it is sent, and helpers that
// read a dialog's button row, press one of its buttons as a click does, and
// close its window as a window manager does.

#include "SI_TestSupport.h"

#include "MSG_Address.h"
#include "MSG_OwnedInterface.h"

#include <string>
#include <vector>

class SI_DialogWindow;
class SI_Button;
class UI_Container;

// Records the "ui_action" messages it receives: type and sender.
class SI_AnswerRecorder
{
public:
    SI_AnswerRecorder() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg);
    const MSG_Address &address() const { return myInterface.getAddress(); }

    struct Answer
    {
        int type;
        MSG_Address sender;
    };
    std::vector<Answer> myAnswers;

private:
    MSG_OwnedInterface<SI_AnswerRecorder> myInterface;
};

class SI_DialogFixture : public SI_WidgetFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The dialog's button row (its last child); null without one.
    static UI_Container *buttonRow(SI_DialogWindow &dialog);
    // The labels of the row's buttons, left to right.
    static std::vector<std::string> buttonLabels(SI_DialogWindow &dialog);
    // The row's button of that label; null when none.
    static SI_Button *findButton(SI_DialogWindow &dialog, const char *label);
    // Runs the button's command with the button as target, as a click does;
    // false when the button has none.
    static bool press(SI_Button *button);
    // Sends the window-manager delete request to the dialog's X window.
    void sendDelete(SI_DialogWindow &dialog);
    // Delivers what the server and the queue hold, a few rounds.
    void settle();
    // The X geometry of the dialog's window.
    static void xGeometry(SI_DialogWindow &dialog, int &x, int &y, int &w, int &h);
    // Whether the dialog's X window is a viewable child of its root.
    static bool xMapped(SI_DialogWindow &dialog);
    // For the tests that type into a dialog through XTEST: the extension
    // is there and the hot keys are bound (the stop unbinds them).
    void startKeyInput();
    void stopKeyInput();

    // The icon pictures' widths: info, warning, error, confirm.
    static constexpr int theInfoWidth = 20, theWarningWidth = 24, theErrorWidth = 28,
                         theConfirmWidth = 32;
};

#endif
