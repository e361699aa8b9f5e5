#ifndef SI_DialogWindow_h
#define SI_DialogWindow_h

#include "UI_TopLevelWindow.h"

#include <vector>

class SI_Button;
class UI_Value;

// The standard dialog: a top-level window with a title, the contents a
// subclass adds, and a bottom row of standard buttons chosen by a mask.
// Every button runs one of the confirm commands, so the dialog is answered
// alike from its buttons, from the hot keys of those commands and from the
// close box: it receives a "ui_action" confirm_yes, confirm_apply,
// confirm_no or confirm_cancel. What an answer means is the subclass's
// business; this class only builds, places and centres the window, and
// never closes or deletes itself.
class SI_DialogWindow : public UI_TopLevelWindow
{
public:
    // The buttons of the row. OK and Yes share one place and one command;
    // with both bits only OK is shown.
    enum ButtonMask
    {
        OK = 1,
        CANCEL = 2,
        YES = 4,
        NO = 8,
        APPLY = 16
    };

    // The title may be null; the window type is the entry a window layout
    // restores the dialog by (null for none); screen -1 is the default
    // screen. With buildNow the window-system window is made at once, so it
    // exists before the subclass adds its contents.
    SI_DialogWindow(const char *title, int buttonMask, UI_WindowCreator *type, int screen,
                    bool buildNow);
    ~SI_DialogWindow() override;

    // Makes the window-system window as a modal dialog, then centres it.
    void createWindow() override;
    // Centres the dialog again, opens it, raises a mapped window and gives
    // the keyboard focus to the default button.
    void open() override;
    // The close box answers like the Cancel button, whatever the mask.
    void requestClose(RE_Event *event) override;
    // Tab (Shift+Tab) that no field or button of the dialog took gives the
    // keyboard focus to its first (last) field or button; Return that none
    // took presses the default button.
    bool handleKey(RE_Event *event) override;

    // The label of one button bit; "UNKNOWN" for anything else. A subclass
    // may rename its buttons.
    virtual const char *getButtonLabel(int bit) const;

    // Builds the button row and adds it as the last child; called once, at
    // the end of a subclass's constructor.
    void buildButtonRow();
    bool hasButton(int bit) const { return (myButtonMask & bit) != 0; }
    // The button drawn as the default, that Return answers and that has
    // the keyboard when the dialog opens: OK (or Yes) unless another is
    // named. A question whose Yes destroys something (overwriting a file)
    // names the answer that keeps it. A bit the mask lacks leaves the
    // dialog with no default button.
    void setDefaultButton(int bit);
    int getDefaultButton() const { return myDefaultButton; }
    int getButtonMask() const { return myButtonMask; }
    // The width group of the row's buttons.
    UI_Value *getButtonWidth() const { return myButtonWidth; }
    // Places the dialog in the middle of its screen; a dialog without a
    // size yet stays where it is.
    void centerOnScreen();

protected:
    // Whether opening gives the keyboard to the default button; a dialog
    // whose keys go to a field first answers false.
    virtual bool focusesDefaultButton() const { return true; }

private:
    // The row's button of the bit; null when the row has none.
    SI_Button *findButton(int bit) const;

    int myButtonMask;
    int myDefaultButton;
    UI_Value *myButtonWidth;
    // The row's buttons, in the order of the row, with their bits.
    struct RowButton
    {
        int bit;
        SI_Button *button;
    };
    std::vector<RowButton> myButtons;
};

#endif
