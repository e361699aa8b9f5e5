#ifndef PREFUI_HotKeyButton_h
#define PREFUI_HotKeyButton_h

#include "SI_Button.h"

class SI_Label;
class UI_Value;

// The key button of the hot-key editor, first labelled "Grab Key". A left
// press makes it the modal feel and grabs the keyboard: while Alt, Ctrl or
// Shift are held their values follow them; the release of any other key
// sets the key name, shows it on the button and ends the grab. Releasing
// the mouse button does nothing.
class PREFUI_HotKeyButton : public SI_Button
{
public:
    PREFUI_HotKeyButton(UI_Value *keyName, UI_Value *shift, UI_Value *ctrl, UI_Value *alt,
                        SI_Label *prompt);
    ~PREFUI_HotKeyButton() override;

    void getNaturalSize(int &width, int &height) override;
    void enter(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    bool handleKey(RE_Event *event) override;

    bool isGrabbing() const;
    // The key name, or "Grab Key" when it is empty.
    void showKeyName();

private:
    void keyNameChanged(UI_Event *event);
    void endGrab();

    UI_Value *myKeyName;
    UI_Value *myShift;
    UI_Value *myCtrl;
    UI_Value *myAlt;
    SI_Label *myPrompt;
};

#endif
