#ifndef DOCK_ChildBar_h
#define DOCK_ChildBar_h

#include "MSG_Handlers.h"
#include "SI_Container.h"

class DOCK_CursorButton;
class DOCK_InternalAction;
class DOCK_XYButton;
class SI_IconButton;
class SI_MenuButton;
class SI_MenuStrip;
class UI_Value;
class UI_WindowAction;

// The title bar of a dockable view: the title on a mover (drag it to move
// the view) and a row or column of small buttons: close, restore, pin,
// split and a menu. The view chooses the buttons by bits; the bar makes
// each on first need and takes out of its child list those whose bit is
// clear. Horizontal left to right: split, menu, pin, mover, restore, close;
// vertical top to bottom: close, menu, restore, mover, pin, split.
class DOCK_ChildBar : public SI_Container
{
public:
    enum Buttons
    {
        MOVER = 1,
        RESTORE = 2,
        CLOSE = 4,
        SPLIT = 8,
        PIN = 16,
        NOTHING_TO_RESTORE = 32  // the restore button is shown disabled
    };

    explicit DOCK_ChildBar(UI_Value *pinned);
    ~DOCK_ChildBar() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    void enter(RE_Event &) override {}
    void leave(RE_Event &) override {}
    // The bar has a window of its own, as a plain container has.
    void createWindow() override;

    void setButtons(int buttons) { myButtons = buttons; }
    int getButtons() const { return myButtons; }
    void setTarget(const MSG_Address &target) { myTarget = target; }
    const MSG_Address &getTarget() const { return myTarget; }
    bool isVertical() const { return myVertical; }
    void setVertical(bool vertical);
    bool hasMenu() const { return myMenuButton != nullptr; }

    // Brings the buttons in line with the bits.
    void makeButtons();
    void setTitle(const char *text);
    void setTitleMark(bool marked);
    // Replaces the menu button by one over the menu (owned from now on),
    // whose choices go to the target feel.
    void setTitleMenu(SI_MenuStrip *menu, UI_Feel *target);
    // Puts the node-menu button of the dock into the menu's place: it opens
    // the dock's node menu, whose choices go to the dock.
    void setNodeMenu(class DOCK_Dock *dock);

    UI_Feel *getMover() const { return myMover; }
    DOCK_CursorButton *getRestoreButton() const { return myRestoreButton; }
    DOCK_CursorButton *getCloseButton() const { return myCloseButton; }
    DOCK_XYButton *getSplitButton() const { return mySplitButton; }
    SI_IconButton *getPinButton() const { return myPinButton; }
    SI_MenuButton *getMenuButton() const { return myMenuButton; }
    // The side of a square button.
    int getButtonSize();

private:
    // The view whose bar this is; null while the bar has no such parent.
    class DOCK_Child *getView() const;
    // Puts the present button at (x, y), b by b, or takes it out of the bar.
    void placeButton(UI_Feel *button, bool present, int x, int y, int b);

    MSG_Message *onWindowClose(UI_WindowAction *action);
    MSG_Message *onBeginSplit(DOCK_InternalAction *action);
    MSG_Message *onOtherInternalAction(DOCK_InternalAction *action);
    // Sends the request on to the view the bar sits in.
    void passUp(MSG_Message *msg);
    static const MSG_Handlers<DOCK_ChildBar> theHandlers;

    MSG_Address myTarget;
    int myButtons = MOVER;
    UI_Feel *myMover = nullptr;
    DOCK_CursorButton *myRestoreButton = nullptr;
    DOCK_CursorButton *myCloseButton = nullptr;
    DOCK_XYButton *mySplitButton = nullptr;
    SI_MenuButton *myMenuButton = nullptr;
    UI_Value *myPinned;
    SI_IconButton *myPinButton = nullptr;
    bool myVertical = false;
};

#endif
