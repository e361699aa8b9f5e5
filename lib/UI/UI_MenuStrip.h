#ifndef UI_MenuStrip_h
#define UI_MenuStrip_h

#include "UI_PopupWindow.h"

class UI_Action;

// A pop-up menu: an override-redirect window (saved under) holding a list
// of item feels, normally buttons and separators. A button that becomes an
// item is marked as a menu item, so that it fires only when the pointer is
// released on it after it was armed.
//
// While open the strip tracks the selection: the item under the pointer is
// current (highlighted), a menu-button item opens its sub-menu as soon as
// the pointer reaches it, and releasing the button that began the press
// over an item chooses it and takes every open strip down through the
// owners' poppers. Events over an open sub-menu are passed on to it. The
// items' requests go to the target feel.
//
// A click also opens a menu: when the button that opened the strip is
// released over the strip's owner before the pointer reached any item, or
// over a menu-button item, the strip stays up without a button held. The
// pointer then highlights items and opens sub-menus as it moves, a click on
// an item chooses it, and a press anywhere else takes every strip down.
//
// A strip of more than 30 items wraps into columns of 15 unless a column
// length is set.
class UI_MenuStrip : public UI_PopupWindow
{
public:
    // Screen -1 is the default screen; the strip moves to its owner's
    // screen when it opens.
    UI_MenuStrip(UI_Layout *layout, int screen);
    ~UI_MenuStrip() override;

