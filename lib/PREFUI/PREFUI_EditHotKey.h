#ifndef PREFUI_EditHotKey_h
#define PREFUI_EditHotKey_h

#include "PREFUI_EditBase.h"
#include "UI_Value.h"
#include "UT_CharString.h"

class PREFUI_HotKeyButton;
class SI_Button;
class SI_Container;
class SI_Label;

// The editor of hot-key preferences: "Hot Key Assigned", the "Control",
// "Alt" and "(Shift)" toggles and the key button. A keystroke text is the
// letters C, S and A for the modifiers held (in that order), "-" and the
// key's name; the empty text is no hot key. Every change of a modifier or
// of the key writes the keystroke into the row at once.
class PREFUI_EditHotKey : public PREFUI_EditBase
{
public:
    PREFUI_EditHotKey();
    ~PREFUI_EditHotKey() override;

    void edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text) override;

    UI_Value &getControl() { return myControl; }
    UI_Value &getShift() { return myShift; }
    UI_Value &getAlt() { return myAlt; }
    UI_Value &getKeyName() { return myKeyName; }
    UI_Value &getAssigned() { return myAssigned; }
    PREFUI_HotKeyButton *getKeyButton() const { return myKeyButton; }
    SI_Container *getModifierRow() const { return myModifierRow; }
    SI_Button *getShiftToggle() const { return myShiftToggle; }
    SI_Label *getPrompt() const { return myPrompt; }
    // The keystroke composed from the toggles and the key name.
    void compose(UT_CharString &out) const;

private:
    void keyChanged(UI_Event *event);
    void assignedChanged(UI_Event *event);
    void enableRow(bool on);

    UI_Value myControl;
    UI_Value myShift;
    UI_Value myAlt;
    UI_Value myKeyName;
    UI_Value myAssigned;
    UT_CharString myText;
    SI_Container *myModifierRow;
    SI_Button *myShiftToggle;
    SI_Label *myPrompt;
    PREFUI_HotKeyButton *myKeyButton;
};

#endif
