#ifndef UI_ActionToggleValue_h
#define UI_ActionToggleValue_h

#include "UI_Action.h"
#include "UT_CharString.h"

// toggle_value: asks the receiver to toggle, set or clear the boolean of a
// name. Text: toggle_value {name} toggle|on|off. Reading, the mode word is
// "toggle" in any case or a boolean word; any other word is reported and
// the action is still made, in mode toggle.
class UI_ActionToggleValue : public UI_Action
{
public:
    enum ToggleMode
    {
        TOGGLE = 0,
        ON = 1,
        OFF = 2
    };

    explicit UI_ActionToggleValue(int type);
    UI_ActionToggleValue(const MSG_Address &sender, int type);
    ~UI_ActionToggleValue() override;

    void saveToString(UT_CharString &out) const override;
    bool loadFromString(const MSG_WordList &words) override;

    void setName(const char *name) { myName = name ? name : ""; }
    const char *getName() const { return myName.buffer() ? myName.buffer() : ""; }
    void setToggle(int mode) { myToggle = mode; }
    int getToggle() const { return myToggle; }

    // Applies the mode to the boolean; true when it changed. Toggling always
    // changes it; on and off change it only when it was the other way. A
    // mode outside the three stops the program.
    bool applyToggle(bool &target) const;

private:
    UT_CharString myName;
    int myToggle = TOGGLE;
};

#endif
