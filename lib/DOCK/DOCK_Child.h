#ifndef DOCK_Child_h
#define DOCK_Child_h

#include "DOCK_ChildCreator.h"
#include "MSG_Handlers.h"
#include "UI_Proxy.h"
#include "UI_Value.h"

class DOCK_Action;
class DOCK_ActionReplace;
class DOCK_ChildBar;
class DOCK_Dock;
class DOCK_DockingBase;
class DOCK_InternalAction;
class UI_Event;
class SI_MenuStrip;
class UI_WindowAction;

// A dockable view: what a dock holds on its sides, in its corners and in
// its work area. It stands in for its contents (a container, forwarded to
// while forwarding is on) and holds a title bar as its first child. Its
// creator's flags decide nearly all it does. It orients itself by the side
// it sits on (title bar and contents side by side on the top and bottom
// sides, one above the other on the left and right sides and when
// floating), resizes by its borders while floating, and passes every
// docking request up to its dock, naming itself where the request needs
// it.
class DOCK_Child : public UI_Proxy
{
public:
    // Edge codes of findEdge: 256 plus the borders the point lies on.
    enum Edge
    {
        EDGE_NONE = 256,
        EDGE_LEFT = 1,
        EDGE_RIGHT = 2,
        EDGE_BOTTOM = 4,
        EDGE_TOP = 8
    };

    DOCK_Child(DOCK_ChildCreator *creator, const char *name, DOCK_Dock *dock,
               UI_Feel *contents);
    ~DOCK_Child() override;

    // The side of the docking area that holds the view; 16 when floating.
    virtual int getSide() const;
    // A view whose contents is a dock reads that dock's built-in layout.
    virtual void restoreContentsLayout();
    virtual void beginUpdate() {}
    virtual void endUpdate() {}
    virtual bool hasState() const { return false; }
    virtual bool saveState(int indent, UT_CharString &out, int flag);
    virtual void updateLook();
    virtual void updateOrientation();
    virtual void updateContentsLayout();
    virtual void updateChildBar();
    virtual void updateTitle();
    // The menu the title bar offers; the caller owns it. None in the base.
    virtual SI_MenuStrip *createTitleMenu() { return nullptr; }
    virtual void afterTitleMenu() {}
    virtual void setPinned(bool pinned);
    virtual int findEdge(int x, int y);
    virtual void updateEdgeCursor(RE_Event &event);

    MSG_Message *handleMessage(MSG_Message *msg) override;
    bool getPath(UT_CharString &out, bool full) const override;
    void valueChanged(int reason) override;
    void layout() override;
    void getNaturalSize(int &width, int &height) override;
    void enter(RE_Event &event) override;
    void mouseMove(RE_Event &event) override;
    void leave(RE_Event &event) override;
    void leftPress(RE_Event &event) override;
    void setCursor(int cursor, const MSG_Address &owner) override;
    void open() override;
    void close() override;

    DOCK_Dock *getDock() const { return myDock; }
    DOCK_DockingBase *getDockingArea() const { return myDockingArea; }
    bool isDocked() const { return myDockingArea != nullptr; }
    DOCK_ChildCreator *getCreator() const { return myCreator; }
    uint32_t getCreatorFlags() const { return myCreator ? myCreator->getFlags() : 0; }
    DOCK_ChildId getCreatorId() const { return myCreator ? myCreator->getId() : DOCK_ChildId(); }
    int getCreatorSide() const { return myCreator ? myCreator->getSide() : DOCK_SIDE_NONE; }
    bool isVertical() const { return myVertical; }
    bool isContentsVertical() const { return myContentsVertical; }
    bool isUpdateLocked() const { return myUpdateLock > 0; }
    DOCK_ChildBar *getChildBar() const { return myChildBar; }
    UI_Value &getPinnedValue() { return myPinned; }
    bool isPinned() const { return myPinned.getInt() != 0; }

