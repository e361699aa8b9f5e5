#ifndef DOCK_Dock_h
#define DOCK_Dock_h

#include "DOCK_ChildId.h"
#include "MSG_Handlers.h"
#include "UI_Container.h"
#include "UI_MenuPopper.h"
#include "UT_CharString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class CMD_Command;
class DOCK_Action;
class DOCK_ActionReplace;
class DOCK_ActionSwap;
class DOCK_ActionToggle;
class DOCK_Child;
class DOCK_ChildCreator;
class DOCK_DockCreator;
class DOCK_LayoutsMenuList;
class OS_Stream;
class DOCK_DockingBase;
class DOCK_DNDDrawMove;
class DOCK_InternalAction;
class DOCK_InternalActionXYEdge;
class LO_Look;
class MSG_TimerNotify;
class SI_MenuStrip;
class UI_MenuStrip;
class SI_Notify;
class SI_PromptUser;
class SI_State;
class UI_Action;
class UI_ActionSetValue;
class UI_ActionToggleValue;
class UI_ValueHolders;
class UI_DNDDraw;
class UI_Value;
class UI_WindowAction;
class UI_WindowActionMove;
class UI_WindowActionOpen;
class UI_WindowActionPlacement;
class UI_WindowActionTarget;
class UI_WindowQuery;

// The contents of an editor window: the container that holds dockable views
// on its four sides and in its four corners around one work area, and keeps
// the views it made under their creators' identifiers. Every docking request
// that reaches a view goes up to its dock, which decides and acts: it makes
// views with names unique in the program, places them in docking areas and
// strips, in its corners, in its work area or floating over it, moves,
// swaps, replaces and closes them, and lays sides, corners and work area out
// when the window changes size. A removed view is deleted only after the
// message that removed it has been handled.
class DOCK_Dock : public UI_Container
{
public:
    // Dock flags, given by the editor docks.
    enum Flags : uint32_t
    {
        FLAG_EDITOR = 0x01,
        FLAG_LIST_NON_DOCKABLE = 0x04,  // the window menu lists non-dockable kinds
        FLAG_SECONDARY_MAIN = 0x08,     // a secondary main window ("Rest" layouts)
        FLAG_TAP_MAXIMIZES = 0x10       // a tap of the key-menu key maximizes the pane
    };

    // With no work area a plain one is made; a given one gets the work-area
    // look. The state, when given, is owned and listened to.
    DOCK_Dock(int dockType, const char *name, DOCK_DockCreator *creator,
              UI_Object *embeddedIn = nullptr, uint32_t flags = 0, SI_State *state = nullptr,
              UI_Container *workArea = nullptr);
    // A dock of the type without name, state or work area of its own.
    DOCK_Dock(DOCK_DockCreator *creator, int dockType);
    ~DOCK_Dock() override;

    // The docking module: its error table, message types, looks, pop-up
    // help and the "Shutter" command; false at the first step that fails.
    static bool start();
    static void stop();

