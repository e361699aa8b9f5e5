#ifndef IV_StateSelect_h
#define IV_StateSelect_h

#include "MSG_Handlers.h"
#include "SI_InsetMenuButton.h"

class IV_Notify;
class IV_State;
class SI_DynMenuList;
class SI_Notify;
class UI_Value;

// An inset menu button bound to one setting of a viewer state: it shows
// the state's value as the chosen item of its dynamic menu, and a user
// choice (a change of the menu with reason 1) goes back to the state. It
// listens to the state from construction to destruction and owns the
// menu. Each kind of selector has rows of its own for the viewer notices
// it shows.
class IV_StateSelect : public SI_InsetMenuButton
{
public:
    // The label has a fixed width of 85 pixels; the buttons of one strip
    // share a width group (none when null).
    IV_StateSelect(IV_State *state, SI_DynMenuList *menu, const char *label,
                   const char *iconSet, UI_Value *widthGroup = nullptr);
    ~IV_StateSelect() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void valueChanged(int reason) override;

    IV_State *getState() const { return myState; }
    SI_DynMenuList *getMenu() const { return myMenu; }

    enum
    {
        LABEL_WIDTH = 85
    };

protected:
    // The state's own "state_changed"; nothing by default.
    virtual void stateNotified() {}
    // The user chose the menu's current item.
    virtual void itemChosen(int item) = 0;
    // Sets the menu's choice without announcing it; redraws when shown and
    // the choice differed.
    void showItem(int item);
    using SI_InsetMenuButton::redraw;
    void redraw();

private:
    void onStateNotify(const SI_Notify &notice);
    static const MSG_Handlers<IV_StateSelect> theHandlers;

    IV_State *myState;
    SI_DynMenuList *myMenu;
    bool myShowing = false;
};

#endif
