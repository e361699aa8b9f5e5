#ifndef NP_ParmMenu_h
#define NP_ParmMenu_h

#include "NP_Base.h"

class NP_parmMenuChoices;
class SI_OptionMenuButton;
class UI_Event;
class UT_Value;

// A parameter whose value is one entry of a list, edited with an option
// menu over the entries. An integer parameter stores the entry's index, a
// string parameter its token (never its label). Lists of 41 entries or
// more pop up a scrolling menu.
class NP_ParmMenu : public NP_Base
{
public:
    NP_ParmMenu(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ParmMenu() override;

    // --- Added virtual operations ---------------------------------------------

    // The menu list of this widget (the declaration's choices here).
    virtual NP_parmMenuChoices *createChoices();
    // The user chose an entry: sends it.
    virtual void choiceSelected();
    // Selects the entry that the parameter holds, sending nothing.
    virtual void showChoice();

    // --- NP_Base ---------------------------------------------------------------------

    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    void setParm(OP_Node *node, PRM_Base *parm) override;
    void update(const OP_Notify *note) override;
    const char *getClassName() const override { return "NP_ParmMenu"; }

    NP_parmMenuChoices *getChoices() const { return myChoices; }
    SI_OptionMenuButton *getButton() const { return myButton; }
    // Whether the button pops up a scrolling menu.
    bool isScrolling() const { return myScrolling; }

    // The most entries a plain menu shows; longer lists scroll.
    static constexpr int theMaxPlainEntries = 40;

protected:
    // Sends the value as the single-value widgets do: "setparm", or
    // "addkeyparm" with auto-key; refused (shown again) for an animated
    // parameter without a key here while auto-key is off.
    void sendValue(const UT_Value &value);
    // Selects the entry (announced with this widget as source, so that no
    // choice is sent); always announces when forced.
    void selectIndex(int index, bool force);
    // The menu button over the list, plain or scrolling by its length.
    SI_OptionMenuButton *makeButton(int lookKind);
    // Makes the list (once) and listens to its value.
    bool ensureChoices();
    void setButton(SI_OptionMenuButton *button) { myButton = button; }
    // The index shown for the parameter's value by the plain rule.
    int storedIndex();

private:
    void choiceEvent(UI_Event *event);

    NP_parmMenuChoices *myChoices = nullptr;
    SI_OptionMenuButton *myButton = nullptr;
    bool myScrolling = false;
};

#endif