    // The dock's own operations.
    //
    // Appends the address of the contents of every open view, in every
    // dock that is a window's own contents, whose contents takes a drop of
    // the object.
    virtual void collectDropTargets(const MSG_Address &object, std::vector<MSG_Address> &out);
    // Fills the menu with the dock's Window-menu entries: views docked on
    // its sides, views of its work area, each replacing the target view
    // when one is given. The base lists nothing.
    virtual void buildWindowMenu(SI_MenuStrip *menu, bool withDocked, bool withWorkAreaViews,
                                 DOCK_Child *replaceTarget);
    // The tag of the dock's kind; "" without one.
    virtual const char *getDockTypeName() const;
    // The update bracket of the dock and all its views; the end lays the
    // window out once.
    virtual void beginUpdate();
    virtual void endUpdate();
    // Writes the dock's state lines and containers; the base writes nothing.
    virtual bool saveChildren(int indent, UT_CharString &out, int flags);
    // A view of the creator with that identifier: the one there is for a
    // toggle creator, else a new one under a name unique in the program.
    // Null when there is no such creator or it makes no view.
    virtual DOCK_Child *findOrCreateChild(const DOCK_ChildId &id, bool withoutDefaultContents);
    // Opens the view the request names, or one of its window type, where
    // the request places it; null (with the error) when that fails.
    virtual DOCK_Child *openChild(UI_WindowActionOpen &request);
    // Starts resizing a floating view by its border; the base does not.
    virtual void beginResize(const DOCK_InternalActionXYEdge &request, DOCK_Child *view);
    virtual void trackResize(RE_Event &event);
    // Removes the view the request targets, or every view for none.
    virtual void closeChild(const UI_WindowActionTarget &request);
    // Places an open view anew; false (with the error) when that fails.
    virtual bool moveChild(UI_WindowActionMove &request);
    // Puts the view where the request says and opens it: on a side (in a
    // docking container of its kind), in a corner, in the work area or
    // floating over the dock. False after an error.
    virtual bool placeChild(UI_WindowActionPlacement &request, DOCK_Child *view);
    // Closes the view, takes it out of every list and deletes it once the
    // message being handled is done.
    virtual void removeChild(DOCK_Child *view);
    using UI_Container::removeChild;
    // Removes every view and deletes them at once.
    virtual void closeAllChildren();
    // Offers the request to a work area that takes window requests; whether
    // it did, with its reply (for an open, only when answer is true).
    virtual bool passToWorkArea(UI_WindowActionOpen &request, bool answer, MSG_Message *&reply);
    virtual bool passToWorkArea(UI_WindowActionMove &request, MSG_Message *&reply);
    // Writes the dock's layout to the file; the base writes nothing.
    virtual bool saveLayout(const char *fileName);
    // The first of the dock's value holders registered for the action's
    // name that takes it: a dock kind's own rows registered first, the
    // state's, those of the views that registered theirs as they opened,
    // then a dock kind's own rows registered last. No dock kind looks a
    // name up beside them.
    bool handleToggleValue(const UI_ActionToggleValue &action);
    bool handleSetValue(const UI_ActionSetValue &action);
    // The key menu of a long press; none in the base.
    virtual SI_MenuStrip *getKeyMenu(RE_Event &event);
    virtual void releaseMenu(RE_Event &event);
    virtual void requestMaximize();
    // The node menu that the title bar of a view holding this dock offers,
    // set up for the pointer event that opens it (null when none: its
    // modifiers choose the menu's mode); shared by the dock kind, never
    // owned by the caller. None in the base.
    virtual UI_MenuStrip *getNodeMenu(const RE_Event *event);
    // Whether getNodeMenu gives a menu: a view holding the dock then shows
    // the node-menu button in its title bar.
    virtual bool hasNodeMenu() const { return false; }