    bool isDockable() const { return has(&DOCK_ChildCreator::isDockable); }
    bool hasTitleBar() const { return has(&DOCK_ChildCreator::hasTitleBar); }
    bool isNotTopBottom() const { return has(&DOCK_ChildCreator::isNotTopBottom); }
    bool isNotLeftRight() const { return has(&DOCK_ChildCreator::isNotLeftRight); }
    bool hasCloseButton() const { return has(&DOCK_ChildCreator::hasCloseButton); }
    bool hasRestoreButton() const { return has(&DOCK_ChildCreator::hasRestoreButton); }
    bool hasContents() const { return has(&DOCK_ChildCreator::hasContents); }
    bool isOrientContents() const { return has(&DOCK_ChildCreator::isOrientContents); }
    bool takesDockingLook() const { return has(&DOCK_ChildCreator::takesDockingLook); }
    bool isResizable() const { return has(&DOCK_ChildCreator::isResizable); }
    bool isFloatVertical() const { return has(&DOCK_ChildCreator::isFloatVertical); }
    bool isFixedOrientation() const { return has(&DOCK_ChildCreator::isFixedOrientation); }
    bool isOpenable() const { return has(&DOCK_ChildCreator::isOpenable); }
    bool isIgnoreSize() const { return has(&DOCK_ChildCreator::isIgnoreSize); }
    bool isDockLook() const { return has(&DOCK_ChildCreator::isDockLook); }
    bool isNotInMenu() const { return has(&DOCK_ChildCreator::isNotInMenu); }
    bool isOwnRow() const { return has(&DOCK_ChildCreator::isOwnRow); }
    bool isMaximizable() const { return has(&DOCK_ChildCreator::isMaximizable); }
    bool hasPinButton() const { return has(&DOCK_ChildCreator::hasPinButton); }

    // Called by the docking areas and the dock when they take the view in
    // or let it go (null).
    void setDockingArea(DOCK_DockingBase *area);
    // Whether the view may dock on the side (corners and none always).
    bool canDockOn(int side) const;
    void setContentsWrap(int wrap, bool byCount);
    // The tops of the rows the contents are laid out in, in the view's
    // coordinates, from the top down; none without contents.
    void getContentsRowTops(std::vector<int> &tops) const;
    void lockUpdates();
    void unlockUpdates();
    void setTitle(const char *text);
    void setTitleMark(bool marked);
    int edgeAt(const RE_Event &event);

    // The view that a feel's address belongs to: the feel or its nearest
    // ancestor that is a view; null when there is none.
    static DOCK_Child *findFromAddress(const MSG_Address &address);
    // The cursor that shows an edge code; -1 (the default) for none.
    static int edgeCursor(int edge);

protected:
    UI_Container *getContents() const;

private:
    bool has(bool (DOCK_ChildCreator::*query)() const) const
    {
        return myCreator && (myCreator->*query)();
    }
    // Where requests go up: the parent, else the dock.
    UI_Feel *upwards() const;
    void passUp(MSG_Message *msg);
    void pinnedChanged(UI_Event *event);

    MSG_Message *onReplace(DOCK_ActionReplace *action);
    MSG_Message *onDockAction(DOCK_Action *action);
    MSG_Message *onBeginDrag(DOCK_InternalAction *action);
    MSG_Message *onOtherInternalAction(DOCK_InternalAction *action);
    MSG_Message *onWindowMaximize(UI_WindowAction *action);
    MSG_Message *onOtherWindowAction(UI_WindowAction *action);
    static const MSG_Handlers<DOCK_Child> theHandlers;

    DOCK_Dock *myDock;
    int myUpdateLock = 0;
    DOCK_ChildCreator *myCreator;
    DOCK_ChildBar *myChildBar = nullptr;
    DOCK_DockingBase *myDockingArea = nullptr;
    int mySide;
    bool myVertical = false;
    bool myContentsVertical = false;
    UI_Value myPinned;
};

#endif