    // Requests go to the target; while open, pointer events are tracked.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // A deleted owner, target or item is forgotten.
    void interestDeleted(UI_Object *deleted) override;
    // The render style's borders of the menu panel.
    void getLookBorders(int &left, int &bottom, int &right, int &top) override;
    // Also true where the owner is the feel or below it: a strip is part of
    // the feel that popped it up.
    bool isDescendantOf(const UI_Feel *feel) const override;
    void leftPress(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    // Used exactly when the strip holds the keyboard lock.
    bool handleKey(RE_Event *event) override;
    // Also the feels of the open sub-menu, past the strip's edge.
    UI_Feel *findFeel(RE_Event &event, int &detail) override;
    void draw(RE_Render &r) override;
    void open() override;
    void close() override;
    bool addChild(UI_Feel *feel) override;
    bool insertChild(int index, UI_Feel *feel) override;
    bool removeChild(UI_Feel *feel) override;
    bool replaceChild(UI_Feel *oldFeel, UI_Feel *newFeel, bool keepGeometry) override;
    // No current item or sub-menu is left among deleted items.
    void removeAllChildren() override;

    // Sets the column length the layout wraps at, then lays out.
    virtual void updateColumns();
    virtual MSG_Message *trackMotion(RE_Event &event);
    virtual MSG_Message *trackButton(RE_Event &event);

    // Items per column; 0 is automatic.
    void setColumnLength(int length) { myColumnLength = length; }
    int getColumnLength() const { return myColumnLength; }
    void setOwner(UI_Feel *owner);
    UI_Feel *getOwner() const { return myOwner; }
    void setTarget(UI_Feel *target);
    UI_Feel *getTarget() const { return myTarget; }
    // The strip takes the pointer grab itself when it opens.
    void armGrab();
    bool isArmedToGrab() const { return myGrabOnOpen; }
    void disarmGrab() { myGrabOnOpen = false; }
    // Gives up the keyboard lock and the pointer grab: this strip's, or
    // the grab of the nearest strip up the chain of strips that popped
    // this one up.
    void releaseGrab();

    UI_Feel *getCurrentItem() const { return myCurrent; }
    // Whether the pointer reached an item since the strip opened.
    bool wasItemVisited() const { return myVisited; }
    // Whether the strip stays up after a click, with no button held.
    bool isClickOpened() const { return myClickOpened; }
    // The strip (and every strip up the chain) stays up after the release
    // of a click; the item under the pointer is then armed as it would be
    // with the button held.
    void keepOpenAfterClick();
    UI_MenuStrip *getOpenSubMenu() const { return mySubMenu; }

    // What a key did in an open menu.
    enum MenuKey
    {
        MENU_KEY_USED,     // handled within the menu (or ignored there)
        MENU_KEY_CLOSE,    // Escape in the top strip: the menu is to close
        MENU_KEY_CHOSEN,   // an item was chosen and the strips taken down
        MENU_KEY_NEXT,     // Right on an item without a sub-menu
        MENU_KEY_PREVIOUS, // Left in the top strip
    };
    // A key in the open menu whose top strip this is, acting on its
    // innermost entered strip: Escape closes that strip, Up and Down move
    // between its items, Right (or Return) on a sub-menu's item opens it
    // and goes into it, Left goes back out, Return and Space choose the
    // current item. Every other key does nothing in a menu.
    MenuKey menuKey(RE_Event &event);
    // The last strip of the chain of open sub-menus that starts here that
    // was entered: one with a current item (reached by Right or by the
    // pointer). A sub-menu that opened as its item became current, with
    // none of its own items current yet, is not entered: the keys still
    // move through the strip of its item.
    UI_MenuStrip *innermostStrip();
    // Makes the next (step 1) or previous (-1) item that can be chosen the
    // current one, wrapping around; the first or last when none is.
    void moveCurrent(int step, RE_Event &event);

private:
    MSG_Message *onAction(UI_Action *action);
    MSG_Message *onOtherMessage(MSG_Message *msg);
    // The grab filter of an open strip: it tracks the buttons and the
    // motion, and swallows crossings and the middle button, before anything
    // else sees them. A closed strip passes them on as any other message.
    MSG_Message *onOpenIgnored(RE_Event *event);
    MSG_Message *onOpenButton(RE_Event *event);
    MSG_Message *onOpenMotion(RE_Event *event);
    MSG_Message *passOnClosed(RE_Event *event);
    static const MSG_Handlers<UI_MenuStrip> theHandlers;

    // The feel under the event.
    UI_Feel *findUnder(RE_Event &event);
    bool isItem(const UI_Feel *feel) const;
    // A copy of the event of type type at its position in the feel's
    // coordinates.
    RE_Event eventFor(UI_Feel *feel, const RE_Event &event, int type);
    // The event passed to the open sub-menu in its coordinates.
    MSG_Message *forward(RE_Event &event);
    // The feel becomes the current item: enter, then the press that opens
    // a sub-menu or arms a button.
    void becomeCurrent(UI_Feel *feel, const RE_Event &event);
    // The press an item hears: a menu-button item the press of the held
    // button (its strip shown becomes the open sub-menu), any other a left
    // press.
    void pressItem(UI_Feel *item, RE_Event &at);
    // The current item is left, closing its sub-menu.
    void leaveCurrent(const RE_Event &event);
    // The owner hears the release matching the held button (none for a
    // left press to an owner that is not a menu button when strict) and a
    // leave.
    void releaseOwner(const RE_Event &event, int held, bool strict, bool withLeave);
    void watch(UI_Feel *&field, UI_Feel *feel);
    // The strip whose item opened this one, or null.
    UI_MenuStrip *parentStrip() const;
    // Whether the event lies on the owner.
    bool isOverOwner(const RE_Event &event);
    // Whether this strip or one up the chain stays up after a click.
    bool inClickOpenedMenu() const;
    // A press away from every strip of a click-opened menu: all are taken
    // down.
    void closeFromOutside(const RE_Event &event);
    // Opens the current item's sub-menu and makes its first item current;
    // false when the current item has no sub-menu.
    bool enterSubMenu(RE_Event &event);
    // Closes the current item's sub-menu; the item stays current.
    void closeSubMenu(RE_Event &event);
    // Chooses the current item as a click on it would; false without one.
    bool chooseCurrent(RE_Event &event);

    int myColumnLength = 0;
    UI_Feel *myOwner = nullptr;
    UI_Feel *myTarget = nullptr;
    UI_Feel *myCurrent = nullptr;
    UI_MenuStrip *mySubMenu = nullptr;
    bool myGrabOnOpen = false;
    bool myVisited = false;
    bool myClickOpened = false;
};

#endif