    // Overrides.
    MSG_Message *handleMessage(MSG_Message *msg) override;
    // The dock's layout entry: for a window's contents its head (name,
    // kind, the window's place, size and screen) and braces around what
    // saveChildren writes; an embedded dock writes only that.
    bool writeLayout(int indent, UT_CharString &out) override;
    // Drops of the dock's own docked views on its sides and corners become
    // move requests to the dock; the outline shows where the view lands.
    UI_Feel *dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline) override;
    void dropped(const MSG_Address &data, RE_Event &event) override;
    // An edge resize follows the pointer while the dock holds the grab.
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    // The key-menu key ("Q") while the dock is enabled: a long press pops
    // up getKeyMenu's menu, a tap asks for the pane to be maximized.
    bool handleKey(RE_Event *event) override;
    // Takes down a menu the key menu shows first.
    void close() override;
    void interestDeleted(UI_Object *deleted) override;
    bool getPath(UT_CharString &out, bool full) const override;
    bool findChildByPath(const MSG_WordList &components, MSG_Address &out) override;
    // Docking containers, the work area, then the corner views, against
    // the inner rectangle the sides leave.
    void layout() override;
    // The minimum size.
    void getNaturalSize(int &width, int &height) override;
    // The look's borders, the docking containers each in its own direction
    // (but the strips that give way to the work area) and the work area;
    // corner views do not count.
    virtual void getMinimumSize(int &width, int &height);
    // The work area the dock's strips of bars give way to: a strip takes no
    // more than leaves the work area this size, showing what fits of its
    // rows. None (0 by 0) in the base: the strips take what they need.
    virtual void getWorkAreaMinimum(int &width, int &height);

    DOCK_DockCreator *getDockCreator() const { return myDockCreator; }
    UI_Container *getWorkArea() const { return myWorkArea; }
    SI_State *getState() const { return myState; }
    // The holders of the values a set_value or toggle_value to the dock
    // may reach: the state registers its own at the dock's making; a view
    // adds its holders as it opens and removes them as it closes.
    UI_ValueHolders &getValueHolders() const { return *myValueHolders; }
    int getDockType() const { return myDockType; }
    uint32_t getFlags() const { return myFlags; }
    bool isEmbedded() const { return myEmbeddedIn != nullptr; }
    bool isUpdating() const { return myUpdating; }
    bool listsNonDockable() const { return (myFlags & FLAG_LIST_NON_DOCKABLE) != 0; }

    // Views and containers hold the dock's layout while they rebuild.
    void holdLayout() { ++myLayoutHold; }
    void releaseLayout()
    {
        if (myLayoutHold > 0)
            --myLayoutHold;
    }
    bool isLayoutHeld() const { return myLayoutHold > 0; }
    // What a view holds while it opens: the dock's layout.
    void lockUpdates() { holdLayout(); }
    void unlockUpdates() { releaseLayout(); }

    // The side a drop of the view at (x, y), in dock coordinates, lands on;
    // 16 for none.
    int sideAt(const DOCK_Child &view, int x, int y) const;
    bool isResizing() const;
    // The key menu's state, one press for the whole program.
    static bool isKeyMenuPending();
    static bool isLongPress();
    static void stopKeyMenu();

    // The rectangle the sides leave, as the last layout found it.
    void getInnerRect(int &x, int &y, int &width, int &height) const;
    // A view this dock made with that identifier, or null.
    DOCK_Child *findChild(const DOCK_ChildId &id) const;
    // The view whose message address is the one given, or null.
    DOCK_Child *findViewByAddress(const MSG_Address &address) const;
    bool ownsView(const DOCK_Child *view) const;
    int getNumViews() const { return int(myViews.size()); }
    int getNumPending() const { return int(myPending.size()); }
    // The views in identifier order.
    std::vector<DOCK_Child *> getViews() const;
    // The other docking containers on the container's side.
    int countSideContainers(const DOCK_DockingBase *container) const;
    // The docking containers of the side in child-list order.
    std::vector<DOCK_DockingBase *> getSideContainers(int side) const;
    // The toggle value of a toggle creator of this dock type, or null.
    UI_Value *getToggleValue(const DOCK_ChildCreator *creator) const;
    // The "Open ", "Toggle " and "Replace " commands of the creator in the
    // "Window" group, or null.
    static CMD_Command *findOpenCommand(const DOCK_ChildCreator *creator);
    static CMD_Command *findToggleCommand(const DOCK_ChildCreator *creator);
    static CMD_Command *findReplaceCommand(const DOCK_ChildCreator *creator);

    // Layouts of the dock's kind. restoreDefaultLayout reads the kind's
    // "Default.layout" from the layout search path, else applies the
    // built-in text; applyLayoutText reads a text into this dock, and
    // loadLayoutFile a file into the windows it names. Each holds the
    // layout while it reads, lays the window out once afterwards and shows
    // what went wrong in the error dialog; true when the text was read to
    // its end.
    virtual bool restoreDefaultLayout();
    bool applyLayoutText(const char *text);
    bool loadLayoutFile(const char *path);
    bool loadLayout(const char *name, const char *fallbackText);
    bool loadFactoryLayout();
    // The kind's built-in text: the Rest text for a secondary main window
    // (the default text when the kind has none), else the default text.
    const char *getFactoryLayout() const;
    // A secondary main window: its layouts are the "Rest" ones.
    bool isRestDock() const;

    // Saving into "<name>.layout" of the kind's folder of the user's
    // layouts, through saveLayout (the window manager's saver, which leaves
    // the old file as it was unless everything was written). A refused
    // name (empty, "." or "..", or holding "/" or a control character)
    // writes nothing. Problems go to the error dialog.
    bool saveLayoutAs(const char *name);
    static bool isLayoutName(const char *name);
    // Where the user's layouts are saved: the per-user directory
    // "Layouts", unless another directory is set (tests keep their files
    // apart with it; null goes back to the user's own).
    static void setUserLayoutsDirectory(const char *directory);
    static bool getUserLayoutsDirectory(UT_CharString &out);
    // Asks for a name in the "Name for Layout?" prompt and saves under it.
    void promptLayoutName();
    SI_PromptUser *getLayoutPrompt() const;
    // The model of the layouts menu, made on first use; choosing an item
    // runs chooseLayout.
    DOCK_LayoutsMenuList *getLayoutsMenu();
    void chooseLayout(int index);

    // The first registered creator with that identifier, or null.
    static DOCK_ChildCreator *findCreator(const DOCK_ChildId &id);
    // The identifier of the first registered creator with that tag.
    static bool findCreatorId(const char *tag, DOCK_ChildId &id);
    // The view of any dock under that name, or null.
    static DOCK_Child *findViewByName(const char *name);
    // The module's drop-outline drawer; null until the module makes one.
    static DOCK_DNDDrawMove *getDropDraw();
    static void setDropDraw(DOCK_DNDDrawMove *draw);

protected:
    // A new docking container for a view of the kind (tool area or strip)
    // at the index of the side; the containers of its class at that index
    // and above move one place inward. Null for other kinds.
    DOCK_DockingBase *addLayer(int kind, int side, int index);
    // Puts a docking container among the children in its sorted place.
    void insertContainer(DOCK_DockingBase *container);
    // Takes the view out of its parent container, deleting it when asked;
    // containers left empty go too.
    void detachFromContainer(UI_Container *parent, UI_Feel *view, bool deleteView);
    // Deletes the views waiting for deletion, the last first.
    void deletePending();

