#ifndef UI_MenuBar_h
#define UI_MenuBar_h

#include "UI_Container.h"

// The row of menu buttons across a window. Pressing one of its buttons
// makes the bar track the pointer: it holds the grab, finds feels in the
// active button's open menu first, and moving onto another of its buttons
// with a pointer button held opens that button's menu instead. A bar that
// switches on hover does so with no button held too, and keeps a menu open
// after a click on its button: a click on an item chooses it, a click on
// the open menu's button or outside closes it. A bar that does not switch
// on hover also keeps a menu open after a click on its button (before the
// pointer reached an item), but opens no other menu as the pointer moves.
class UI_MenuBar : public UI_Container
{
public:
    UI_MenuBar(bool switchOnHover, UI_Layout *layout, LO_Look *look, int width, int height);
    // Closes the active button and drops the grab the bar holds.
    ~UI_MenuBar() override;

    // While the bar holds the grab it tracks every pointer event.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The active button is forgotten when it goes.
    void interestDeleted(UI_Object *deleted) override;
    void leftPress(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    // Used exactly when the bar holds the keyboard lock.
    bool handleKey(RE_Event *event) override;

    // The bar takes the grab (and the keyboard lock when free) for the
    // button, which becomes active.
    void beginTracking(UI_Feel *button);
    // Gives up grab and lock; no button is active afterwards.
    void endTracking();
    // Gives up the keyboard lock and the grab when the bar holds them.
    void dropGrab();

    void setSwitchOnHover(bool on) { mySwitchOnHover = on; }
    bool getSwitchOnHover() const { return mySwitchOnHover; }
    UI_Feel *getActiveButton() const { return myActive; }
    // Opens the menu of a button of the bar as a click on it does, with
    // its first item current: the menu then answers the keyboard.
    void openMenuOf(UI_Feel *button, RE_Event &event);

private:
    // The grab filter's row: tracks the event while the bar holds the grab,
    // else the container has it.
    MSG_Message *onGrabbedInput(RE_Event *event);
    static const MSG_Handlers<UI_MenuBar> theHandlers;
    MSG_Message *track(RE_Event &event);
    // A copy of the event of the type in the feel's coordinates.
    RE_Event eventFor(UI_Feel *feel, const RE_Event &event, int type);
    // The strip the active button shows, or null.
    class UI_MenuStrip *activeStrip() const;
    MSG_Message *forwardToStrip(RE_Event &event);
    // The active button hears a leave and a left release (closing its
    // menu).
    void releaseActive(const RE_Event &event);
    void setActive(UI_Feel *button);
    // Left and Right past the open menu's items: the menu of the previous
    // (-1) or next (1) button opens instead.
    void switchMenu(int step, RE_Event &event);

    bool mySwitchOnHover;
    UI_Feel *myActive = nullptr;
    // The active menu was opened by a click and stays up with no button
    // held.
    bool myClickOpened = false;
};

#endif