private:
    using Key = std::tuple<int, int, int>;
    static Key keyOf(const DOCK_ChildId &id)
    {
        return Key(id.getDockType(), id.getKind(), id.getIndex());
    }
    // Where a toggle view last stood when it was removed.
    struct LastPlace
    {
        int side;
        int x, y;
    };

    // Every view of every dock under its name, unique in the program.
    typedef std::map<std::string, DOCK_Child *> NameRegistry;
    static NameRegistry &viewNames();
    static void forgetName(const DOCK_Child *view);
    void forget(DOCK_Child *view);
    // Reads a layout into this dock (nothing for a null stream), holding
    // the layout meanwhile; true when the text was read to its end.
    bool readLayout(OS_Stream *stream);
    struct LayoutState;
    LayoutState &layoutState();
    void layoutChosen(UI_Event *event);
    void layoutNamed(UI_Event *event);
    void makeToggleValues();
    // Names for error texts: of the dock, of a feel (the fallback when it
    // has none) and of an address.
    std::string nameOr(const char *fallback) const;
    static std::string feelName(const UI_Feel *feel, const char *fallback);
    static std::string addressName(const MSG_Address &address);
    bool placeFloating(UI_WindowActionPlacement &request, DOCK_Child *view, int kind);
    bool placeOnSide(UI_WindowActionPlacement &request, DOCK_Child *view, int side);
    void applySize(UI_WindowActionPlacement &request, UI_Feel *feel);
    void applyLocation(UI_WindowActionPlacement &request, UI_Feel *feel, int dx, int dy);

    MSG_Message *onToggle(DOCK_ActionToggle *action);
    MSG_Message *onSwap(const DOCK_ActionSwap &action);
    MSG_Message *onReplace(DOCK_ActionReplace *action);
    void onBeginResize(const DOCK_InternalActionXYEdge &request);
    void onDeleteClosedChildren(const DOCK_InternalAction &action);
    bool onStateNotify(const SI_Notify &notice);
    MSG_Message *onWindowOpen(UI_WindowActionOpen *request);
    MSG_Message *onWindowOpenInternal(UI_WindowActionOpen *request);
    MSG_Message *onWindowClose(const UI_WindowActionTarget &request);
    MSG_Message *onWindowCloseAllChildren(const UI_WindowAction &action);
    MSG_Message *onWindowMove(UI_WindowActionMove *request);
    MSG_Message *onWindowRestoreDefaultLayout(UI_WindowAction *action);
    MSG_Message *onWindowQuery(const UI_WindowQuery &query);
    bool onToggleValue(const UI_ActionToggleValue &action);
    bool onSetValue(const UI_ActionSetValue &action);
    bool onKeyTimer(const MSG_TimerNotify &notice);
    // The dock's own docked or corner view behind a dragged address.
    DOCK_Child *dropView(const MSG_Address &data) const;
    static const MSG_Handlers<DOCK_Dock> theHandlers;

    void swapViews(DOCK_Child *one, DOCK_Child *two);
    // Opens the view the request asks for; with answer, the reply lists
    // it.
    MSG_Message *openRequest(UI_WindowActionOpen &request, bool answer);
    void closeRequest(const UI_WindowActionTarget &request);

    std::multimap<Key, DOCK_Child *> myViews;
    std::map<const DOCK_ChildCreator *, UI_Value *> myToggleValues;
    std::map<Key, LastPlace> myLastPlaces;
    // The width and height, as fractions of the work area's, a work-area
    // view of the kind last had when it was closed.
    std::map<Key, std::pair<float, float>> myLastFractions;
    DOCK_Child *myResizedView = nullptr;
    SI_State *myState = nullptr;
    std::unique_ptr<UI_ValueHolders> myValueHolders;
    UI_Container *myWorkArea = nullptr;
    int myPressX = 0, myPressY = 0;
    int myTrackX = 0, myTrackY = 0, myTrackW = 0, myTrackH = 0;
    int myTrackState = 0;
    int myTrackEdges = 0;
    int myOutlineMode = 0;
    uint32_t myFlags = 0;
    int myLayoutHold = 0;
    std::vector<DOCK_Child *> myPending;
    LO_Look *myOutlineLook = nullptr;
    int myInnerX = 0, myInnerY = 0, myInnerW = 0, myInnerH = 0;
    int myDockType;
    UI_Object *myEmbeddedIn = nullptr;
    DOCK_DockCreator *myDockCreator;
    UI_MenuPopper myMenuPopper;
    bool myUpdating = false;
    std::shared_ptr<LayoutState> myLayoutState;
};

#endif
